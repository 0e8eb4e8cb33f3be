// The command line's messages and output.
#include "app/command_report.h"

#include <cstdio>

void sayCommandError(const std::string& text) {
    // Flushed first so that earlier output comes before the message where both streams share a
    // terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "fletchwise: %s\n", text.c_str());
}

int badCommandLine(const std::string& text) {
    sayCommandError(text);
    std::fputs("Try 'fletchwise --help' for more.\n", stderr);
    return COMMAND_BAD_LINE;
}

bool writeOut(const std::string& text) {
    // fwrite may only fill the buffer, so a failed write can first show at the flush; both have to
    // succeed.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
    sayCommandError("standard output could not be written");
    return false;
}

std::string quotedName(const char* name) {
    return std::string("\"") + name + "\"";
}
