// Placeholder until the printer ports land.
#include "platform/printer.h"
uint8_t biosPrinterStatus(int) { return 0x08; }
void biosPrintScreen() {}
