// Feeds arbitrary bytes to DOZENS.DTA's reader. What reads is written again
// and must read back to the same text; every set read gives figures, texts
// of their widths, a pairing and a sort that keeps each arrow once. Any
// crash, sanitizer report or broken promise is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/dozen.h"
#include "library/dozen_file.h"
#include "screens/dozen/dozen_text.h"

namespace {

void check(bool promise) {
    if (!promise) std::abort();
}

void checkSet(DozenSet set) {
    BowSetup bow;
    bow.measuredSpeed = 280;
    const DozenView view = makeDozenView(set, ArrowSetup{}, bow, 125.0);
    const DozenFigures& f = view.figures;
    check(f.rowCount >= 0 && f.rowCount <= DOZEN_MAX_ARROWS);
    for (int row = 0; row < f.rowCount; ++row)
        check(dozenRowLine(view, row).size() <= static_cast<size_t>(DOZEN_TABLE_WIDTH));
    for (const std::string& note : dozenNotes(view)) check(note.size() <= static_cast<size_t>(DOZEN_TABLE_WIDTH));
    for (int c = 0; c < COLUMN_COUNT; ++c) dozenStatsLine(view, static_cast<DozenColumn>(c));
    dozenToleranceLines(view);
    const Pairing pairing = pairDozen(f);
    check(pairing.count == 0 || (pairing.count >= 2 && pairing.count <= f.rowCount));
    for (int k = 0; k < pairing.count; ++k) pairingLine(view, pairing, k);
    applyPairing(set, f, pairing);
    sortDozen(set, dozenFigures(set, ArrowSetup{}, bow, 125.0), SORT_TOTAL);
    bool seen[DOZEN_MAX_ARROWS] = {};
    for (const DozenRow& row : set.rows) {
        check(row.number >= 1 && row.number <= DOZEN_MAX_ARROWS && !seen[row.number - 1]);
        seen[row.number - 1] = true;
    }
    dozenReport(makeDozenView(set, ArrowSetup{}, bow, 125.0), "*** Untitled ***");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DozenSet> sets;
    std::string error;
    if (!parseDozenFile(text, sets, error)) {
        check(error.rfind("line ", 0) == 0 && sets.empty());
        return 0;
    }
    std::string written, again;
    std::vector<DozenSet> read;
    check(dozenFileText(sets, written));
    check(parseDozenFile(written, read, error));
    check(dozenFileText(read, again) && again == written);
    for (const DozenSet& set : sets) checkSet(set);
    return 0;
}
