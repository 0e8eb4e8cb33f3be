# The 8x8 bitmap font: code page 437 glyphs taken from a Linux console font
# (PSF1 or PSF2 with a unicode table, gzipped or not) at build time.
find_package(ZLIB REQUIRED)

set(FLETCHWISE_CONSOLE_FONT "/usr/share/consolefonts/Lat15-VGA8.psf.gz"
    CACHE FILEPATH "Console font the 8x8 bitmap font is generated from")

add_executable(fletchwise_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp)
target_link_libraries(fletchwise_fontgen PRIVATE ZLIB::ZLIB)

set(FLETCHWISE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font8x8.cpp)
add_custom_command(
  OUTPUT ${FLETCHWISE_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND fletchwise_fontgen ${FLETCHWISE_CONSOLE_FONT} ${FLETCHWISE_FONT_SOURCE}
  DEPENDS fletchwise_fontgen ${FLETCHWISE_CONSOLE_FONT}
  COMMENT "Generating the 8x8 bitmap font"
  VERBATIM)
