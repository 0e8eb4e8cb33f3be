// No print queue: the web page prints through the browser's print dialog,
// and the benchmarks under node print nowhere.
#include "platform/print/print_queue.h"

const PrintQueue* const SYSTEM_PRINT_QUEUE = nullptr;
