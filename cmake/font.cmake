# The 8x8 bitmap font: code page 437 glyphs taken from a Linux console font
# (PSF1 or PSF2 with a unicode table, gzipped or not) at build time.
set(FLETCHWISE_CONSOLE_FONT "/usr/share/consolefonts/Lat15-VGA8.psf.gz"
    CACHE FILEPATH "Console font the 8x8 bitmap font is generated from")
# A cross build (the web page) cannot run what it compiles: it is handed a
# generator built for this machine.
set(FLETCHWISE_FONTGEN "" CACHE FILEPATH "A font generator built for the build machine (cross builds)")

if(FLETCHWISE_FONTGEN)
  set(FLETCHWISE_FONTGEN_COMMAND ${FLETCHWISE_FONTGEN})
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A cross build needs -DFLETCHWISE_FONTGEN=<font generator built for this machine>")
else()
  find_package(ZLIB REQUIRED)
  add_executable(fletchwise_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp)
  target_link_libraries(fletchwise_fontgen PRIVATE ZLIB::ZLIB)
  set(FLETCHWISE_FONTGEN_COMMAND fletchwise_fontgen)
endif()

# fletchwise_generate_font(OUTPUT FONT COMMENT [ARGS...]): a source file of
# glyph tables generated from the console font FONT.
function(fletchwise_generate_font output font comment)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${FLETCHWISE_FONTGEN_COMMAND} ${font} ${output} ${ARGN}
    DEPENDS ${FLETCHWISE_FONTGEN_COMMAND} ${font}
    COMMENT "${comment}"
    VERBATIM)
endfunction()

set(FLETCHWISE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font8x8.cpp)
fletchwise_generate_font(${FLETCHWISE_FONT_SOURCE} ${FLETCHWISE_CONSOLE_FONT} "Generating the 8x8 bitmap font")
