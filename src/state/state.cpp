// The program-wide records, each defined once with its default.
#include "state/state.h"

#include <cstdio>
#include <cstring>

#include "platform/base/program_end.h"

ArrowSetup arrowSetup;
MakeSetup makeSetup;
BalanceResults balanceResults;
MakeResults makeResults;
ProgramFlags programFlags;
TextCursor textCursor;
char entryText[ENTRY_TEXT_SIZE];
int16_t entryStatus;
char descriptionText[DESCRIPTION_SIZE];
char arrowDescription[DESCRIPTION_SIZE];
char graphicsCommandLine[COMMAND_LINE_SIZE];
char printerPortName[PORT_NAME_SIZE];
int64_t libraryRecordCount;
int64_t libraryRecordNumber;
int16_t detectedDriver;
int16_t detectedMode;
int16_t screenMaxX;
int16_t screenMaxY;

namespace {

[[noreturn]] void noSuchField(const char* record, int n) {
    std::fprintf(stderr, "internal error: %s has no field %d\n", record, n);
    endProgram(1);
}

}  // namespace

float& arrowField(ArrowSetup& setup, int n) {
    if (n < 1 || n > ARROW_FIELD_COUNT) noSuchField("the set-up", n);
    return setup.*ARROW_MEMBERS[n - 1];
}

float& makeField(MakeSetup& setup, int k) {
    if (k < 1 || k > MAKE_FIELD_COUNT) noSuchField("the Make set-up", k);
    return setup.*MAKE_MEMBERS[k - 1];
}

std::string setupTitle() {
    if (programFlags.hasDescription == 0) return "*** Untitled ***";
    return std::string(arrowDescription, strnlen(arrowDescription, DESCRIPTION_SIZE));
}
