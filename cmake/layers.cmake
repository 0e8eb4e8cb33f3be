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
set(PLATFORM ${SRC}/platform)

# The platform, a room a target, each linking only the rooms below it:
#   platform (start-up) -> dos -> print, input -> screen -> host -> base,
#   with host/backends over host. Only the sdl backend uses SDL2 and only the
# CUPS port libcups (their headers: each library is loaded when first
# wanted), and only the PNG writer links libpng.
set(PLATFORM_SYSTEM_LIBS m)
if(NOT EMSCRIPTEN)
  list(APPEND PLATFORM_SYSTEM_LIBS Threads::Threads)
endif()
fletchwise_layer(fletchwise_platform_base platform/base
  SOURCES ${PLATFORM}/base/files.cpp ${PLATFORM}/base/keys.cpp ${PLATFORM}/base/program_end.cpp
  ${PLATFORM}/base/cp437.cpp ${PLATFORM}/base/line_ends.cpp LINKS ${PLATFORM_SYSTEM_LIBS})
if(FLETCHWISE_LIBPNG)
  fletchwise_layer(fletchwise_png platform/base SOURCES ${PLATFORM}/base/png_libpng.cpp LINKS fletchwise_platform_base)
  target_link_libraries(fletchwise_png PRIVATE PNG::PNG)
else()
  fletchwise_layer(fletchwise_png platform/base SOURCES ${PLATFORM}/base/png_stored.cpp LINKS fletchwise_platform_base)
endif()
if(NOT EMSCRIPTEN)
  # Loads the window's and the print queue's libraries when first wanted.
  fletchwise_layer(fletchwise_shared_library platform/base SOURCES ${PLATFORM}/base/shared_library.cpp
    LINKS fletchwise_platform_base)
  target_link_libraries(fletchwise_shared_library PRIVATE ${CMAKE_DL_LIBS})
endif()

# The host and its backends.
fletchwise_layer(fletchwise_host platform/host SOURCES ${PLATFORM}/host/host.cpp LINKS fletchwise_platform_base)
set(BACKENDS ${PLATFORM}/host/backends)
fletchwise_layer(fletchwise_backend_headless platform/host/backends SOURCES ${BACKENDS}/headless_backend.cpp
  LINKS fletchwise_host)
if(FLETCHWISE_SDL)
  fletchwise_layer(fletchwise_backend_sdl platform/host/backends SOURCES ${BACKENDS}/sdl_backend.cpp
    LINKS fletchwise_host fletchwise_shared_library)
  target_include_directories(fletchwise_backend_sdl PRIVATE
    $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(fletchwise_backend_sdl PRIVATE $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(fletchwise_backend_sdl PRIVATE ${CMAKE_DL_LIBS})
endif()
if(EMSCRIPTEN)
  fletchwise_layer(fletchwise_backend_web platform/host/backends SOURCES ${BACKENDS}/web_backend.cpp
    LINKS fletchwise_host)
endif()

# The screen: framebuffer and graphics, the gothic font, mode 0x13, the
# console and the shown screen, with the bitmap fonts.
file(GLOB SCREEN_ROOM_SOURCES CONFIGURE_DEPENDS ${PLATFORM}/screen/*.cpp)
fletchwise_layer(fletchwise_screen platform/screen SOURCES ${SCREEN_ROOM_SOURCES} ${FLETCHWISE_FONT_SOURCE}
  LINKS fletchwise_host fletchwise_png)
target_compile_definitions(fletchwise_screen PRIVATE FLETCHWISE_DATADIR="${FLETCHWISE_DATADIR}")

# Keys and the key script; printer ports and the screen print.
file(GLOB INPUT_ROOM_SOURCES CONFIGURE_DEPENDS ${PLATFORM}/input/*.cpp)
fletchwise_layer(fletchwise_input platform/input SOURCES ${INPUT_ROOM_SOURCES} LINKS fletchwise_screen)
fletchwise_layer(fletchwise_print platform/print
  SOURCES ${PLATFORM}/print/printer.cpp ${PLATFORM}/print/command_port.cpp ${PLATFORM}/print/screen_print.cpp
  ${PLATFORM}/print/printer_raster.cpp ${PLATFORM}/print/tape_print.cpp
  LINKS fletchwise_screen)
if(NOT EMSCRIPTEN)
  # The system print queue; the web page has the browser's print dialog.
  fletchwise_layer(fletchwise_cups platform/print SOURCES ${PLATFORM}/print/cups_port.cpp
    LINKS fletchwise_print fletchwise_shared_library)
  # Its headers; libcups is loaded when the print queue is first asked.
  target_compile_options(fletchwise_cups PRIVATE $<TARGET_PROPERTY:Cups::Cups,INTERFACE_COMPILE_OPTIONS>)
endif()

# DOS files, locked changes and the command interpreter; start-up on top.
file(GLOB DOS_ROOM_SOURCES CONFIGURE_DEPENDS ${PLATFORM}/dos/*.cpp)
fletchwise_layer(fletchwise_dos platform/dos SOURCES ${DOS_ROOM_SOURCES} LINKS fletchwise_print)
if(FLETCHWISE_TESTS)
  # The tests' fault switch (FLETCHWISE_TEST_FAULT) is read only by a
  # program built with the tests; a build without them ignores it.
  target_compile_definitions(fletchwise_dos PRIVATE FLETCHWISE_TEST_FAULT_SWITCH)
endif()
fletchwise_layer(fletchwise_platform platform SOURCES ${PLATFORM}/platform.cpp
  LINKS fletchwise_dos fletchwise_input)

# The backends a program is linked with, and its print queue: the desktop
# program's (the window when built, and headless), the web page's, and the
# headless one of in-process tests and tools. Object libraries, so the list
# is in the program whatever the order the linker meets the archives in.
if(EMSCRIPTEN)
  fletchwise_layer(fletchwise_backends_program platform/host/backends OBJECT
    SOURCES ${BACKENDS}/web_backends.cpp ${PLATFORM}/print/queue_none.cpp LINKS fletchwise_backend_web fletchwise_print)
elseif(FLETCHWISE_SDL)
  fletchwise_layer(fletchwise_backends_desktop platform/host/backends OBJECT
    SOURCES ${BACKENDS}/desktop_backends.cpp ${PLATFORM}/print/queue_cups.cpp
    LINKS fletchwise_backend_sdl fletchwise_backend_headless fletchwise_cups)
  add_library(fletchwise_backends_program ALIAS fletchwise_backends_desktop)
endif()
if(NOT EMSCRIPTEN)
  fletchwise_layer(fletchwise_backends_headless platform/host/backends OBJECT
    SOURCES ${BACKENDS}/headless_backends.cpp ${PLATFORM}/print/queue_cups.cpp
    LINKS fletchwise_backend_headless fletchwise_cups)
else()
  # The benchmarks and the calculations' checker under node: headless, with
  # no print queue.
  fletchwise_layer(fletchwise_backends_headless platform/host/backends OBJECT
    SOURCES ${BACKENDS}/headless_backends.cpp ${PLATFORM}/print/queue_none.cpp
    LINKS fletchwise_backend_headless fletchwise_print)
endif()
if(NOT TARGET fletchwise_backends_program)
  add_library(fletchwise_backends_program ALIAS fletchwise_backends_headless)
endif()

# The program state: records and their definitions, over the platform's
# base alone, so the calculations link no backend.
fletchwise_sources(STATE_SOURCES state)
fletchwise_layer(fletchwise_state state SOURCES ${STATE_SOURCES} LINKS fletchwise_platform_base)

# Beside each other above the state: calculations (on the state alone), the
# library file, the FLI decoder and the screen kit (on the whole platform).
fletchwise_sources(CALC_SOURCES calc)
fletchwise_layer(fletchwise_calc calc SOURCES ${CALC_SOURCES} LINKS fletchwise_state)
fletchwise_sources(LIBRARY_SOURCES library)
# The library's exchange forms give each record's figures, from calc.
fletchwise_layer(fletchwise_library library SOURCES ${LIBRARY_SOURCES} LINKS fletchwise_state fletchwise_calc
  fletchwise_platform)
include(cmake/json.cmake)
target_include_directories(fletchwise_library SYSTEM PRIVATE ${FLETCHWISE_JSON_INCLUDE})
fletchwise_sources(FLI_SOURCES fli)
fletchwise_layer(fletchwise_fli fli SOURCES ${FLI_SOURCES} LINKS fletchwise_platform)
fletchwise_sources(UI_SOURCES ui)
fletchwise_layer(fletchwise_ui ui SOURCES ${UI_SOURCES} LINKS fletchwise_state fletchwise_platform)

# Below the screens, the rooms they share: the settings files (over the
# calculations, for the bow's values) and, over them, the printout any
# command prints with.
fletchwise_sources(SETTINGS_SOURCES settings)
fletchwise_layer(fletchwise_settings settings SOURCES ${SETTINGS_SOURCES} LINKS fletchwise_calc fletchwise_platform)
fletchwise_sources(PRINTOUT_SOURCES printout)
fletchwise_layer(fletchwise_printout printout SOURCES ${PRINTOUT_SOURCES} LINKS fletchwise_settings fletchwise_ui)

# The screens, one folder a command.
file(GLOB SCREEN_FOLDERS LIST_DIRECTORIES true RELATIVE ${SRC} CONFIGURE_DEPENDS ${SRC}/screens/*)
fletchwise_sources(SCREEN_SOURCES ${SCREEN_FOLDERS})
fletchwise_layer(fletchwise_screens screens SOURCES ${SCREEN_SOURCES}
  LINKS fletchwise_printout fletchwise_settings fletchwise_ui fletchwise_calc fletchwise_library fletchwise_fli)
target_compile_definitions(fletchwise_screens PRIVATE FLETCHWISE_VERSION="${PROJECT_VERSION}")

# Start-up and the command loop.
# The page has no command line of its own, so no library tasks on it.
if(EMSCRIPTEN)
  set(LIBRARY_TASKS ${SRC}/app/library_tasks_none.cpp)
else()
  set(LIBRARY_TASKS ${SRC}/app/library_tasks.cpp)
endif()
fletchwise_layer(fletchwise_app app SOURCES ${SRC}/app/commands.cpp ${SRC}/app/command_line.cpp
  ${SRC}/app/command_report.cpp ${LIBRARY_TASKS} ${SRC}/app/session.cpp LINKS fletchwise_screens)
target_compile_definitions(fletchwise_app PRIVATE FLETCHWISE_VERSION="${PROJECT_VERSION}")

# The page's calls into the program are in the program itself, so the web
# build can export them.
add_executable(fletchwise ${SRC}/app/main.cpp ${SRC}/app/page_calls.cpp)
target_link_libraries(fletchwise PRIVATE fletchwise_app fletchwise_backends_program)
