// Placeholder until the numeric entry lands.
#include "entry/number_entry.h"
void enterNumber() {}
float entryTextValue() { return 0.0f; }
