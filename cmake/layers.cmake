# The layers and their targets.

# fletchwise_layer(NAME FOLDER SOURCES... [LINKS targets...])
# A static library of SOURCES whose public include directory shows FOLDER
# (a folder under src/) and nothing else. OBJECT makes an object library.
function(fletchwise_layer name folder)
  cmake_parse_arguments(LAYER "OBJECT" "" "SOURCES;LINKS" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  if(LAYER_OBJECT)
    add_library(${name} OBJECT ${LAYER_SOURCES})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  elseif(LAYER_SOURCES)
    add_library(${name} STATIC ${LAYER_SOURCES})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${LAYER_LINKS})
  endif()
endfunction()

function(fletchwise_sources out)
  set(found)
  foreach(folder ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND found ${sources})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(SRC ${CMAKE_SOURCE_DIR}/src)

# Platform: the headers, the key table, PNG files, the display backends, the
# print queue and the rest of the platform services. Only the sdl backend
# uses SDL2 and only the CUPS port libcups (their headers: each library is
# loaded when first wanted), and only the PNG writer links libpng.
fletchwise_layer(fletchwise_platform_headers platform)
fletchwise_layer(fletchwise_keys platform SOURCES ${SRC}/platform/keys.cpp LINKS fletchwise_platform_headers)
if(FLETCHWISE_LIBPNG)
  fletchwise_layer(fletchwise_png platform SOURCES ${SRC}/platform/screenshot.cpp LINKS fletchwise_platform_headers)
  target_link_libraries(fletchwise_png PRIVATE PNG::PNG)
else()
  fletchwise_layer(fletchwise_png platform SOURCES ${SRC}/platform/screenshot_stored.cpp
    LINKS fletchwise_platform_headers)
endif()
if(NOT EMSCRIPTEN)
  # Loads the window's and the print queue's libraries when first wanted.
  fletchwise_layer(fletchwise_shared_library platform SOURCES ${SRC}/platform/shared_library.cpp
    LINKS fletchwise_platform_headers)
  target_link_libraries(fletchwise_shared_library PRIVATE ${CMAKE_DL_LIBS})
endif()
fletchwise_layer(fletchwise_backend_headless platform SOURCES ${SRC}/platform/backends/headless_backend.cpp
  LINKS fletchwise_platform_headers)
if(FLETCHWISE_SDL)
  fletchwise_layer(fletchwise_backend_sdl platform SOURCES ${SRC}/platform/backends/sdl_backend.cpp
    LINKS fletchwise_platform_headers fletchwise_keys fletchwise_shared_library)
  target_include_directories(fletchwise_backend_sdl PRIVATE
    $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(fletchwise_backend_sdl PRIVATE $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(fletchwise_backend_sdl PRIVATE ${CMAKE_DL_LIBS})
endif()
if(EMSCRIPTEN)
  fletchwise_layer(fletchwise_backend_web platform SOURCES ${SRC}/platform/backends/web_backend.cpp
    LINKS fletchwise_platform_headers fletchwise_keys)
else()
  # The system print queue; the web page has the browser's print dialog.
  fletchwise_layer(fletchwise_cups platform SOURCES ${SRC}/platform/cups_port.cpp
    LINKS fletchwise_platform_headers fletchwise_shared_library)
  # Its headers; libcups is loaded when the print queue is first asked.
  target_compile_options(fletchwise_cups PRIVATE $<TARGET_PROPERTY:Cups::Cups,INTERFACE_COMPILE_OPTIONS>)
endif()
# The backends a program is linked with, and its print queue: the desktop
# program's (the window when built, and headless), the web page's, and the
# headless one of in-process tests and tools. Object libraries, so the list
# is in the program whatever the order the linker meets the archives in.
if(EMSCRIPTEN)
  fletchwise_layer(fletchwise_backends_program platform OBJECT SOURCES ${SRC}/platform/backends/web_backends.cpp
    LINKS fletchwise_backend_web)
elseif(FLETCHWISE_SDL)
  fletchwise_layer(fletchwise_backends_desktop platform OBJECT SOURCES ${SRC}/platform/backends/desktop_backends.cpp
    LINKS fletchwise_backend_sdl fletchwise_backend_headless fletchwise_cups)
  add_library(fletchwise_backends_program ALIAS fletchwise_backends_desktop)
endif()
if(NOT EMSCRIPTEN)
  fletchwise_layer(fletchwise_backends_headless platform OBJECT SOURCES ${SRC}/platform/backends/headless_backends.cpp
    LINKS fletchwise_backend_headless fletchwise_cups)
else()
  # The benchmarks and the calculations' checker under node: headless, with
  # no print queue.
  fletchwise_layer(fletchwise_backends_headless platform OBJECT SOURCES ${SRC}/platform/backends/node_backends.cpp
    LINKS fletchwise_backend_headless)
endif()
if(NOT TARGET fletchwise_backends_program)
  add_library(fletchwise_backends_program ALIAS fletchwise_backends_headless)
endif()

fletchwise_sources(PLATFORM_SOURCES platform)
list(REMOVE_ITEM PLATFORM_SOURCES ${SRC}/platform/keys.cpp ${SRC}/platform/screenshot.cpp
  ${SRC}/platform/screenshot_stored.cpp ${SRC}/platform/cups_port.cpp ${SRC}/platform/shared_library.cpp)
set(PLATFORM_SYSTEM_LIBS m)
if(NOT EMSCRIPTEN)
  list(APPEND PLATFORM_SYSTEM_LIBS Threads::Threads)
endif()
fletchwise_layer(fletchwise_platform platform SOURCES ${PLATFORM_SOURCES} ${FLETCHWISE_FONT_SOURCE}
  LINKS fletchwise_platform_headers fletchwise_keys fletchwise_png ${PLATFORM_SYSTEM_LIBS})
target_compile_definitions(fletchwise_platform PRIVATE FLETCHWISE_DATADIR="${FLETCHWISE_DATADIR}")

# The program state: records and their definitions.
fletchwise_sources(STATE_SOURCES state)
fletchwise_layer(fletchwise_state state SOURCES ${STATE_SOURCES} LINKS fletchwise_platform)

# Beside each other above the state: calculations, the library file, the FLI
# decoder and the screen kit.
fletchwise_sources(CALC_SOURCES calc)
fletchwise_layer(fletchwise_calc calc SOURCES ${CALC_SOURCES} LINKS fletchwise_state)
fletchwise_sources(LIBRARY_SOURCES library)
fletchwise_layer(fletchwise_library library SOURCES ${LIBRARY_SOURCES} LINKS fletchwise_state)
fletchwise_sources(FLI_SOURCES fli)
fletchwise_layer(fletchwise_fli fli SOURCES ${FLI_SOURCES} LINKS fletchwise_platform)
fletchwise_sources(UI_SOURCES ui)
fletchwise_layer(fletchwise_ui ui SOURCES ${UI_SOURCES} LINKS fletchwise_state)

# The screens, one folder a command.
file(GLOB SCREEN_FOLDERS LIST_DIRECTORIES true RELATIVE ${SRC} CONFIGURE_DEPENDS ${SRC}/screens/*)
fletchwise_sources(SCREEN_SOURCES ${SCREEN_FOLDERS})
fletchwise_layer(fletchwise_screens screens SOURCES ${SCREEN_SOURCES}
  LINKS fletchwise_ui fletchwise_calc fletchwise_library fletchwise_fli)
target_compile_definitions(fletchwise_screens PRIVATE FLETCHWISE_VERSION="${PROJECT_VERSION}")

# Start-up and the command loop.
fletchwise_layer(fletchwise_app app SOURCES ${SRC}/app/commands.cpp LINKS fletchwise_screens)

add_executable(fletchwise ${SRC}/app/main.cpp)
target_link_libraries(fletchwise PRIVATE fletchwise_app fletchwise_backends_program)
