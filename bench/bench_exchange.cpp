// The exchange forms on a 10,000-record library held in memory: the
// records read as the export reads them, the CSV and the JSON written (with
// each record's figures, the Make solver's among them), the CSV read back
// into library text, and one set-up's link made and read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "library/exchange.h"
#include "library/library_file.h"

namespace {

constexpr int RECORDS = 10000;

// Half the records with Make values, so half the figures run the solver.
const std::string& libraryText() {
    // Built on the first call and kept, so later calls hand back the same string without
    // formatting the numbers again.
    static std::string text;
    if (!text.empty()) return text;
    for (int k = 1; k <= RECORDS; ++k) {
        // Each record is this description line and then 21 number lines. The comma and the quotes
        // are characters a CSV field must have quoted. The literal is split after \x81 because b
        // and e are hex digits and would otherwise be taken into the escape.
        text += "Carbon, \"" + std::to_string(k) +
                "\" \x81"
                "ber\n";
        for (int i = 0; i < 21; ++i) {
            // The first six values grow with the record's number, the other fifteen are set only
            // in even records. Record 1 holds 0.25 to 5.25 and then zeros; record 2 holds 0.5 to
            // 5.5 and then 6.5 to 20.5.
            float value =
                i < 6 ? k * 0.25f + static_cast<float>(i) : (k % 2 == 0 ? 0.5f + static_cast<float>(i) : 0.0f);
            text += formatLibraryNumber(value) + "\n";
        }
    }
    return text;
}

const std::vector<ExchangeRecord>& records() {
    static std::vector<ExchangeRecord> read;
    if (read.empty()) {
        std::vector<ExchangeProblem> problems;
        readExchangeRecords(libraryText(), read, problems);
        // A short or faulty read would make the export timings meaningless, so the run stops here.
        if (read.size() != RECORDS || !problems.empty()) std::abort();
    }
    return read;
}

void BM_readRecords(benchmark::State& state) {
    for (auto _ : state) {
        // New vectors each pass, so their growth is part of the time measured.
        std::vector<ExchangeRecord> read;
        std::vector<ExchangeProblem> problems;
        readExchangeRecords(libraryText(), read, problems);
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(libraryText().size()));
}
BENCHMARK(BM_readRecords)->Unit(benchmark::kMillisecond);

void BM_csvExport(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        std::string csv = csvHeaderRow();
        for (const ExchangeRecord& record : records()) csv += csvRow(record);
        size = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    // The size of one whole CSV, not a sum over the passes: each pass overwrites it.
    state.counters["csv_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_csvExport)->Unit(benchmark::kMillisecond);

void BM_jsonExport(benchmark::State& state) {
    for (auto _ : state) {
        std::string json = libraryJson(records(), "bench");
        benchmark::DoNotOptimize(json.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}
BENCHMARK(BM_jsonExport)->Unit(benchmark::kMillisecond);

void BM_csvImport(benchmark::State& state) {
    // The CSV is made before the loop, so only the reading back is timed.
    std::string csv = csvHeaderRow();
    for (const ExchangeRecord& record : records()) csv += csvRow(record);
    for (auto _ : state) {
        std::string text;
        int64_t rows = 0;
        std::vector<ExchangeProblem> problems;
        // The row count is checked too, so an import that drops records cannot pass as a fast one.
        if (!libraryTextOfCsv(csv, text, rows, problems) || rows != RECORDS) std::abort();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(csv.size()));
}
BENCHMARK(BM_csvImport)->Unit(benchmark::kMillisecond);

void BM_linkRoundTrip(benchmark::State& state) {
    SharedSetup setup;
    setup.description =
        "Carbon, \"28\" \x81"
        "ber";
    // Index 1 is record 2, an even one, so the link carries nonzero values throughout; record 1
    // would leave fifteen of them zero.
    setup.arrow = records()[1].arrow;
    setup.make = records()[1].make;
    for (auto _ : state) {
        std::string text = setupLinkText(setup);
        SharedSetup back;
        std::string error;
        if (!readSetupLink(text, back, error)) std::abort();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_linkRoundTrip);

}  // namespace
