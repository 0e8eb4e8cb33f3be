// FLETCHWISE PLUS: the program entry. The command line's tasks end here
// with their status; the program ends with status 1, or 2 for an ended key
// script or a bad setting.
#include "app/command_line.h"
#include "app/commands.h"
#include "platform/base/program_end.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    int status = runCommandLine(argc, argv);
    if (status >= 0) return status;
    try {
        runProgram();
    } catch (const ProgramEnd& end) {
        return finishProgram(end.status);
    }
}
