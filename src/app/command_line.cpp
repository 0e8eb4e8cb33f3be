// The command line: its options, and a link to start with.
#include "app/command_line.h"

#include <string>
#include <vector>

#include "app/command_report.h"
#include "app/library_tasks.h"
#include "app/session.h"
#include "library/exchange.h"
#include "library/library_file.h"

const char* const USAGE_TEXT =
    "Usage: fletchwise [LINK]\n"
    "       fletchwise --export csv|json [LIBRARY]\n"
    "       fletchwise --import csv FILE [LIBRARY]\n"
    "       fletchwise --help | --version\n"
    "\n"
    "FLETCHWISE PLUS, a calculator for archers who build and tune arrows. It runs\n"
    "full screen in its window and keeps its files in the current directory.\n"
    "\n"
    "  LINK             a set-up shared as a link (https://...#fw1~...) or the\n"
    "                   part after its #: the program starts with that set-up on\n"
    "                   the main screen, not in the library until File's Save\n"
    "  --export csv     writes every record of the library to standard output:\n"
    "  --export json    CSV (a header row, then a row a record with its values\n"
    "                   and figures) or JSON (the same with units); a damaged\n"
    "                   record is named on standard error, the others written\n"
    "  --import csv FILE\n"
    "                   appends the rows of such a CSV to the library, each row\n"
    "                   checked: a bad row is named on standard error and none\n"
    "                   of it stored, the good rows are stored\n"
    "  LIBRARY          the library file (default SAVEFWS.DTA in the current\n"
    "                   directory; an import creates it when missing)\n"
    "  --help           prints this text\n"
    "  --version        prints the version\n"
    "\n"
    "Exit status: 0 when an export or import took every record, 1 when one was\n"
    "left out or the library could not be read or written, 2 for a bad command\n"
    "line or link. The program itself ends with 1.\n";

namespace {

constexpr int RUN_PROGRAM = -1;

int openLink(const char* link) {
    SharedSetup setup;
    std::string error;
    if (!readSetupLink(link, setup, error)) {
        sayCommandError(error);
        return COMMAND_BAD_LINE;
    }
    useSharedSetup(setup);
    return RUN_PROGRAM;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + 1, argv + (argc > 0 ? argc : 1));
    if (args.empty()) return RUN_PROGRAM;
    const std::string& first = args[0];
    auto argument = [&args](size_t i) { return i < args.size() ? args[i].c_str() : nullptr; };
    if (first == "--help" || first == "-h") {
        if (args.size() > 1) return badCommandLine(first + " takes no arguments");
        return writeOut(USAGE_TEXT) ? COMMAND_DONE : COMMAND_NOT_ALL;
    }
    if (first == "--version") {
        if (args.size() > 1) return badCommandLine(first + " takes no arguments");
        return writeOut(std::string("FLETCHWISE PLUS ") + FLETCHWISE_VERSION + "\n") ? COMMAND_DONE : COMMAND_NOT_ALL;
    }
    if (first == "--export") {
        if (args.size() < 2 || args.size() > 3) return badCommandLine("--export takes a format and at most a library");
        return exportLibraryTask(args[1], args.size() > 2 ? argument(2) : LIBRARY_FILE_NAME);
    }
    if (first == "--import") {
        if (args.size() < 3 || args.size() > 4)
            return badCommandLine("--import takes a format, a file and at most a library");
        return importCsvTask(args[1], argument(2), args.size() > 3 ? argument(3) : LIBRARY_FILE_NAME);
    }
    if (!first.empty() && first[0] == '-') return badCommandLine("unknown option " + quotedName(first.c_str()));
    if (args.size() > 1) return badCommandLine("one link at most, not " + std::to_string(args.size()) + " arguments");
    return openLink(first.c_str());
}
