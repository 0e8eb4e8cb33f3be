// Feeds arbitrary bytes to the exchange readers: as a link, as a CSV to
// import and as a library's text to export. Besides crashes and sanitizer
// reports, a finding is a round trip that does not come back: a link read
// is written and read to the same bits, and the rows an import takes are
// records the export reads whole and writes back to the same rows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/exchange.h"
#include "state/state.h"

namespace {

bool sameBits(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkLink(const std::string& text) {
    SharedSetup setup;
    std::string error;
    if (!readSetupLink(text, setup, error)) {
        if (error.empty()) std::abort();
        return;
    }
    SharedSetup back;
    if (!readSetupLink(setupLinkText(setup), back, error)) std::abort();
    if (back.description != setup.description) std::abort();
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n)
        if (!sameBits(arrowField(back.arrow, n), arrowField(setup.arrow, n))) std::abort();
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k)
        if (!sameBits(makeField(back.make, k), makeField(setup.make, k))) std::abort();
}

void checkImport(const std::string& csv) {
    std::string text;
    int64_t rows = 0;
    std::vector<ExchangeProblem> problems;
    if (!libraryTextOfCsv(csv, text, rows, problems)) return;
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> damaged;
    readExchangeRecords(text, records, damaged);
    if (!damaged.empty() || static_cast<int64_t>(records.size()) != rows - static_cast<int64_t>(problems.size()))
        std::abort();
    std::string again = csvHeaderRow();
    for (const ExchangeRecord& record : records) again += csvRow(record);
    std::string back;
    std::vector<ExchangeProblem> none;
    if (!libraryTextOfCsv(again, back, rows, none) || !none.empty() || back != text) std::abort();
}

void checkExport(const std::string& library) {
    std::vector<ExchangeRecord> records;
    std::vector<ExchangeProblem> problems;
    readExchangeRecords(library, records, problems);
    for (const ExchangeRecord& record : records) (void)csvRow(record);
    (void)libraryJson(records, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    checkLink(input);
    checkImport(input);
    checkExport(input);
    return 0;
}
