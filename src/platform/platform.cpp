// Placeholder until the platform start lands.
#include "platform/platform.h"
#include <cstdio>
#include <cstdlib>
void startPlatform() {}
void maskFloatingPointExceptions() {}
void exitProgram(int status) { std::fflush(stdout); std::exit(status); }
void ringBell() { std::putchar(7); }
