// The command line's tasks, each reading and writing whole buffers: the
// library file is read as the program reads it and appended to through the
// library's own append.
#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/session.h"
#include "library/exchange.h"
#include "library/library_file.h"
#include "platform/base/files.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_change.h"
#include "platform/print/printer.h"
#include "state/state.h"

// Turns the argument list into a single task and its exit status, or into a value telling the
// caller to start the program. An export goes from the library's text to records to one output
// string, written at the end. An import goes from CSV to library text, which is appended only
// after the CSV and the existing library have both passed their checks. A link instead fills the
// shared set-up and lets the program start. Messages about failures go to standard error, so
// standard output carries only the data or text asked for.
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

constexpr int DONE = 0;
constexpr int NOT_ALL = 1;
constexpr int BAD_COMMAND_LINE = 2;
// Negative, so that it cannot be confused with the exit statuses 0 to 2.
constexpr int RUN_PROGRAM = -1;

void sayError(const std::string& text) {
    // Standard output is buffered and standard error normally is not: without the flush, a message
    // could appear ahead of output printed before it.
    std::fflush(stdout);
    std::fprintf(stderr, "fletchwise: %s\n", text.c_str());
}

// Hands back the status, so a caller can report and return in one statement.
int badCommandLine(const std::string& text) {
    sayError(text);
    std::fputs("Try 'fletchwise --help' for more.\n", stderr);
    return BAD_COMMAND_LINE;
}

// False, said on standard error, when standard output did not take it all.
bool writeOut(const std::string& text) {
    // The flush belongs to the test: fwrite may only have filled the buffer, and a full disk can
    // first show when the buffer is written out.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
    sayError("standard output could not be written");
    return false;
}

std::string shown(const char* name) {
    return std::string("\"") + name + "\"";
}

// The library's text as the program reads it (text mode); false, said,
// when there is none to read.
bool readLibrary(const char* name, std::string& text, bool missingIsEmpty) {
    // Cleared first, so a missing library that counts as empty leaves no earlier text behind.
    text.clear();
    if (printerPortOfName(name) >= 0) {
        sayError(shown(name) + " is a printer port, not a library");
        return false;
    }
    // As every open of the library: a copy a stopped change left beside it goes.
    dosRemoveStaleCopies(name);
    // Tested apart from the read below, so that a missing file and an unreadable one get different
    // messages, and so that only the missing one can pass as empty.
    if (!pathExists(dosResolveName(name))) {
        if (missingIsEmpty) return true;
        sayError("there is no library " + shown(name) + " (no such file)");
        return false;
    }
    if (!dosReadFile(name, true, text)) {
        sayError("the library " + shown(name) + " cannot be read (a folder, or not readable)");
        return false;
    }
    return true;
}

// A problem does not stop the export: the records that were read are still written, and the status
// alone tells a script that some were left out.
int exportLibrary(const std::string& format, const char* library) {
    if (format != "csv" && format != "json")
        return badCommandLine("--export takes csv or json, not " + shown(format.c_str()));
    std::string text;
    if (!readLibrary(library, text, false)) return NOT_ALL;
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> problems;
    readExchangeRecords(text, records, problems);
    for (const ExchangeProblem& problem : problems)
        sayError(std::string(library) + ": " + problem.what + "; not exported");
    std::string out;
    if (format == "csv") {
        out = csvHeaderRow();
        for (const ExchangeRecord& record : records) out += csvRow(record);
    } else {
        out = libraryJson(records, FLETCHWISE_VERSION);
    }
    // A failed write gives status 1 even when no record had a problem.
    if (!writeOut(out)) return NOT_ALL;
    return problems.empty() ? DONE : NOT_ALL;
}

// The library's lines, as the program counts them, are not whole records,
// or a byte 0 or 255 hides its end: records appended would not line up.
bool endsInWholeRecords(const std::string& text) {
    if (text.find('\0') != std::string::npos || text.find('\xFF') != std::string::npos) return false;
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // A last line without its newline still counts: "a\nb" holds one newline but two lines. An
    // empty text has none, so it passes as zero records.
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines % LIBRARY_RECORD_LINES == 0;
}

// Every check comes before the append, so each early return leaves the library's records as they
// were.
int importCsv(const std::string& format, const char* file, const char* library) {
    if (format != "csv") return badCommandLine("--import takes csv, not " + shown(format.c_str()));
    std::string csv;
    if (!readWholeFile(file, csv)) {
        // The path is looked up only after the read has failed, to choose the message.
        sayError(pathExists(file) ? shown(file) + " cannot be read" : "there is no file " + shown(file));
        return NOT_ALL;
    }
    std::string existing;
    // A missing library is accepted here as empty text, which then passes the whole-records test.
    if (!readLibrary(library, existing, true)) return NOT_ALL;
    if (!endsInWholeRecords(existing)) {
        sayError("the library " + shown(library) +
                 " ends in a record cut short (or holds a byte 0 or 255): records appended to it would not line up; "
                 "nothing was stored");
        return NOT_ALL;
    }
    std::string records;
    int64_t rows = 0;
    std::vector<ExchangeProblem> problems;
    if (!libraryTextOfCsv(csv, records, rows, problems)) {
        // Relies on a refused CSV leaving at least one problem in the list; front() on an empty
        // vector is undefined.
        sayError(std::string(file) + ": " + problems.front().what + "; nothing was stored");
        return NOT_ALL;
    }
    for (const ExchangeProblem& problem : problems) sayError(std::string(file) + ": " + problem.what + "; not stored");
    // The row count includes the bad rows, each with one problem: 10 rows with 2 problems store 8.
    int64_t stored = rows - static_cast<int64_t>(problems.size());
    // When every row is bad there is nothing to append, so the library is not opened for writing;
    // the summary then reads "0 of 3 rows", with status 1.
    if (!records.empty()) {
        LibraryResult result = appendLibraryText(library, records);
        if (result != LIBRARY_DONE) {
            sayError(result == LIBRARY_BUSY
                         ? "another program held the library " + shown(library) + " too long; nothing was stored"
                         : "the library " + shown(library) + " cannot be written; nothing was stored");
            return NOT_ALL;
        }
    }
    // The casts match %lld, as int64_t is plain long on some platforms.
    std::printf("%lld of %lld rows stored in %s\n", static_cast<long long>(stored), static_cast<long long>(rows),
                library);
    std::fflush(stdout);
    return problems.empty() ? DONE : NOT_ALL;
}

int openLink(const char* link) {
    SharedSetup setup;
    std::string error;
    if (!readSetupLink(link, setup, error)) {
        sayError(error);
        return BAD_COMMAND_LINE;
    }
    // Reached only once the whole link has been read, so a bad link never replaces the current
    // set-up.
    useSharedSetup(setup);
    return RUN_PROGRAM;
}

}  // namespace

// Returns an exit status, or RUN_PROGRAM when the caller should go on to start the program. An
// argc of 0 gives an empty list, the same as no arguments.
int runCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + 1, argv + (argc > 0 ? argc : 1));
    if (args.empty()) return RUN_PROGRAM;
    const std::string& first = args[0];
    // The pointers borrow from args, which must stay unchanged while a task uses them.
    auto argument = [&args](size_t i) { return i < args.size() ? args[i].c_str() : nullptr; };
    if (first == "--help" || first == "-h") {
        if (args.size() > 1) return badCommandLine(first + " takes no arguments");
        return writeOut(USAGE_TEXT) ? DONE : NOT_ALL;
    }
    if (first == "--version") {
        if (args.size() > 1) return badCommandLine(first + " takes no arguments");
        return writeOut(std::string("FLETCHWISE PLUS ") + FLETCHWISE_VERSION + "\n") ? DONE : NOT_ALL;
    }
    if (first == "--export") {
        // The size includes the option itself: "--export csv" is 2, and naming a library makes it
        // 3.
        if (args.size() < 2 || args.size() > 3) return badCommandLine("--export takes a format and at most a library");
        return exportLibrary(args[1], args.size() > 2 ? argument(2) : LIBRARY_FILE_NAME);
    }
    if (first == "--import") {
        if (args.size() < 3 || args.size() > 4)
            return badCommandLine("--import takes a format, a file and at most a library");
        return importCsv(args[1], argument(2), args.size() > 3 ? argument(3) : LIBRARY_FILE_NAME);
    }
    // Comes after the known options, so whatever else starts with a dash is refused rather than
    // read as a link. An empty argument goes on to the link reader.
    if (!first.empty() && first[0] == '-') return badCommandLine("unknown option " + shown(first.c_str()));
    if (args.size() > 1) return badCommandLine("one link at most, not " + std::to_string(args.size()) + " arguments");
    return openLink(first.c_str());
}
