# The web page: the program compiled by emscripten into a static site in
# ${CMAKE_BINARY_DIR}/site (index.html, index.js, index.wasm, with the help
# text and the gothic font embedded; the web app manifest, its icons and the
# service worker that keeps the site for offline use). Nothing is fetched:
# no emscripten ports.

# The program's blocking key waits stay as they are: Asyncify unwinds them
# into the browser's event loop. ProgramEnd is an exception, so exceptions
# are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Bulk memory operations: every clear, fill and copy of the framebuffer is
# one memory.fill or memory.copy instead of a loop of stores (browsers have
# had them since 2020).
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

set(FLETCHWISE_DATADIR /usr/share/fletchwise CACHE STRING "Data directory inside the page's file system")
set(FLETCHWISE_GOTHIC_FONT /usr/share/hershey-fonts/gothiceng.jhf
    CACHE FILEPATH "The gothic font file packed into the page")
if(NOT EXISTS ${FLETCHWISE_GOTHIC_FONT})
  message(FATAL_ERROR "${FLETCHWISE_GOTHIC_FONT} is missing (Debian package hershey-fonts-data)")
endif()

# The page's script, one concern a file, in the order they load.
set(FLETCHWISE_PAGE_SCRIPTS page_base.js page_screen.js page_input.js page_strip.js page_sound.js page_storage.js
    page_print.js page_session.js page_controls.js)
# What the service worker keeps for offline use, besides the page it lists.
set(FLETCHWISE_SITE_FILES index.html index.js index.wasm manifest.webmanifest icon-192.png icon-512.png
    icon-maskable-512.png)

# The layers and files the page compiles for size (fletchwise_web_site).
set(FLETCHWISE_WEB_SMALL_CALC ${CMAKE_SOURCE_DIR}/src/calc/bow_card.cpp ${CMAKE_SOURCE_DIR}/src/calc/flight_card.cpp
    ${CMAKE_SOURCE_DIR}/src/calc/dozen.cpp ${CMAKE_SOURCE_DIR}/src/calc/setup_figures.cpp)
set(FLETCHWISE_WEB_SMALL_LAYERS fletchwise_app fletchwise_screens fletchwise_printout fletchwise_settings
    fletchwise_state fletchwise_fli fletchwise_platform fletchwise_dos fletchwise_input fletchwise_print
    fletchwise_host fletchwise_backend_web fletchwise_backends_program fletchwise_png fletchwise_library)

# Writes the site's pictures with a palette where that is smaller.
find_program(FLETCHWISE_PYTHON python3 REQUIRED)
set(FLETCHWISE_PNG_PALETTE ${FLETCHWISE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/png_palette.py)

find_program(FLETCHWISE_RSVG_CONVERT rsvg-convert)
if(NOT FLETCHWISE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing (Debian package librsvg2-bin): it draws the page's icons")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/web_input.cmake)

function(fletchwise_web_site target)
  set(page ${CMAKE_SOURCE_DIR}/src/platform/host/backends/web)
  set(site ${CMAKE_BINARY_DIR}/site)
  # The input bits the backend defines, for page_input.js, loaded before it.
  set(input_bits ${CMAKE_BINARY_DIR}/page/page_input_bits.js)
  fletchwise_web_input_bits(${CMAKE_SOURCE_DIR}/src/platform/host/backends/web_input.h ${input_bits})
  set(scripts)
  set(script_options)
  foreach(script ${FLETCHWISE_PAGE_SCRIPTS})
    if(script STREQUAL page_input.js)
      list(APPEND scripts ${input_bits})
      list(APPEND script_options "SHELL:--pre-js ${input_bits}")
    endif()
    list(APPEND scripts ${page}/${script})
    list(APPEND script_options "SHELL:--pre-js ${page}/${script}")
  endforeach()
  list(JOIN scripts ";" script_list)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${site}
    LINK_DEPENDS "${page}/page.html;${script_list};${CMAKE_SOURCE_DIR}/data/fws.hlp;${FLETCHWISE_GOTHIC_FONT}")
  # Compiled for size where speed does not show: the calculations (the
  # Make solver), the graphics and the platform's base (line ends counted
  # a word at a time for the library) stay at -O3.
  foreach(layer ${FLETCHWISE_WEB_SMALL_LAYERS})
    if(TARGET ${layer})
      target_compile_options(${layer} PRIVATE -Os)
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -Os)
  # Of the calculations, those that lay out cards and tables as text.
  set_source_files_properties(${FLETCHWISE_WEB_SMALL_CALC} TARGET_DIRECTORY fletchwise_calc PROPERTIES COMPILE_OPTIONS -Os)
  # The link's own optimisation of the whole module (wasm-opt) for size too:
  # what the compiler inlined for speed stays inlined.
  target_link_options(${target} PRIVATE -Oz)
  get_filename_component(font_name ${FLETCHWISE_GOTHIC_FONT} NAME)
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1
    # Waits sleep deep in the screens' call chains.
    -sASYNCIFY_STACK_SIZE=1048576
    -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    # What the page asks the program between its steps (app/page_calls.h).
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_fletchwiseSetupLink,_fletchwiseLinkProblem,_fletchwiseLibraryCsv,_fletchwiseExportProblems,_fletchwiseSession,_fletchwiseResume
    # htmlmin is not in Debian.
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${page}/page.html"
    ${script_options}
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/fws.hlp@${FLETCHWISE_DATADIR}/fws.hlp"
    "SHELL:--embed-file ${FLETCHWISE_GOTHIC_FONT}@${FLETCHWISE_DATADIR}/${font_name}")

  # Installable: the manifest and the project's icon at the sizes it names,
  # and a maskable one of its own (installers crop one declared for both):
  # full bleed with the picture inside the middle circle that every mask
  # keeps; and the pictures of an install sheet.
  set(icon ${CMAKE_SOURCE_DIR}/packaging/fletchwise.svg)
  set(maskable ${CMAKE_BINARY_DIR}/fletchwise-maskable.svg)
  add_custom_command(OUTPUT ${maskable}
    COMMAND ${CMAKE_COMMAND} -DICON=${icon} -DOUT=${maskable} -P ${CMAKE_SOURCE_DIR}/cmake/web_maskable.cmake
    DEPENDS ${icon} ${CMAKE_SOURCE_DIR}/cmake/web_maskable.cmake VERBATIM)
  add_custom_command(OUTPUT ${site}/icon-192.png ${site}/icon-512.png ${site}/icon-maskable-512.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${FLETCHWISE_RSVG_CONVERT} -w 192 -h 192 -o ${site}/icon-192.png ${icon}
    COMMAND ${FLETCHWISE_RSVG_CONVERT} -w 512 -h 512 -o ${site}/icon-512.png ${icon}
    COMMAND ${FLETCHWISE_RSVG_CONVERT} -w 512 -h 512 -o ${site}/icon-maskable-512.png ${maskable}
    COMMAND ${FLETCHWISE_PNG_PALETTE} ${site}/icon-192.png ${site}/icon-192.png
    DEPENDS ${icon} ${maskable} ${CMAKE_SOURCE_DIR}/tools/png_palette.py VERBATIM)
  add_custom_command(OUTPUT ${site}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${page}/manifest.webmanifest ${site}/manifest.webmanifest
    DEPENDS ${page}/manifest.webmanifest VERBATIM)
  set(screenshots)
  foreach(name screenshot-narrow.png screenshot-wide.png)
    add_custom_command(OUTPUT ${site}/${name}
      COMMAND ${FLETCHWISE_PNG_PALETTE} ${CMAKE_SOURCE_DIR}/packaging/web/${name} ${site}/${name}
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/web/${name} ${CMAKE_SOURCE_DIR}/tools/png_palette.py VERBATIM)
    list(APPEND screenshots ${site}/${name})
  endforeach()
  add_custom_target(${target}_screenshots ALL DEPENDS ${screenshots})
  # Offline: the service worker, named after a hash of every file it keeps.
  # The program's link makes index.html, .js and .wasm together; a file
  # dependency on the target (its index.html) stands for all three, which
  # have no rule of their own.
  set(kept ${site}/manifest.webmanifest ${site}/icon-192.png ${site}/icon-512.png ${site}/icon-maskable-512.png)
  list(JOIN FLETCHWISE_SITE_FILES "," file_names)
  add_custom_command(OUTPUT ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${page}/sw.js -DVERSION=${PROJECT_VERSION}
            -DFILES=${file_names} -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
    DEPENDS ${target} ${kept} ${page}/sw.js ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake VERBATIM)
  add_custom_target(${target}_offline ALL DEPENDS ${site}/sw.js)
endfunction()
