// A sight tape printed at its true size, to be cut out and stuck on the
// sight: a strip with a line at each mark's place, so that two printed lines
// lie (mark difference) / (marks per inch) inches apart, each labelled with
// its distance, and a one-inch line beside it to check the printer by. On
// a port that takes jobs it goes as one grey PNG that states its
// resolution and is printed at that size; on a display's print dialog as
// the same picture at its size; to a file, device or command in the
// printer's own language (PCL raster at TAPE_DPI, IBM bit images at 120 by
// 72 dots an inch).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print/screen_print.h"

enum TapeTickKind : uint8_t {
    TAPE_TICK_MARK,          // a mark between the marks shot in
    TAPE_TICK_EXTRAPOLATED,  // outside them: dashed
    TAPE_TICK_SHOT_IN,       // a mark shot in: across the strip, thicker
};
struct TapeTick {
    double at;  // in, down the strip from its scale's top
    TapeTickKind kind;
    std::string label;  // the distance, a few characters
};
struct TapePicture {
    double length = 0.0;  // in: every tick lies from 0 to length
    std::vector<TapeTick> ticks;
    std::string heading;             // over the strip, the unit
    std::vector<std::string> notes;  // under it
};

// The resolutions it is drawn in: the PNG's and PCL's, and the IBM
// graphics printer's (dual density across, 8 pins at 1/72 in down).
inline constexpr int TAPE_DPI = 300;
inline constexpr int TAPE_IBM_DPI_ACROSS = 120;
inline constexpr int TAPE_IBM_DPI_DOWN = 72;
// The longest strip that fits on a page with its margins, in.
inline constexpr double TAPE_LONGEST_IN = 9.0;

// The picture in grey dots, row after row: 0 ink, 255 paper.
struct TapeRaster {
    int width = 0;
    int height = 0;
    int dpiAcross = 0;
    int dpiDown = 0;
    std::vector<uint8_t> grey;
};
// Empty (width 0) for a picture longer than TAPE_LONGEST_IN or with a tick
// off the strip.
TapeRaster renderTapePicture(const TapePicture& picture, int dpiAcross, int dpiDown);
// The row on which the middle of a tick at `at` inches lies.
int tapeTickRow(double at, int dpiDown);

// The raster in a printer's language, a page of its own.
std::string tapePcl(const TapeRaster& raster);
std::string tapeIbm(const TapeRaster& raster);

// True where port 0..3 takes the picture as it is (a print queue, the
// display's print dialog), so no printer language is needed.
bool tapePortTakesPictures(int port);
// Prints the picture on port 0..3: as a job where the port takes jobs, on
// the display's print dialog where it has one, else in the language. False
// when it did not get through (printerProblem says more) or the picture
// cannot be drawn.
bool printTapePicture(int port, const TapePicture& picture, PrinterLanguage language, const std::string& title);
