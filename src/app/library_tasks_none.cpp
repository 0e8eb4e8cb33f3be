// The page's build: no library tasks on a command line, which the page does
// not have (its one argument is a link).
#include "app/command_report.h"
#include "app/library_tasks.h"

int exportLibraryTask(const std::string&, const char*) {
    return badCommandLine("--export is not part of the page: use \"Download library\"");
}

int importCsvTask(const std::string&, const char*, const char*) {
    return badCommandLine("--import is not part of the page");
}
