// Placeholder until screenshots land.
#include "platform/screenshot.h"
bool writeScreenshot(const char*) { return false; }
