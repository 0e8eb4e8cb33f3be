// The main screen.
#pragma once

// One row of the field list.
struct MainField {
    const char* label;   // "Front of Center percent", ...
    const char* format;  // figure format, "%.1f%", "%.3f", "%.2f g"
    int y;               // centre line of figure and label
};
// Fields 1..6 at index 0..5.
extern const MainField MAIN_FIELDS[6];
// The ArrowSetup member of field n (1..6).
float& mainFieldValue(int n);

// Draws the whole main screen; sets currentField to 1 and runs computeBalance.
void drawMainScreen();
// The menu bar in screen coordinates: fills (left, 468)-(right, 478) light
// grey and writes the menu texts at (320, 474); the drawing area afterwards.
void drawMenuBar(int left, int right);
// Paints the label area of field n (red when marked, blue otherwise) and
// writes its label in light cyan.
void drawFieldLabel(int n, bool marked);
