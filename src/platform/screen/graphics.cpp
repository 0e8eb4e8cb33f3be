// The BGI-style graphics layer over a 640x480 framebuffer of colour numbers.
#include "platform/screen/graphics.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/font_data.h"
#include "platform/screen/hershey.h"

namespace {

const uint32_t VGA_RGB[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// All drawing state apart from the pixels. The framebuffer holds colour numbers, and palette is
// applied only when displayedColour is asked, so changing it recolours what is already drawn. maxX
// and maxY are the limits of the emulated adapter and may be smaller than the framebuffer, whose
// rows are always SCREEN_WIDTH apart. view is in screen coordinates, while penX and penY are
// relative to it. result holds the last error until graphresult reads it.
struct Graphics {
    bool open = false;
    int driver = GR_VGA;
    int mode = GR_VGA_HI;
    int maxX = SCREEN_WIDTH - 1;
    int maxY = SCREEN_HEIGHT - 1;
    int result = GR_OK;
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

uint8_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
Graphics gr;
GraphicsOutput output{};

// The box drawing is clipped to, in screen coordinates: the screen, and the
// viewport when clipping is on. Each primitive takes it once.
struct ClipBox {
    int left, top, right, bottom;
};

// The box round every pixel written since takeWrittenBox last asked.
ClipBox written{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1};

// Box (screen coordinates, inside the screen) written to.
inline void markWritten(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // The box starts inside out (left 640, right -1), so the first mark sets all four edges: a
    // pixel at (10, 20) makes it 10, 20, 10, 20. Later marks only widen it, so it may also cover
    // pixels nobody touched.
    if (left < written.left) written.left = static_cast<int>(left);
    if (top < written.top) written.top = static_cast<int>(top);
    if (right > written.right) written.right = static_cast<int>(right);
    if (bottom > written.bottom) written.bottom = static_cast<int>(bottom);
}
inline void markScreenWritten() {
    written = ClipBox{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

// Intersects the adapter's limits with the viewport when clipping is on. All edges are inclusive.
// With clipping off, drawing may leave the viewport but still not the screen.
ClipBox clipBox() {
    ClipBox box{0, 0, gr.maxX, gr.maxY};
    if (gr.view.clip) {
        if (gr.view.left > box.left) box.left = gr.view.left;
        if (gr.view.top > box.top) box.top = gr.view.top;
        if (gr.view.right < box.right) box.right = gr.view.right;
        if (gr.view.bottom < box.bottom) box.bottom = gr.view.bottom;
    }
    return box;
}

// A screen point, clipped.
inline void plot(int64_t x, int64_t y, int colour) {
    ClipBox box = clipBox();
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
    markWritten(x, y, x, y);
    frame[y * SCREEN_WIDTH + x] = static_cast<uint8_t>(colour);
}

// Screen-coordinate filled box, clipped.
void fillScreenBox(const ClipBox& box, int64_t left, int64_t top, int64_t right, int64_t bottom, int colour) {
    // The coordinates stay 64 bits wide until they are clamped, so a viewport offset added to an
    // extreme int cannot wrap round into view. A box wholly outside ends up with its edges crossed
    // and is dropped before anything is marked.
    if (left < box.left) left = box.left;
    if (top < box.top) top = box.top;
    if (right > box.right) right = box.right;
    if (bottom > box.bottom) bottom = box.bottom;
    if (left > right || top > bottom) return;
    markWritten(left, top, right, bottom);
    uint8_t* at = frame + top * SCREEN_WIDTH + left;
    // A one-pixel-wide box, which includes every vertical line, is stored directly instead of
    // through a memset for each row.
    if (left == right) {
        for (int64_t y = top; y <= bottom; ++y, at += SCREEN_WIDTH) *at = static_cast<uint8_t>(colour);
        return;
    }
    for (int64_t y = top; y <= bottom; ++y, at += SCREEN_WIDTH)
        std::memset(at, colour, static_cast<size_t>(right - left + 1));
}

// Products of two 33-bit distances need more than 64 bits.
__extension__ typedef __int128 Wide;

template <typename T>
T floorDiv(T a, T b) {
    // C++ division rounds towards zero, so a quotient that is negative and inexact needs one less:
    // -7 / 2 gives -3 and becomes -4. ceilDiv turns this round by negating twice, so 7 over 2
    // gives 4.
    T q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
template <typename T>
T ceilDiv(T a, T b) {
    return -floorDiv<T>(-a, b);
}

// The steps first..last of a sloping line's walk (minor > 0) inside the box
// and, at the first, the minor axis's steps m and the remainder the walk
// carries. T holds the products of the distances.
template <typename T>
bool clipSteps(int64_t major, int64_t minor, int64_t mLow, int64_t mHigh, int64_t& first, int64_t& last, int64_t& m,
               int64_t& rest) {
    T twoMajor = T(2) * major;
    T from = first, to = last;
    // Solves floor((2 * minor * i + major) / (2 * major)) >= mLow for the smallest i. With major
    // 10, minor 4 and mLow 2 this is ceil(30 / 8) = 4: step 3 gives 34 / 20 = 1 and step 4 gives
    // 42 / 20 = 2.
    T entering = ceilDiv<T>(twoMajor * mLow - major, T(2) * minor);
    // The last step inside is the one before the walk reaches mHigh + 1. In the same example with
    // mHigh 2, ceil(50 / 8) - 1 = 6, and step 7 would give 66 / 20 = 3.
    T leaving = ceilDiv<T>(twoMajor * (T(mHigh) + 1) - major, T(2) * minor) - 1;
    if (entering > from) from = entering;
    if (leaving < to) to = leaving;
    if (from > to) return false;
    first = static_cast<int64_t>(from);
    last = static_cast<int64_t>(to);
    // Recreates the state the walk would have on arriving at step first: the quotient is the minor
    // steps already taken and the remainder is what the loop carries on with. Step 4 of the
    // example starts with m = 2 and rest = 2.
    T start = T(2) * minor * first + major;
    m = static_cast<int64_t>(start / twoMajor);
    rest = static_cast<int64_t>(start % twoMajor);
    return true;
}

// Screen-coordinate Bresenham line, both end points drawn, clipped to the
// clip box before it is walked. Step i along the major axis (0..major) puts
// the minor axis floor((2 * minor * i + major) / (2 * major)) steps on, the
// pixels the step-by-step walk draws; only the steps inside the box are
// taken, so any coordinates cost the visible length, and the pixels written
// need no test of their own.
void screenLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    ClipBox box = clipBox();
    // Besides being quicker, this branch guarantees that both distances are non-zero below, which
    // clipSteps needs because it divides by them.
    if (y1 == y2 || x1 == x2) {
        // A row, a column or a point: every pixel between the ends.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        fillScreenBox(box, x1, y1, x2, y2, colour);
        return;
    }
    int64_t dx = x2 - x1, dy = y2 - y1;
    // The axis with the longer distance is walked one pixel a step, and a tie goes to x. From here
    // a is the coordinate on that axis and b the one on the other, so one set of formulas serves
    // every slope.
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    // With the signs taken out, steps count upwards from the first end point whichever way the
    // line runs, and the box limits below are turned into step counts in the same way.
    int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    int64_t major = da * sa, minor = db * sb;  // both at least 1
    int64_t aLow = xMajor ? box.left : box.top, aHigh = xMajor ? box.right : box.bottom;
    int64_t bLow = xMajor ? box.top : box.left, bHigh = xMajor ? box.bottom : box.right;

    // Steps whose major coordinate is inside the box.
    int64_t first = sa > 0 ? aLow - a1 : a1 - aHigh;
    int64_t last = sa > 0 ? aHigh - a1 : a1 - aLow;
    // When the line misses the box along the major axis, first ends up greater than last. One of
    // them then differs from its full-line value, so the test below sends the line to clipSteps,
    // which rejects it.
    if (first < 0) first = 0;
    if (last > major) last = major;
    // Minor steps (0 and up) whose coordinate is inside the box.
    int64_t mLow = sb > 0 ? bLow - b1 : b1 - bHigh;
    int64_t mHigh = sb > 0 ? bHigh - b1 : b1 - bLow;
    // The line starts beyond the edge it is heading away from, so no step can bring it back. This
    // also leaves mHigh at 0 or more for clipSteps.
    if (mHigh < 0) return;
    // The state at step 0: no minor steps yet, and a remainder of major, which is half of the
    // divisor 2 * major and makes the walk round to the nearest pixel. A line wholly inside the
    // box uses it unchanged.
    int64_t m = 0, rest = major;
    if (first != 0 || last != major || mLow > 0 || mHigh < minor) {
        // Not wholly inside. Distances under 2^29 keep every product in 64 bits.
        const int64_t SMALL = int64_t{1} << 29;
        // Below 2^29 the largest product, 2 * major * (mHigh + 1), stays under 2^60. Longer
        // distances go through the same formulas in 128 bits.
        bool small = major < SMALL && mLow > -SMALL && mHigh < SMALL;
        if (!(small ? clipSteps<int64_t>(major, minor, mLow, mHigh, first, last, m, rest)
                    : clipSteps<Wide>(major, minor, mLow, mHigh, first, last, m, rest)))
            return;
    }

    // Walk from the first step inside to the last, straight in the framebuffer.
    int64_t a = a1 + sa * first, b = b1 + sb * m;
    // The walk stays inside the box and within the ends' box.
    markWritten(std::max<int64_t>(std::min(x1, x2), box.left), std::max<int64_t>(std::min(y1, y2), box.top),
                std::min<int64_t>(std::max(x1, x2), box.right), std::min<int64_t>(std::max(y1, y2), box.bottom));
    // For a line that is mainly vertical a is the row and b the column, so the two swap places
    // here, and the pointer steps below swap along with them.
    uint8_t* at = frame + (xMajor ? b : a) * SCREEN_WIDTH + (xMajor ? a : b);
    uint8_t value = static_cast<uint8_t>(colour);
    ptrdiff_t majorStep = xMajor ? sa : sa * SCREEN_WIDTH;
    ptrdiff_t minorStep = xMajor ? sb * SCREEN_WIDTH : sb;
    int64_t twoMinor = 2 * minor, twoMajor = 2 * major;
    // The branch laid out for the side most steps take.
    if (twoMinor < major) {
        // Here the minor axis moves on fewer than half of the steps, in the other loop on about
        // half or more. The two loops must stay identical apart from the branch hint, or lines
        // would change shape with their slope.
        for (int64_t i = first; i <= last; ++i, at += majorStep) {
            *at = value;
            // rest is below twoMajor before each addition and twoMinor is at most twoMajor, so one
            // subtraction is always enough. For major 10 and minor 4 it runs 10, 18, then 26,
            // which becomes 6 with a minor step.
            rest += twoMinor;
            if (__builtin_expect(rest >= twoMajor, 0)) {
                rest -= twoMajor;
                at += minorStep;
            }
        }
    } else {
        for (int64_t i = first; i <= last; ++i, at += majorStep) {
            *at = value;
            rest += twoMinor;
            if (__builtin_expect(rest >= twoMajor, 1)) {
                rest -= twoMajor;
                at += minorStep;
            }
        }
    }
}

// Turns viewport coordinates into screen coordinates. Each is widened before the offset is added,
// because the int sum could overflow.
void viewLine(int x1, int y1, int x2, int y2) {
    screenLine(int64_t{x1} + gr.view.left, int64_t{y1} + gr.view.top, int64_t{x2} + gr.view.left,
               int64_t{y2} + gr.view.top, gr.colour);
}

double gothicScale() {
    return gr.size / GOTHIC_UNITS_PER_SIZE;
}

// Draws the stroke font with left and top as the corner of the text, top being the height of the
// capitals. The strokes go through screenLine and plot, so clipping is done there for each stroke.
void drawGothic(int left, int top, const char* text) {
    double scale = gothicScale();
    int units = 0;
    for (const char* p = text; *p; ++p) {
        const HersheyGlyph* g = hersheyGlyph(gr.gothic, static_cast<unsigned char>(*p));
        // A character without a glyph is passed over and takes up no width.
        if (!g) continue;
        bool down = false;
        int lastX = 0, lastY = 0;
        for (size_t i = 0; i + 1 < g->points.size(); i += 2) {
            // The points are x, y pairs, and PEN_UP in the x place ends a stroke. The first point
            // after it is only plotted, so a stroke of a single point still shows as a dot.
            if (g->points[i] == PEN_UP) {
                down = false;
                continue;
            }
            // units is the unscaled width of the glyphs so far. Scaling the sum and rounding it
            // once per point keeps rounding errors from adding up along the text.
            int x = left + static_cast<int>(std::lround((units + g->points[i] - g->left) * scale));
            int y = top + static_cast<int>(std::lround((g->points[i + 1] - GOTHIC_CAP_TOP) * scale));
            if (down)
                screenLine(lastX, lastY, x, y, gr.colour);
            else
                plot(x, y, gr.colour);
            lastX = x;
            lastY = y;
            down = true;
        }
        units += g->right - g->left;
    }
}

// Each glyph's rows as byte masks (byte k is 0xFF where bit 7 - k is set,
// so 8 pixels are drawn with one load and store), and its lit rows (bit r
// for row r).
struct GlyphMasks {
    uint64_t rows[256][8];
    uint8_t litRows[256];
    GlyphMasks() {
        for (int c = 0; c < 256; ++c) {
            litRows[c] = 0;
            for (int row = 0; row < 8; ++row) {
                uint8_t bits = FONT_8X8[c][row], bytes[8];
                // A row of 0xC0 becomes FF FF 00 00 00 00 00 00 in memory. Copying the bytes,
                // rather than shifting them into an integer, keeps the leftmost pixel at the
                // lowest address on either byte order, which is how the framebuffer is read back.
                for (int k = 0; k < 8; ++k) bytes[k] = (bits & (0x80 >> k)) ? 0xFF : 0;
                std::memcpy(&rows[c][row], bytes, 8);
                if (bits) litRows[c] = static_cast<uint8_t>(litRows[c] | (1 << row));
            }
        }
    }
};
const GlyphMasks GLYPH_MASKS;

// 8x8 text at a screen corner, clipped once: only the rows and characters
// inside the box are visited; cells wholly inside are drawn a row at a time.
void drawBitmapText(int64_t left, int64_t top, const char* text) {
    ClipBox box = clipBox();
    int size = gr.size;
    int64_t cell = 8 * size;
    int64_t count = static_cast<int64_t>(std::strlen(text));
    if (top > box.bottom || top + cell - 1 < box.top) return;
    // Characters whose cells reach into the box.
    int64_t firstChar = left + cell - 1 < box.left ? (box.left - left) / cell : 0;
    int64_t lastChar = left > box.right ? -1 : (box.right - left) / cell;
    if (lastChar > count - 1) lastChar = count - 1;
    uint8_t colour = static_cast<uint8_t>(gr.colour);
    if (firstChar > lastChar) return;
    // Marks the whole visible cells although only lit pixels are stored. The text has no
    // background of its own, and what lies between the strokes stays as it was.
    markWritten(std::max<int64_t>(left + cell * firstChar, box.left), std::max<int64_t>(top, box.top),
                std::min<int64_t>(left + cell * (lastChar + 1) - 1, box.right),
                std::min<int64_t>(top + cell - 1, box.bottom));
    if (size == 1) {
        // Rows of the glyph, not of the screen: text at top -3 with the box starting at 0 begins
        // at glyph row 3.
        int firstRow = top < box.top ? static_cast<int>(box.top - top) : 0;
        int lastRow = top + 7 > box.bottom ? static_cast<int>(box.bottom - top) : 7;
        // Repeats the colour in all eight bytes, so colour 15 gives 0x0F0F0F0F0F0F0F0F, ready to
        // be masked by a glyph row.
        uint64_t ink = 0x0101010101010101ull * colour;
        // Cells across the box's edge (at most the first and the last) are
        // drawn a pixel at a time, only their columns inside.
        int64_t wholeFirst = firstChar, wholeLast = lastChar;
        auto partialCell = [&](int64_t i) {
            const uint8_t* rows = FONT_8X8[static_cast<unsigned char>(text[i])];
            int64_t cellX = left + 8 * i;
            int fromCol = cellX < box.left ? static_cast<int>(box.left - cellX) : 0;
            int toCol = cellX + 7 > box.right ? static_cast<int>(box.right - cellX) : 7;
            int64_t rowStart = (top + firstRow) * SCREEN_WIDTH;
            for (int row = firstRow; row <= lastRow; ++row, rowStart += SCREEN_WIDTH)
                for (int col = fromCol; col <= toCol; ++col)
                    if (rows[row] & (0x80 >> col)) frame[rowStart + cellX + col] = colour;
        };
        // A cell cut off on the left is drawn and taken out of the whole range before the right
        // edge is looked at. A single cell cut off on both sides is therefore drawn once, since
        // the range is empty by then.
        if (firstChar <= lastChar && left + 8 * firstChar < box.left) partialCell(wholeFirst++);
        if (wholeFirst <= wholeLast && left + 8 * wholeLast + 7 > box.right) partialCell(wholeLast--);
        // The whole cells (a screen's width at most): their glyph rows laid
        // out row by row, then each row of pixels drawn along the line, 8
        // pixels a cell; rows no glyph lights are passed over.
        if (wholeFirst > wholeLast) return;
        int cells = static_cast<int>(wholeLast - wholeFirst + 1);
        // Cells that lie wholly inside a box no wider than the screen number at most SCREEN_WIDTH
        // / 8, so k stays within the array however long the text is.
        uint64_t masks[8][SCREEN_WIDTH / 8];
        unsigned litRows = 0;
        for (int k = 0; k < cells; ++k) {
            unsigned char c = static_cast<unsigned char>(text[wholeFirst + k]);
            litRows |= GLYPH_MASKS.litRows[c];
            for (int row = 0; row < 8; ++row) masks[row][k] = GLYPH_MASKS.rows[c][row];
        }
        for (int row = firstRow; row <= lastRow; ++row) {
            if (!(litRows & (1u << row))) continue;
            uint8_t* at = frame + (top + row) * SCREEN_WIDTH + left + 8 * wholeFirst;
            const uint64_t* mask = masks[row];
            for (int k = 0; k < cells; ++k, at += 8) {
                uint64_t pixels;
                // The cell can start at any pixel, so the address may not be aligned for a 64-bit
                // access; memcpy allows that.
                std::memcpy(&pixels, at, 8);
                // Where the mask is 0xFF the byte takes the colour, elsewhere it keeps the old
                // pixel.
                pixels = (pixels & ~mask[k]) | (ink & mask[k]);
                std::memcpy(at, &pixels, 8);
            }
        }
        return;
    }
    // Larger sizes: each run of lit pixels in a glyph row is one box.
    for (int64_t i = firstChar; i <= lastChar; ++i) {
        const uint8_t* rows = FONT_8X8[static_cast<unsigned char>(text[i])];
        int64_t cellX = left + cell * i;
        for (int row = 0; row < 8; ++row) {
            uint8_t bits = rows[row];
            int64_t y = top + int64_t{row} * size;
            for (int col = 0; col < 8;) {
                if (!(bits & (0x80 >> col))) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end + 1 < 8 && (bits & (0x80 >> (end + 1)))) ++end;
                // For a row of 0x3C at size 3 the run is columns 2 to 5, which fills x from cellX
                // + 6 to cellX + 17, three rows high. fillScreenBox clips it, so cells across an
                // edge need no special case here.
                fillScreenBox(box, cellX + int64_t{col} * size, y, cellX + int64_t{end + 1} * size - 1, y + size - 1,
                              colour);
                col = end + 1;
            }
        }
    }
}

// Takes the viewport from maxX and maxY, so the adapter must have been chosen before. Any loaded
// gothic glyphs stay, as do open and result.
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

void setGraphicsOutput(const GraphicsOutput& where) {
    output = where;
}

// The adapter comes from FLETCHWISE_ADAPTER in any case, and a missing or unknown name means VGA.
// driver and mode are only written to, so the values the caller passes in have no effect; either
// may be null.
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
    // Without an output, or when it fails to open, the failure is reported both through driver and
    // through graphresult. mode and the pixels are left alone.
    if (!output.open || !output.open()) {
        gr.open = false;
        gr.result = GR_NOT_DETECTED;
        if (driver) *driver = GR_NOT_DETECTED;
        return;
    }
    if (driver) *driver = gr.driver;
    if (mode) *mode = gr.mode;
    gr.open = true;
    gr.result = GR_OK;
    // The state and the pixels are reset before cleared is called, so the output finds the new
    // blank screen if it looks.
    resetState();
    std::memset(frame, 0, sizeof frame);
    markScreenWritten();
    if (output.cleared) output.cleared();
}

// Reading the result also clears it, so a second call returns GR_OK. Callers that need the code
// twice must keep it.
int graphresult() {
    int result = gr.result;
    gr.result = GR_OK;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case GR_OK:
            return "No error";
        case GR_NO_INIT:
            return "Graphics not initialized";
        case GR_NOT_DETECTED:
            return "Graphics hardware not detected";
        case GR_FONT_NOT_FOUND:
            return "Font file not found";
        case GR_INVALID_FONT:
            return "Invalid font file";
        case GR_INVALID_FONT_NUM:
            return "Invalid font number";
        default:
            return "Graphics error";
    }
}

const char* getdrivername() {
    switch (gr.driver) {
        case GR_CGA:
            return "CGA";
        case GR_HERC:
            return "HERC";
        default:
            return "EGAVGA";
    }
}

int getmaxx() {
    // maxX was cut to the framebuffer's width for Hercules, so the adapter's own 719 is given here
    // instead.
    return gr.driver == GR_HERC ? 719 : gr.maxX;
}
int getmaxy() {
    return gr.maxY;
}

void closegraph() {
    if (!gr.open) return;
    // Cleared before the output closes, so graphicsOpen already answers false during that call,
    // and a second closegraph does nothing. The pixels stay in the framebuffer.
    gr.open = false;
    if (output.close) output.close();
}

void cleardevice() {
    // Clears the whole framebuffer to colour number 0, not just the viewport. The viewport itself
    // and the colours are kept.
    std::memset(frame, 0, sizeof frame);
    markScreenWritten();
    gr.penX = gr.penY = 0;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    // The corners are screen coordinates and inclusive. A viewport that is reversed or leaves the
    // adapter's limits is refused whole, and the one in force stays.
    if (left < 0 || top < 0 || right > gr.maxX || bottom > gr.maxY || left > right || top > bottom) {
        gr.result = GR_ERROR;
        return;
    }
    gr.view = ViewPort{left, top, right, bottom, clip};
    // The pen is relative to the viewport, so it goes back to the corner of the new one.
    gr.penX = gr.penY = 0;
}

void getviewsettings(ViewPort* view) {
    if (view) *view = gr.view;
}

void setcolor(int colour) {
    // Only the low four bits count, so 17 selects colour 1. This keeps each stored pixel a valid
    // palette index.
    gr.colour = colour & 15;
}
int getcolor() {
    return gr.colour;
}

void setbkcolor(int colour) {
    // Changes how colour number 0 is displayed, not the pixels. Nothing is added to the written
    // box, so a change of background does not show up in takeWrittenBox; setpalette is the same in
    // this.
    gr.palette[0] = static_cast<uint8_t>(colour & 15);
}

void setpalette(int entry, int colour) {
    // Out-of-range values are refused and reported here, while setcolor and setbkcolor mask them.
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
    // The corners may come in either order; fillScreenBox would take a reversed box for one that
    // is out of view. Both corners belong to the bar.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Only solid fills are used; the empty pattern fills with the background.
    int colour = gr.fillPattern == 0 ? 0 : gr.fillColour;
    fillScreenBox(clipBox(), int64_t{left} + gr.view.left, int64_t{top} + gr.view.top, int64_t{right} + gr.view.left,
                  int64_t{bottom} + gr.view.top, colour);
}

void setlinestyle(int style, unsigned, int thickness) {
    gr.lineStyle = style;
    gr.lineThickness = thickness;
}

void line(int x1, int y1, int x2, int y2) {
    viewLine(x1, y1, x2, y2);
}

void moveto(int x, int y) {
    gr.penX = x;
    gr.penY = y;
}

void lineto(int x, int y) {
    // The pen moves to the requested point even when the line was clipped, so the next lineto
    // starts from the true end and not from the edge.
    viewLine(gr.penX, gr.penY, x, y);
    gr.penX = x;
    gr.penY = y;
}

void rectangle(int left, int top, int right, int bottom) {
    // Each side goes through viewLine and is clipped by itself, so a rectangle partly out of view
    // shows only its visible sides. Nothing inside it is touched.
    viewLine(left, top, right, top);
    viewLine(right, top, right, bottom);
    viewLine(right, bottom, left, bottom);
    viewLine(left, bottom, left, top);
}

void putpixel(int x, int y, int colour) {
    plot(int64_t{x} + gr.view.left, int64_t{y} + gr.view.top, colour & 15);
}

int getpixel(int x, int y) {
    // Relative to the viewport like putpixel, but not limited by its clipping. Off the screen the
    // answer is 0, which cannot be told from a pixel of colour number 0.
    return screenPixel(x + gr.view.left, y + gr.view.top);
}

void settextjustify(int horizontal, int vertical) {
    // The range tests lean on the numeric order of the constants. Either value being wrong leaves
    // both settings as they were.
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT || vertical > TOP_TEXT) {
        gr.result = GR_ERROR;
        return;
    }
    gr.horizontal = horizontal;
    gr.vertical = vertical;
}

void gettextsettings(TextSettings* settings) {
    *settings = TextSettings{gr.font, gr.direction, gr.size, gr.horizontal, gr.vertical};
}

void settextstyle(int font, int direction, int size) {
    if (font < 0 || font > 10) {
        gr.result = GR_INVALID_FONT_NUM;
        return;
    }
    if (size < 1) size = 1;
    if (size > 10) size = 10;
    if (font == GOTHIC_FONT) {
        // Loaded into a local first, so a missing or damaged font file leaves the current font,
        // direction and size in use.
        HersheyFont loaded;
        HersheyLoad load = loadGothicFont(loaded);
        if (load != HERSHEY_LOADED) {
            gr.result = load == HERSHEY_NOT_FOUND ? GR_FONT_NOT_FOUND : GR_INVALID_FONT;
            return;
        }
        gr.gothic = std::move(loaded);
    } else if (font != DEFAULT_FONT) {
        // Only the bitmap and gothic fonts exist.
        gr.result = GR_FONT_NOT_FOUND;
        return;
    }
    // Reached only when the font is usable, so the three settings change together or not at all.
    // size is within 1 to 10 by now.
    gr.font = font;
    gr.direction = direction;
    gr.size = size;
}

int textheight(const char*) {
    // The height from capital top to baseline, whatever the text, so gothic strokes below the
    // baseline reach past it.
    if (gr.font == GOTHIC_FONT)
        return static_cast<int>(std::lround((GOTHIC_BASELINE - GOTHIC_CAP_TOP) * gothicScale()));
    return 8 * gr.size;
}

int textwidth(const char* text) {
    if (!text) return 0;
    if (gr.font == GOTHIC_FONT) return static_cast<int>(std::lround(hersheyUnitsWide(gr.gothic, text) * gothicScale()));
    // Each character has the same width here: three characters at size 2 are 8 * 2 * 3 = 48 pixels
    // wide.
    return 8 * gr.size * static_cast<int>(std::strlen(text));
}

void outtextxy(int x, int y, const char* text) {
    if (!text || !*text) return;
    // The point given is an anchor, turned into the top left corner by the justification: text 24
    // pixels wide centred on x = 100 starts at 88. The pen does not move.
    int w = textwidth(text), h = textheight(text);
    int64_t left = int64_t{x} + gr.view.left, top = int64_t{y} + gr.view.top;
    if (gr.horizontal == CENTER_TEXT)
        left -= w / 2;
    else if (gr.horizontal == RIGHT_TEXT)
        left -= w;
    if (gr.vertical == CENTER_TEXT)
        top -= h / 2;
    else if (gr.vertical == BOTTOM_TEXT)
        top -= h;
    if (gr.font == GOTHIC_FONT)
        drawGothic(static_cast<int>(left), static_cast<int>(top), text);
    else
        drawBitmapText(left, top, text);
}

int screenPixel(int x, int y) {
    // Takes screen coordinates and returns the stored colour number, before the palette. Anything
    // outside the framebuffer reads as 0.
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    return frame[y * SCREEN_WIDTH + x];
}

const uint8_t* screenRow(int y) {
    if (y < 0 || y >= SCREEN_HEIGHT) return nullptr;
    return frame + y * SCREEN_WIDTH;
}

int displayedColour(int colourNumber) {
    // The first of two steps to a colour on the display: the palette turns a pixel's number into a
    // VGA colour, which vgaRgb then turns into 0xRRGGBB.
    return gr.palette[colourNumber & 15];
}

uint32_t vgaRgb(int vgaColour) {
    return VGA_RGB[vgaColour & 15];
}

const uint8_t* bitmapGlyph(unsigned char c) {
    return FONT_8X8[c];
}

bool graphicsOpen() {
    return gr.open;
}

const uint8_t* graphicsFramebuffer() {
    return frame;
}

uint8_t* writableGraphicsFramebuffer() {
    // The mark is made when the pointer is handed out, not when pixels are stored. After
    // takeWrittenBox a caller must ask again before writing more, or its changes go unreported.
    markScreenWritten();
    return frame;
}

DrawingSettings drawingSettings() {
    // The values are given by position, so their order must match the fields of DrawingSettings.
    // The palette is an array and is copied separately below.
    DrawingSettings settings{
        gr.view,          gr.penX,       gr.penY,     gr.colour, gr.fillPattern, gr.fillColour, gr.lineStyle,
        gr.lineThickness, gr.horizontal, gr.vertical, gr.font,   gr.direction,   gr.size,       {}};
    std::memcpy(settings.palette, gr.palette, sizeof settings.palette);
    return settings;
}

void setDrawingSettings(const DrawingSettings& settings) {
    // Takes the values as they are, without the checks of the single setters. The gothic glyphs
    // are not part of the settings, so restoring GOTHIC_FONT draws with those settextstyle loaded
    // last. Pixels, adapter limits and result are not touched.
    gr.view = settings.view;
    gr.penX = settings.penX;
    gr.penY = settings.penY;
    gr.colour = settings.colour;
    gr.fillPattern = settings.fillPattern;
    gr.fillColour = settings.fillColour;
    gr.lineStyle = settings.lineStyle;
    gr.lineThickness = settings.lineThickness;
    gr.horizontal = settings.horizontal;
    gr.vertical = settings.vertical;
    gr.font = settings.font;
    gr.direction = settings.direction;
    gr.size = settings.size;
    std::memcpy(gr.palette, settings.palette, sizeof gr.palette);
}

void copyScreenOut(uint8_t* pixels) {
    // pixels must have room for the whole framebuffer, SCREEN_WIDTH * SCREEN_HEIGHT bytes of
    // colour numbers.
    std::memcpy(pixels, frame, sizeof frame);
}

void copyScreenIn(const uint8_t* pixels) {
    std::memcpy(frame, pixels, sizeof frame);
    markScreenWritten();
}

namespace {

// A box clipped to the screen; false when nothing of it is on it.
bool onScreen(int& left, int& top, int& right, int& bottom) {
    // Changes the caller's edges in place. It clips to the full framebuffer, not to the viewport
    // or the adapter's limits, because the box copies below work on raw screens.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > SCREEN_WIDTH - 1) right = SCREEN_WIDTH - 1;
    if (bottom > SCREEN_HEIGHT - 1) bottom = SCREEN_HEIGHT - 1;
    return left <= right && top <= bottom;
}

}  // namespace

void copyScreenBoxIn(const uint8_t* pixels, int left, int top, int right, int bottom) {
    // Clipping comes first because markWritten and the copies rely on a box inside the screen.
    // pixels is a whole screen image, and the box is read from the same place in it as it is
    // written to.
    if (!onScreen(left, top, right, bottom)) return;
    markWritten(left, top, right, bottom);
    // Whole rows are one stretch of the framebuffer.
    if (left == 0 && right == SCREEN_WIDTH - 1) {
        std::memcpy(frame + top * SCREEN_WIDTH, pixels + top * SCREEN_WIDTH,
                    static_cast<size_t>(bottom - top + 1) * SCREEN_WIDTH);
        return;
    }
    for (int y = top; y <= bottom; ++y)
        std::memcpy(frame + y * SCREEN_WIDTH + left, pixels + y * SCREEN_WIDTH + left,
                    static_cast<size_t>(right - left + 1));
}

void overlayScreenBox(const uint8_t* pixels, int left, int top, int right, int bottom, uint8_t skip) {
    if (!onScreen(left, top, right, bottom)) return;
    markWritten(left, top, right, bottom);
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* from = pixels + y * SCREEN_WIDTH;
        uint8_t* to = frame + y * SCREEN_WIDTH;
        // Pixels equal to skip are see-through and leave the framebuffer as it was. The box has
        // been marked in full even so.
        for (int x = left; x <= right; ++x) to[x] = from[x] != skip ? from[x] : to[x];
    }
}

ScreenBox takeWrittenBox() {
    // Hands over the box and empties it, so each change is reported once and only one consumer can
    // rely on it. If nothing was written, left is 640 and right is -1; callers must check for left
    // > right before using it.
    ScreenBox box{written.left, written.top, written.right, written.bottom};
    written = ClipBox{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1};
    return box;
}
