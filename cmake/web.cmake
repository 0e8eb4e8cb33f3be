# The web page: the program compiled by emscripten into a static site in
# ${CMAKE_BINARY_DIR}/site (index.html, index.js, index.wasm), with the help
# text and the gothic font embedded. Nothing is fetched: no emscripten ports.

# The program's blocking key waits stay as they are: Asyncify unwinds them
# into the browser's event loop. ProgramEnd is an exception, so exceptions
# are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(FLETCHWISE_DATADIR /usr/share/fletchwise CACHE STRING "Data directory inside the page's file system")
set(FLETCHWISE_GOTHIC_FONT /usr/share/hershey-fonts/gothiceng.jhf
    CACHE FILEPATH "The gothic font file packed into the page")
if(NOT EXISTS ${FLETCHWISE_GOTHIC_FONT})
  message(FATAL_ERROR "${FLETCHWISE_GOTHIC_FONT} is missing (Debian package hershey-fonts-data)")
endif()

function(fletchwise_web_site target)
  set(page ${CMAKE_SOURCE_DIR}/src/platform/host/backends/web)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
    LINK_DEPENDS "${page}/page.html;${page}/page.js;${CMAKE_SOURCE_DIR}/data/fws.hlp;${FLETCHWISE_GOTHIC_FONT}")
  get_filename_component(font_name ${FLETCHWISE_GOTHIC_FONT} NAME)
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1
    # Waits sleep deep in the screens' call chains.
    -sASYNCIFY_STACK_SIZE=1048576
    -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    # htmlmin is not in Debian.
    -sMINIFY_HTML=0
    -lidbfs.js
    "SHELL:--shell-file ${page}/page.html"
    "SHELL:--pre-js ${page}/page.js"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/fws.hlp@${FLETCHWISE_DATADIR}/fws.hlp"
    "SHELL:--embed-file ${FLETCHWISE_GOTHIC_FONT}@${FLETCHWISE_DATADIR}/${font_name}")
endfunction()
