// Placeholder until Print lands.
#include "print/print_command.h"
void runPrintCommand() {}
void continueGraphicPrint() {}
