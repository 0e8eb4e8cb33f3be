// The desktop program's print queue: CUPS.
#include "platform/print/print_queue.h"

const PrintQueue* const SYSTEM_PRINT_QUEUE = &CUPS_PRINT_QUEUE;
