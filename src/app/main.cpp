// FLETCHWISE PLUS: the program entry. No arguments; ends with status 1, or 2
// for an ended key script or a bad setting.
#include "app/commands.h"
#include "platform/base/program_end.h"
#include "platform/platform.h"

int main() {
    try {
        runProgram();
    } catch (const ProgramEnd& end) {
        return finishProgram(end.status);
    }
}
