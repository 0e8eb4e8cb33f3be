// The system print queue: a job port over libcups.
//
// The server is the one libcups finds (CUPS_SERVER, ~/.cups/client.conf,
// the local socket). An empty destination is the user's default as
// cupsGetDest(NULL, NULL, ...) gives it (LPDEST, PRINTER, lpoptions, the
// server's default), none when that default does not exist. "QUEUE/INSTANCE"
// names an instance. Each call opens its own connection and gives up at
// PRINT_JOB_BOUND_MS.
#pragma once

#include "platform/print_job.h"

extern const JobPort CUPS_JOB_PORT;
