/*
 * Throws the status as a ProgramEnd, which unwinds every caller.
 */
#include "platform/base/program_end.h"

void endProgram(int status) {
    throw ProgramEnd{status};
}
