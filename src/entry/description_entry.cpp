// Placeholder until the description entry lands.
#include "entry/description_entry.h"
void enterDescription() {}
