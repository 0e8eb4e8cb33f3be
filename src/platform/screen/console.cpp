// Console messages on standard output and on the screen in force.
#include "platform/screen/console.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/screen/font_data.h"
#include "platform/screen/graphics.h"
#include "platform/screen/mcga.h"
#include "platform/screen/shown.h"

namespace {

// The 640x480 screen divides into 80 columns (640 / 8) and 30 rows (480 / 16). ROW_BYTES covers a
// text row through all 16 of its pixel rows, 640 * 16 = 10240 bytes, so scrolling can move whole
// text rows as one block.
constexpr int COLUMNS = SCREEN_WIDTH / CONSOLE_CELL_WIDTH;
constexpr int ROWS = SCREEN_HEIGHT / CONSOLE_CELL_HEIGHT;
constexpr size_t ROW_BYTES = static_cast<size_t>(SCREEN_WIDTH) * CONSOLE_CELL_HEIGHT;

// The cursor counts cells, not pixels. column may rest at 80, one past the last cell, because
// putCell puts off the wrap until another character arrives; 80 characters followed by a line feed
// therefore take one row, not two.
int column = 0;
int row = 0;

void newLine(uint8_t* frame) {
    column = 0;
    if (++row < ROWS) return;
    row = ROWS - 1;
    // Source and destination overlap, so this has to be memmove. Rows 1 to 29 move up one and the
    // last is blanked for the text to come.
    std::memmove(frame, frame + ROW_BYTES, ROW_BYTES * (ROWS - 1));
    std::memset(frame + ROW_BYTES * (ROWS - 1), CONSOLE_BACKGROUND, ROW_BYTES);
}

// The whole cell is written, as the BIOS teletype does.
void putCell(uint8_t* frame, unsigned char c) {
    if (column >= COLUMNS) newLine(frame);
    const uint8_t* rows = FONT_8X16[c];
    for (int y = 0; y < CONSOLE_CELL_HEIGHT; ++y) {
        uint8_t* out = frame + (row * CONSOLE_CELL_HEIGHT + y) * SCREEN_WIDTH + column * CONSOLE_CELL_WIDTH;
        for (int x = 0; x < CONSOLE_CELL_WIDTH; ++x)
            out[x] = (rows[y] & (0x80 >> x)) ? CONSOLE_FOREGROUND : CONSOLE_BACKGROUND;
    }
    ++column;
}

void drawOnGraphics(const char* text) {
    // Asking for the writable framebuffer marks the whole screen as written, so neither putCell
    // nor newLine has to report the pixels it changes.
    uint8_t* frame = writableGraphicsFramebuffer();
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case '\n':
                newLine(frame);
                break;
            case '\r':
                column = 0;
                break;
            case '\b':
                if (column > 0) --column;
                break;
            case '\a':
                break;
            default:
                putCell(frame, static_cast<unsigned char>(*p));
                break;
        }
    }
}

// Shows text on the screen in force.
void show(const char* text) {
    // Mode 0x13 is asked about first and wins if graphics are open as well. With neither in force
    // nothing was drawn, so presentScreen is not called.
    if (mcgaActive()) {
        mcgaConsoleText(text);
    } else if (graphicsOpen()) {
        drawOnGraphics(text);
    } else {
        return;
    }
    presentScreen();
}

}  // namespace

void consoleWrite(const char* text) {
    if (text == nullptr) return;
    std::fputs(text, stdout);
    std::fflush(stdout);
    show(text);
}

void consoleWriteLine(const char* text) {
    // Null counts as empty text here and still ends the line, whereas consoleWrite ignores null
    // altogether.
    std::string line = text ? text : "";
    line += '\n';
    consoleWrite(line.c_str());
}

void consoleWriteLineAt(int atRow, const char* text) {
    std::string line = std::string("\n") + (text ? text : "") + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    // The line end in front takes the cursor to the row; the screen shows
    // what fits in it, so nothing wraps onto the next row or scrolls.
    int keptColumn = column, keptRow = row;
    column = 0;
    // The line feed in front adds one, so for atRow 5 the cursor starts on row 4. Stopping at row
    // 28 leaves room for the closing line feed, which then reaches row 29 at most and does not
    // scroll.
    row = atRow > 0 && atRow < ROWS - 1 ? atRow - 1 : 0;
    // The 2 stands for the two line feeds. A longer line keeps its leading line feed and 80
    // characters, then gets its closing line feed back; standard output has already had the full
    // text.
    if (line.size() > static_cast<size_t>(COLUMNS) + 2) line = line.substr(0, static_cast<size_t>(COLUMNS) + 1) + "\n";
    show(line.c_str());
    column = keptColumn;
    row = keptRow;
}

void homeConsoleCursor() {
    column = row = 0;
}

const uint8_t* consoleGlyph(unsigned char c) {
    return FONT_8X16[c];
}
