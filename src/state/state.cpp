// The program-wide records, each defined once with its default.
#include "state/state.h"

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
int16_t libraryRecordCount;
int16_t libraryRecordNumber;
int16_t detectedDriver;
int16_t detectedMode;
int16_t screenMaxX;
int16_t screenMaxY;
