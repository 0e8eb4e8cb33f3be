// The command line's library tasks, --export and --import, where the
// program has a command line of its own. The page has none (its one
// argument is a link, the part of its address after the #): its build
// links library_tasks_none.cpp, and the page downloads and loads the
// library its own way.
#pragma once

#include <string>

// Every record of the library (LIBRARY_FILE_NAME unless given) to standard
// output as csv or json; a status of command_report.h.
int exportLibraryTask(const std::string& format, const char* library);
// The rows of a CSV file appended to the library, each row checked; a
// status of command_report.h.
int importCsvTask(const std::string& format, const char* file, const char* library);
