// The Make screen.
#pragma once

// One row of the Make screen's field list.
struct MakeFieldRow {
    const char* label;  // "weight of shaft per inch", ...
    int y;              // centre line of value and label
};
// Fields 1..15 at index 0..14.
extern const MakeFieldRow MAKE_FIELDS[15];

void runMakeScreen();
void drawMakeMenu();
