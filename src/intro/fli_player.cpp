// Placeholder until the FLI player lands.
#include "intro/fli_player.h"
// Entry n belongs to result code -n: FLI_CANNOT_OPEN is -3 and matches "Can't find file".
const char* const FLI_ERROR_TEXTS[11] = {"Everything seems ok", "Unknown error", "Out of memory", "Can't find file", "Can't make file (disk write-protected?)", "Not correct type of file", "File internally damaged", "Wrong resolution, not 320x200", "File too short", "Unable to write all of file", "Error during seek"};
// The name is not looked at, so null gives the same result.
int playFliOnce(const char*) { return FLI_CANNOT_OPEN; }
const char* fliErrorText(int) { return FLI_ERROR_TEXTS[0]; }
