// The command line's library tasks, each reading and writing whole
// buffers: the library file is read as the program reads it and appended to
// through the library's own append.
#include "app/library_tasks.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_report.h"
#include "library/exchange.h"
#include "library/library_file.h"
#include "platform/base/files.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_change.h"
#include "platform/print/printer.h"

namespace {

// The library's text as the program reads it (text mode); false, said,
// when there is none to read.
bool readLibrary(const char* name, std::string& text, bool missingIsEmpty) {
    text.clear();
    if (printerPortOfName(name) >= 0) {
        sayCommandError(quotedName(name) + " is a printer port, not a library");
        return false;
    }
    // As every open of the library: a copy a stopped change left beside it goes.
    dosRemoveStaleCopies(name);
    if (!pathExists(dosResolveName(name))) {
        if (missingIsEmpty) return true;
        sayCommandError("there is no library " + quotedName(name) + " (no such file)");
        return false;
    }
    if (!dosReadFile(name, true, text)) {
        sayCommandError("the library " + quotedName(name) + " cannot be read (a folder, or not readable)");
        return false;
    }
    return true;
}

}  // namespace

int exportLibraryTask(const std::string& format, const char* library) {
    if (format != "csv" && format != "json")
        return badCommandLine("--export takes csv or json, not " + quotedName(format.c_str()));
    std::string text;
    if (!readLibrary(library, text, false)) return COMMAND_NOT_ALL;
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> problems;
    readExchangeRecords(text, records, problems);
    for (const ExchangeProblem& problem : problems)
        sayCommandError(std::string(library) + ": " + problem.what + "; not exported");
    std::string out;
    if (format == "csv") {
        out = csvHeaderRow();
        for (const ExchangeRecord& record : records) out += csvRow(record);
    } else {
        out = libraryJson(records, FLETCHWISE_VERSION);
    }
    if (!writeOut(out)) return COMMAND_NOT_ALL;
    return problems.empty() ? COMMAND_DONE : COMMAND_NOT_ALL;
}

namespace {

// The library's lines, as the program counts them, are not whole records,
// or a byte 0 or 255 hides its end: records appended would not line up.
bool endsInWholeRecords(const std::string& text) {
    if (text.find('\0') != std::string::npos || text.find('\xFF') != std::string::npos) return false;
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines % LIBRARY_RECORD_LINES == 0;
}

}  // namespace

int importCsvTask(const std::string& format, const char* file, const char* library) {
    if (format != "csv") return badCommandLine("--import takes csv, not " + quotedName(format.c_str()));
    std::string csv;
    if (!readWholeFile(file, csv)) {
        sayCommandError(pathExists(file) ? quotedName(file) + " cannot be read"
                                         : "there is no file " + quotedName(file));
        return COMMAND_NOT_ALL;
    }
    std::string existing;
    if (!readLibrary(library, existing, true)) return COMMAND_NOT_ALL;
    if (!endsInWholeRecords(existing)) {
        sayCommandError(
            "the library " + quotedName(library) +
            " ends in a record cut short (or holds a byte 0 or 255): records appended to it would not line up; "
            "nothing was stored");
        return COMMAND_NOT_ALL;
    }
    std::string records;
    int64_t rows = 0;
    std::vector<ExchangeProblem> problems;
    if (!libraryTextOfCsv(csv, records, rows, problems)) {
        sayCommandError(std::string(file) + ": " + problems.front().what + "; nothing was stored");
        return COMMAND_NOT_ALL;
    }
    for (const ExchangeProblem& problem : problems)
        sayCommandError(std::string(file) + ": " + problem.what + "; not stored");
    int64_t stored = rows - static_cast<int64_t>(problems.size());
    if (!records.empty()) {
        LibraryResult result = appendLibraryText(library, records);
        if (result != LIBRARY_DONE) {
            sayCommandError(result == LIBRARY_BUSY
                                ? "another program held the library " + quotedName(library) +
                                      " too long; nothing was stored"
                                : "the library " + quotedName(library) + " cannot be written; nothing was stored");
            return COMMAND_NOT_ALL;
        }
    }
    std::printf("%lld of %lld rows stored in %s\n", static_cast<long long>(stored), static_cast<long long>(rows),
                library);
    std::fflush(stdout);
    return problems.empty() ? COMMAND_DONE : COMMAND_NOT_ALL;
}
