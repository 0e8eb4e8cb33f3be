# The 8x16 console font of the console messages shown over the graphics
# screen, generated like the 8x8 font (cmake/font.cmake) and built into the
# platform layer.
set(FLETCHWISE_CONSOLE_FONT_16 "/usr/share/consolefonts/Lat15-VGA16.psf.gz"
    CACHE FILEPATH "Console font the 8x16 console font is generated from")
if(NOT FLETCHWISE_FONTGEN_COMMAND)
  set(FLETCHWISE_FONTGEN_COMMAND fletchwise_fontgen)
endif()

set(FLETCHWISE_CONSOLE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font8x16.cpp)
add_custom_command(
  OUTPUT ${FLETCHWISE_CONSOLE_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${FLETCHWISE_FONTGEN_COMMAND} ${FLETCHWISE_CONSOLE_FONT_16} ${FLETCHWISE_CONSOLE_FONT_SOURCE} 16
  DEPENDS ${FLETCHWISE_FONTGEN_COMMAND} ${FLETCHWISE_CONSOLE_FONT_16}
  COMMENT "Generating the 8x16 console font"
  VERBATIM)
target_sources(fletchwise_platform PRIVATE ${FLETCHWISE_CONSOLE_FONT_SOURCE})
