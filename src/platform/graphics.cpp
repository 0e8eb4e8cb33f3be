// The BGI-style graphics layer over a 640x480 framebuffer of colour numbers.
#include "platform/graphics.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/font_data.h"

namespace {

// Packed as 0xRRGGBB and indexed by the value a palette entry holds, not by the colour number
// stored in the frame.
const uint32_t VGA_RGB[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The gothic faces of the Hershey set, the English one first.
const char* const GOTHIC_FILES[] = {"gothiceng.jhf", "gothicger.jhf", "gothgbt.jhf", "gothgrt.jhf"};
// Hershey units from the top of the capitals to the baseline.
const int GOTHIC_CAP_TOP = -12;
const int GOTHIC_BASELINE = 9;
// Glyph 0 is the space, so the 96 glyphs cover the character codes 32 to 127.
const int GOTHIC_FIRST_CHAR = 32;
const int GOTHIC_GLYPHS = 96;
// Hershey units a pixel at size 1: size 4 gives capitals 24 pixels high.
const double GOTHIC_UNITS_PER_SIZE = 3.5;

// The bounds and points share one origin, the letter 'R' of the file. The advance to the next
// character is right - left; a glyph that is not present is skipped and takes no width.
struct HersheyGlyph {
    int left = 0;
    int right = 0;
    bool present = false;
    // Vertex pairs; PEN_UP in x starts a new stroke.
    std::vector<signed char> points;
};
// This cannot be mistaken for a coordinate, as parseHershey refuses values outside -50..50.
const signed char PEN_UP = -128;

struct HersheyFont {
    HersheyGlyph glyphs[GOTHIC_GLYPHS];
};

// The state shared by the drawing calls. The viewport is kept in screen coordinates, while the pen
// is relative to the viewport's top left corner.
struct Graphics {
    bool open = false;
    int driver = GR_VGA;
    int mode = GR_VGA_HI;
    int maxX = SCREEN_WIDTH - 1;
    int maxY = SCREEN_HEIGHT - 1;
    // An error stays here until graphresult or initgraph resets it; drawing calls that succeed do
    // not clear it.
    int result = GR_OK;
    // The frame stores colour numbers and this table turns them into VGA colours, so changing an
    // entry recolours pixels already drawn without touching the frame.
    uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ViewPort view{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1};
    int penX = 0;
    int penY = 0;
    int colour = 15;
    int fillPattern = SOLID_FILL;
    int fillColour = 15;
    int lineStyle = SOLID_LINE;
    int lineThickness = 1;
    int horizontal = LEFT_TEXT;
    int vertical = TOP_TEXT;
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int size = 1;
    HersheyFont gothic;
};

// One byte a pixel. Rows are SCREEN_WIDTH apart whatever adapter is chosen; one with fewer lines
// just uses the upper rows.
uint8_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
Graphics gr;

// A screen point, clipped to the viewport when clipping is on.
inline void plot(int x, int y, int colour) {
    // This test keeps the write inside the frame and holds even with clipping off, when the
    // viewport test below is skipped.
    if (x < 0 || y < 0 || x > gr.maxX || y > gr.maxY) return;
    if (gr.view.clip && (x < gr.view.left || x > gr.view.right || y < gr.view.top || y > gr.view.bottom)) return;
    frame[y * SCREEN_WIDTH + x] = static_cast<uint8_t>(colour);
}

// Clip box in screen coordinates.
void clipBox(int& left, int& top, int& right, int& bottom) {
    left = 0;
    top = 0;
    right = gr.maxX;
    bottom = gr.maxY;
    // With clipping off the box is still the whole screen, so callers can write to the frame
    // without further tests.
    if (gr.view.clip) {
        if (gr.view.left > left) left = gr.view.left;
        if (gr.view.top > top) top = gr.view.top;
        if (gr.view.right < right) right = gr.view.right;
        if (gr.view.bottom < bottom) bottom = gr.view.bottom;
    }
}

// Screen-coordinate filled box, clipped.
void fillScreenBox(int left, int top, int right, int bottom, int colour) {
    int cl, ct, cr, cb;
    clipBox(cl, ct, cr, cb);
    if (left < cl) left = cl;
    if (top < ct) top = ct;
    if (right > cr) right = cr;
    if (bottom > cb) bottom = cb;
    // A box wholly outside the clip box ends up inverted here. Without this return its negative
    // width would become a huge length for memset.
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y)
        std::memset(&frame[y * SCREEN_WIDTH + left], colour, static_cast<size_t>(right - left + 1));
}

// Products of two 33-bit distances need more than 64 bits.
__extension__ typedef __int128 Wide;

// Division in C++ rounds toward zero, so a negative quotient with a remainder needs one less: -7 /
// 2 gives -3, and this returns -4.
Wide floorDiv(Wide a, Wide b) {
    Wide q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
Wide ceilDiv(Wide a, Wide b) { return -floorDiv(-a, b); }

// Screen-coordinate Bresenham line, both end points drawn, clipped to the
// clip box before it is walked. Step i along the major axis (0..major) puts
// the minor axis floor((2 * minor * i + major) / (2 * major)) steps on, the
// pixels the step-by-step walk draws; only the steps inside the box are
// taken, so any coordinates cost the visible length.
void screenLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    int left, top, right, bottom;
    clipBox(left, top, right, bottom);
    int64_t dx = x2 - x1, dy = y2 - y1;
    // The major axis is the one with the longer distance, x on a tie. From here on a is the
    // coordinate along it and b the other one.
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    // The directions are split off into signs, so the step counts below run upward from 0 in all
    // eight octants.
    int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    int64_t major = da * sa, minor = db * sb;
    int64_t aLow = xMajor ? left : top, aHigh = xMajor ? right : bottom;
    int64_t bLow = xMajor ? top : left, bHigh = xMajor ? bottom : right;

    // Steps whose major coordinate is inside the box.
    Wide first = sa > 0 ? aLow - a1 : a1 - aHigh;
    Wide last = sa > 0 ? aHigh - a1 : a1 - aLow;
    // A line from x = -5 to x = 10 in a box from 0 to 639 gives first = 5 and last = 644; limited
    // to the line's own 15 steps, steps 5 to 15 remain.
    if (first < 0) first = 0;
    if (last > major) last = major;
    // Minor steps (0 and up) whose coordinate is inside the box.
    Wide mLow = sb > 0 ? bLow - b1 : b1 - bHigh;
    Wide mHigh = sb > 0 ? bHigh - b1 : b1 - bLow;
    // The line starts beyond the far edge of the box and runs further away or alongside it.
    if (mHigh < 0) return;
    // Both ends are the same point. It is handled here because the divisions by twoMajor below
    // need a length above 0.
    if (major == 0) {
        if (first <= last && mLow <= 0) plot(static_cast<int>(x1), static_cast<int>(y1), colour);
        return;
    }
    Wide twoMajor = Wide(2) * major;
    // The minor coordinate never changes, so one test decides for the whole line, and the
    // divisions by minor are avoided.
    if (minor == 0) {
        if (mLow > 0) return;
    } else {
        // Solves the step formula for i: entering is the first step with at least mLow minor
        // steps, leaving the last one before mHigh + 1. With major 10, minor 4 and mLow = mHigh =
        // 2, that is ceil(30 / 8) = 4 and ceil(50 / 8) - 1 = 6.
        Wide entering = ceilDiv(twoMajor * mLow - major, Wide(2) * minor);
        Wide leaving = ceilDiv(twoMajor * (mHigh + 1) - major, Wide(2) * minor) - 1;
        if (entering > first) first = entering;
        if (leaving < last) last = leaving;
    }
    if (first > last) return;

    // Joins the walk at its first visible step: the quotient is the minor steps already made, the
    // remainder the error term at that point. With major 10, minor 4 and first 4, start is 42, so
    // m = 2 and rest = 2.
    Wide start = Wide(2) * minor * first + major;
    int64_t m = static_cast<int64_t>(start / twoMajor);
    int64_t rest = static_cast<int64_t>(start % twoMajor);
    int64_t twoMinor = 2 * minor, twoMajor64 = 2 * major;
    for (int64_t i = static_cast<int64_t>(first); i <= static_cast<int64_t>(last); ++i) {
        int64_t a = a1 + sa * i, b = b1 + sb * m;
        plot(static_cast<int>(xMajor ? a : b), static_cast<int>(xMajor ? b : a), colour);
        rest += twoMinor;
        // One subtraction is enough, since minor is at most major and rest was below twoMajor64
        // before the addition.
        if (rest >= twoMajor64) {
            rest -= twoMajor64;
            ++m;
        }
    }
}

// Widening to 64 bits before the viewport offset is added keeps coordinates near the limits of int
// from overflowing.
void viewLine(int x1, int y1, int x2, int y2) {
    screenLine(int64_t{x1} + gr.view.left, int64_t{y1} + gr.view.top, int64_t{x2} + gr.view.left,
               int64_t{y2} + gr.view.top, gr.colour);
}

// --- The gothic font ---

// No real font is that big.
constexpr size_t FONT_FILE_LIMIT = 1u << 22;

// Reads the digits of a fixed-width field (blanks allowed in front).
bool fixedNumber(const std::string& field, int& value) {
    // A blank after a digit or a field of blanks alone is refused: "  12" gives 12, "1 2" fails.
    // The caller passes at most five characters, so the value cannot overflow.
    value = 0;
    bool digits = false;
    for (char c : field) {
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        digits = true;
    }
    return digits;
}

// Hershey .jhf: per glyph a 5-character number, a 3-character vertex count
// (the bounds pair included), then that many pairs of letters offset from
// 'R'; " R" lifts the pen. Long records may continue on following lines.
// Glyphs are taken in file order from the space character on.
bool parseHershey(const std::string& text, HersheyFont& font) {
    // The font is emptied first and filled as records are read, so after a false return it may
    // hold some glyphs and must not be used. A file that breaks off after at least one whole glyph
    // still counts as loaded; a malformed field or coordinate does not.
    font = HersheyFont{};
    size_t at = 0, end = text.size();
    int loaded = 0;
    for (int index = 0; index < GOTHIC_GLYPHS && at < end; ++index) {
        while (at < end && (text[at] == '\n' || text[at] == '\r')) ++at;
        if (at >= end) break;
        if (end - at < 8) return loaded > 0;
        int number, count;
        if (!fixedNumber(text.substr(at, 5), number) || !fixedNumber(text.substr(at + 5, 3), count)) return false;
        at += 8;
        std::string record;
        // A count of 3 means six characters: the bounds pair and two vertices. The count cannot be
        // negative, as fixedNumber accepts no sign.
        size_t need = 2 * static_cast<size_t>(count);
        while (record.size() < need && at < end) {
            char c = text[at++];
            if (c == '\n' || c == '\r') continue;
            record.push_back(c);
        }
        // A count of 0 leaves the record empty, so it has to be caught before the bounds are read
        // from it.
        if (record.size() < need || count < 1) return loaded > 0;
        HersheyGlyph& glyph = font.glyphs[index];
        glyph.left = record[0] - 'R';
        glyph.right = record[1] - 'R';
        // A negative width would move the following characters backwards.
        if (glyph.right < glyph.left) return false;
        for (size_t i = 2; i + 1 < record.size(); i += 2) {
            // The pen-up pair must be tested before the range check: ' ' - 'R' is -50, which that
            // check lets through, so it would become a point at x = -50, y = 0.
            if (record[i] == ' ' && record[i + 1] == 'R') {
                glyph.points.push_back(PEN_UP);
                glyph.points.push_back(0);
                continue;
            }
            int x = record[i] - 'R', y = record[i + 1] - 'R';
            if (x < -50 || x > 50 || y < -50 || y > 50) return false;
            glyph.points.push_back(static_cast<signed char>(x));
            glyph.points.push_back(static_cast<signed char>(y));
        }
        glyph.present = true;
        ++loaded;
        // Anything after the record on its line is not part of it.
        while (at < end && text[at] != '\n') ++at;
    }
    return loaded > 0;
}

// GR_OK, GR_FONT_NOT_FOUND or GR_INVALID_FONT. The font is read and parsed
// once for the places searched (FLETCHWISE_FONTS or the defaults) and kept.
int loadGothic(HersheyFont& font) {
    // One static result is kept for the whole program, failures included, so a missing font is not
    // searched for at each call.
    struct Loaded {
        bool done = false;
        std::string places;  // the search the result is for
        int result = GR_FONT_NOT_FOUND;
        HersheyFont font;
    };
    static Loaded loaded;
    std::vector<std::string> places;
    const char* fonts = std::getenv("FLETCHWISE_FONTS");
    if (fonts && *fonts) {
        places.push_back(fonts);
    } else {
        places.push_back(".");
#ifdef FLETCHWISE_DATADIR
        places.push_back(FLETCHWISE_DATADIR);
#endif
        places.push_back("/usr/share/hershey-fonts");
    }
    std::string key;
    for (const std::string& place : places) key += place + '\n';
    // The places are compared every time, so changing FLETCHWISE_FONTS leads to a new search.
    // Starting from an empty Loaded drops the glyphs and result of the old one.
    if (!loaded.done || loaded.places != key) {
        loaded = Loaded{};
        loaded.done = true;
        loaded.places = key;
        for (const std::string& place : places) {
            bool found = false;
            for (const char* file : GOTHIC_FILES) {
                std::string text;
                // A file that cannot be read, or is over the limit, passes the turn to the next
                // name. One that is read but does not parse ends the search with GR_INVALID_FONT;
                // no further place is tried.
                if (!readWholeFile(place + "/" + file, text, FONT_FILE_LIMIT)) continue;
                loaded.result = parseHershey(text, loaded.font) ? GR_OK : GR_INVALID_FONT;
                found = true;
                break;
            }
            if (found) break;
        }
    }
    // On failure the caller's font is left as it was.
    if (loaded.result == GR_OK) font = loaded.font;
    return loaded.result;
}

// Pixels for one Hershey unit: at size 4 this is 4 / 3.5, about 1.14.
double gothicScale() { return gr.size / GOTHIC_UNITS_PER_SIZE; }

// Null for a character outside the table or without a glyph. Measuring and drawing both skip such
// a character, which keeps their widths the same.
const HersheyGlyph* gothicGlyph(unsigned char c) {
    int index = c - GOTHIC_FIRST_CHAR;
    if (index < 0 || index >= GOTHIC_GLYPHS || !gr.gothic.glyphs[index].present) return nullptr;
    return &gr.gothic.glyphs[index];
}

// The sum stays in Hershey units so that textwidth rounds once for the whole text, not once a
// character.
int gothicUnitsWide(const char* text) {
    int units = 0;
    for (const char* p = text; *p; ++p)
        if (const HersheyGlyph* g = gothicGlyph(static_cast<unsigned char>(*p))) units += g->right - g->left;
    return units;
}

// Here left and top are screen coordinates with viewport offset and justification already applied.
// The advance is kept in unscaled units, so rounding errors do not add up along the text.
void drawGothic(int left, int top, const char* text) {
    double scale = gothicScale();
    int units = 0;
    for (const char* p = text; *p; ++p) {
        const HersheyGlyph* g = gothicGlyph(static_cast<unsigned char>(*p));
        if (!g) continue;
        bool down = false;
        int lastX = 0, lastY = 0;
        for (size_t i = 0; i + 1 < g->points.size(); i += 2) {
            if (g->points[i] == PEN_UP) {
                down = false;
                continue;
            }
            // A point on the glyph's left bound lands on the current advance, and y = -12 on the
            // row top. At size 4 the baseline, y = 9, comes 21 * 4 / 3.5 = 24 rows lower.
            int x = left + static_cast<int>(std::lround((units + g->points[i] - g->left) * scale));
            int y = top + static_cast<int>(std::lround((g->points[i + 1] - GOTHIC_CAP_TOP) * scale));
            // The first point of a stroke is plotted by itself, so a stroke of a single point
            // still shows.
            if (down) screenLine(lastX, lastY, x, y, gr.colour);
            else plot(x, y, gr.colour);
            lastX = x;
            lastY = y;
            down = true;
        }
        units += g->right - g->left;
    }
}

// Each character takes a cell of 8 * size pixels a side. Only set bits are drawn, so the picture
// behind the text shows through.
void drawBitmapText(int left, int top, const char* text) {
    int size = gr.size;
    for (int i = 0; text[i]; ++i) {
        const uint8_t* rows = FONT_8X8[static_cast<unsigned char>(text[i])];
        int cellX = left + 8 * size * i;
        for (int row = 0; row < 8; ++row) {
            uint8_t bits = rows[row];
            if (!bits) continue;
            for (int col = 0; col < 8; ++col) {
                if (!(bits & (0x80 >> col))) continue;
                // At larger sizes each font bit becomes a square of size by size pixels, clipped
                // as a box.
                if (size == 1) plot(cellX + col, top + row, gr.colour);
                else fillScreenBox(cellX + col * size, top + row * size, cellX + col * size + size - 1,
                                   top + row * size + size - 1, gr.colour);
            }
        }
    }
}

// The viewport is taken from maxX and maxY, so the adapter must be chosen before this runs. Loaded
// gothic glyphs and the pending result are not touched.
void resetState() {
    gr.view = ViewPort{0, 0, gr.maxX, gr.maxY, 1};
    gr.penX = gr.penY = 0;
    gr.colour = 15;
    gr.fillPattern = SOLID_FILL;
    gr.fillColour = 15;
    gr.lineStyle = SOLID_LINE;
    gr.lineThickness = 1;
    gr.horizontal = LEFT_TEXT;
    gr.vertical = TOP_TEXT;
    gr.font = DEFAULT_FONT;
    gr.direction = HORIZ_DIR;
    gr.size = 1;
    for (int i = 0; i < 16; ++i) gr.palette[i] = static_cast<uint8_t>(i);
}

}  // namespace

// The adapter comes from the environment alone; driver and mode are only written to, and either
// may be null. The name is compared in capitals, and a missing or unknown one selects VGA.
void initgraph(int* driver, int* mode, const char*) {
    const char* adapter = std::getenv("FLETCHWISE_ADAPTER");
    std::string name = adapter ? adapter : "";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "EGA") {
        gr.driver = GR_EGA, gr.mode = GR_EGA_HI, gr.maxX = 639, gr.maxY = 349;
    } else if (name == "CGA") {
        gr.driver = GR_CGA, gr.mode = GR_CGA_HI, gr.maxX = 639, gr.maxY = 199;
    } else if (name == "HERC") {
        gr.driver = GR_HERC, gr.mode = GR_HERC_MONO, gr.maxX = 719, gr.maxY = 347;
    } else {
        gr.driver = GR_VGA, gr.mode = GR_VGA_HI, gr.maxX = 639, gr.maxY = 479;
    }
    // The framebuffer is 640 wide; a wider adapter only reports its size.
    if (gr.maxX > SCREEN_WIDTH - 1) gr.maxX = SCREEN_WIDTH - 1;
    // When the display does not open, *mode and the frame keep their old contents, and graphresult
    // reports GR_NOT_DETECTED.
    if (!openDisplay()) {
        gr.open = false;
        gr.result = GR_NOT_DETECTED;
        if (driver) *driver = GR_NOT_DETECTED;
        return;
    }
    if (driver) *driver = gr.driver;
    if (mode) *mode = gr.mode;
    gr.open = true;
    gr.result = GR_OK;
    resetState();
    std::memset(frame, 0, sizeof frame);
    homeConsoleCursor();
    presentScreen();
}

// Reading the result clears it, so a second call returns GR_OK; a caller that needs the code twice
// has to keep it.
int graphresult() {
    int result = gr.result;
    gr.result = GR_OK;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case GR_OK: return "No error";
        case GR_NO_INIT: return "Graphics not initialized";
        case GR_NOT_DETECTED: return "Graphics hardware not detected";
        case GR_FONT_NOT_FOUND: return "Font file not found";
        case GR_INVALID_FONT: return "Invalid font file";
        case GR_INVALID_FONT_NUM: return "Invalid font number";
        default: return "Graphics error";
    }
}

const char* getdrivername() {
    switch (gr.driver) {
        case GR_CGA: return "CGA";
        case GR_HERC: return "HERC";
        default: return "EGAVGA";
    }
}

// HERC reports its own width of 719, while gr.maxX was cut to the frame, so the viewport and
// clipping still end at 639.
int getmaxx() { return gr.driver == GR_HERC ? 719 : gr.maxX; }
int getmaxy() { return gr.maxY; }

void closegraph() {
    // The display is closed once for each successful initgraph; further calls do nothing.
    if (!gr.open) return;
    gr.open = false;
    closeDisplay();
}

// Clears the whole frame, not just the viewport. The viewport itself stays, with the pen back at
// its top left corner.
void cleardevice() {
    std::memset(frame, 0, sizeof frame);
    gr.penX = gr.penY = 0;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    // A refused viewport leaves the old one and the pen in place. Equal edges are allowed and give
    // a view one pixel wide or high.
    if (left < 0 || top < 0 || right > gr.maxX || bottom > gr.maxY || left > right || top > bottom) {
        gr.result = GR_ERROR;
        return;
    }
    // The edges are screen coordinates, not relative to the viewport before.
    gr.view = ViewPort{left, top, right, bottom, clip};
    gr.penX = gr.penY = 0;
}

void getviewsettings(ViewPort* view) {
    if (view) *view = gr.view;
}

// Only the low four bits count, so 17 selects colour 1.
void setcolor(int colour) { gr.colour = colour & 15; }
int getcolor() { return gr.colour; }

void setbkcolor(int colour) {
    // The background is palette entry 0, so every pixel of colour 0 takes the new colour and no
    // pixel is rewritten.
    gr.palette[0] = static_cast<uint8_t>(colour & 15);
}

void setpalette(int entry, int colour) {
    // Values out of range are refused here and the entry kept, unlike setcolor, which masks them.
    if (entry < 0 || entry > 15 || colour < 0 || colour > 15) {
        gr.result = GR_ERROR;
        return;
    }
    gr.palette[entry] = static_cast<uint8_t>(colour);
}

void setfillstyle(int pattern, int colour) {
    gr.fillPattern = pattern;
    gr.fillColour = colour & 15;
}

void bar(int left, int top, int right, int bottom) {
    // The corners may come in any order; fillScreenBox would take an inverted box as empty.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Only solid fills are used; the empty pattern fills with the background.
    int colour = gr.fillPattern == 0 ? 0 : gr.fillColour;
    fillScreenBox(left + gr.view.left, top + gr.view.top, right + gr.view.left, bottom + gr.view.top, colour);
}

void setlinestyle(int style, unsigned, int thickness) {
    gr.lineStyle = style;
    gr.lineThickness = thickness;
}

void line(int x1, int y1, int x2, int y2) { viewLine(x1, y1, x2, y2); }

// The pen may lie outside the viewport, as clipping happens only when something is drawn.
void moveto(int x, int y) {
    gr.penX = x;
    gr.penY = y;
}

void lineto(int x, int y) {
    // The pen moves to the end asked for even when the line was clipped, so a chain of lines keeps
    // its true slopes.
    viewLine(gr.penX, gr.penY, x, y);
    gr.penX = x;
    gr.penY = y;
}

void rectangle(int left, int top, int right, int bottom) {
    // Neighbouring sides share their corner pixels; drawing them twice changes nothing, since plot
    // overwrites.
    viewLine(left, top, right, top);
    viewLine(right, top, right, bottom);
    viewLine(right, bottom, left, bottom);
    viewLine(left, bottom, left, top);
}

void putpixel(int x, int y, int colour) { plot(x + gr.view.left, y + gr.view.top, colour & 15); }

// The offset is that of putpixel but not the clipping: a pixel outside the viewport is still read,
// and one beyond the frame gives 0.
int getpixel(int x, int y) { return screenPixel(x + gr.view.left, y + gr.view.top); }

void settextjustify(int horizontal, int vertical) {
    // Both values are checked before either is stored, so a bad one leaves the old pair in force.
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT || vertical > TOP_TEXT) {
        gr.result = GR_ERROR;
        return;
    }
    gr.horizontal = horizontal;
    gr.vertical = vertical;
}

// The pointer must not be null; unlike getviewsettings, this does not check it.
void gettextsettings(TextSettings* settings) {
    *settings = TextSettings{gr.font, gr.direction, gr.size, gr.horizontal, gr.vertical};
}

// Font, direction and size are stored only after every check has passed, so a failed call keeps
// the old style whole. A size outside 1..10 is no error but is moved to the nearer limit.
void settextstyle(int font, int direction, int size) {
    if (font < 0 || font > 10) {
        gr.result = GR_INVALID_FONT_NUM;
        return;
    }
    if (size < 1) size = 1;
    if (size > 10) size = 10;
    if (font == GOTHIC_FONT) {
        // Loading goes into a local font, so a failure cannot damage the glyphs in use.
        HersheyFont loaded;
        int result = loadGothic(loaded);
        if (result != GR_OK) {
            gr.result = result;
            return;
        }
        gr.gothic = std::move(loaded);
    } else if (font != DEFAULT_FONT) {
        // Only the bitmap and gothic fonts exist.
        gr.result = GR_FONT_NOT_FOUND;
        return;
    }
    gr.font = font;
    gr.direction = direction;
    gr.size = size;
}

// The height does not depend on the text. The gothic one runs from the top of the capitals to the
// baseline, without descenders: 21 units, 24 pixels at size 4.
int textheight(const char*) {
    if (gr.font == GOTHIC_FONT)
        return static_cast<int>(std::lround((GOTHIC_BASELINE - GOTHIC_CAP_TOP) * gothicScale()));
    return 8 * gr.size;
}

int textwidth(const char* text) {
    if (!text) return 0;
    if (gr.font == GOTHIC_FONT) return static_cast<int>(std::lround(gothicUnitsWide(text) * gothicScale()));
    return 8 * gr.size * static_cast<int>(std::strlen(text));
}

void outtextxy(int x, int y, const char* text) {
    if (!text || !*text) return;
    // Justification moves the start by the measured size. "AB" in the bitmap font at size 1 is 16
    // wide, so centred at x = 100 it starts at 92, and right-justified at 84, its cells ending at
    // 99. The pen is not moved.
    int w = textwidth(text), h = textheight(text);
    int left = x + gr.view.left, top = y + gr.view.top;
    if (gr.horizontal == CENTER_TEXT) left -= w / 2;
    else if (gr.horizontal == RIGHT_TEXT) left -= w;
    if (gr.vertical == CENTER_TEXT) top -= h / 2;
    else if (gr.vertical == BOTTOM_TEXT) top -= h;
    if (gr.font == GOTHIC_FONT) drawGothic(left, top, text);
    else drawBitmapText(left, top, text);
}

int screenPixel(int x, int y) {
    // The limits are those of the frame, not of the adapter or viewport, so rows below a shorter
    // adapter can be read too.
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    return frame[y * SCREEN_WIDTH + x];
}

// The first step from a frame value to a screen colour; vgaRgb is the second. After setpalette(1,
// 4), a pixel of 1 gives 4 here and then 0xAA0000.
int displayedColour(int colourNumber) {
    return gr.palette[colourNumber & 15];
}

uint32_t vgaRgb(int vgaColour) { return VGA_RGB[vgaColour & 15]; }

const uint8_t* bitmapGlyph(unsigned char c) { return FONT_8X8[c]; }

bool graphicsOpen() { return gr.open; }

// The frame is static, so the pointer stays valid while the program runs and later drawing shows
// through it.
const uint8_t* graphicsFramebuffer() { return frame; }

// Writes through this pointer pass by viewport and clipping. Pixel x, y is at y * SCREEN_WIDTH +
// x, and the caller must keep within the frame.
uint8_t* writableGraphicsFramebuffer() { return frame; }
