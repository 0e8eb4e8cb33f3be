# The 8x16 console font of the console messages shown over the graphics
# screen, generated like the 8x8 font (cmake/font.cmake) and built into the
# screen room of the platform.
set(FLETCHWISE_CONSOLE_FONT_16 "/usr/share/consolefonts/Lat15-VGA16.psf.gz"
    CACHE FILEPATH "Console font the 8x16 console font is generated from")
set(FLETCHWISE_CONSOLE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font8x16.cpp)
fletchwise_generate_font(${FLETCHWISE_CONSOLE_FONT_SOURCE} ${FLETCHWISE_CONSOLE_FONT_16}
  "Generating the 8x16 console font" 16)
target_sources(fletchwise_screen PRIVATE ${FLETCHWISE_CONSOLE_FONT_SOURCE})
