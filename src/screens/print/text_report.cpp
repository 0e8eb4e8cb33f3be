// The Print command's text printout: the report of the current set-up.
#include "screens/print/text_report.h"

#include "calc/balance.h"
#include "printout/text_printout.h"
#include "state/state.h"
#include "ui/figures.h"

namespace {

// One report line: tab, figure, then `after` (suffix, tab, label, line end).
void appendValue(std::string& out, float value, int decimals, const char* after) {
    out += '\t';
    out += formatFigure(value, decimals);
    out += after;
}

// The report's lines of the main fields 1..6, in field order.
struct ReportLine {
    int decimals;
    const char* after;
};
constexpr ReportLine ARROW_REPORT[ARROW_FIELD_COUNT] = {
    {1, "%\tFront of Center percent\n"},
    {3, "\tBalance position without point\n"},
    {3, "\tLength of arrow without point\n"},
    {1, "g\tWeight of arrow without point\n"},
    {3, "\tLength of point\n"},
    {3, "\tBalance position of point\n"},
};
// The Make fields 1..15, three decimals each.
constexpr const char* MAKE_REPORT[MAKE_FIELD_COUNT] = {
    "\tWeight of shaft per inch\n",
    "\tLength of shaft\n",
    "\tWeight of insert\n",
    "\tLength of insert\n",
    "\tBalance position of insert\n",
    "\tPlacement of insert\n",
    "\tWeight of fletching\n",
    "\tLength of fletching\n",
    "\tBalance position of fletching\n",
    "\tPlacement of fletching\n",
    "\tWeight of fletching glue\n",
    "\tWeight of nock\n",
    "\tLength of nock\n",
    "\tBalance position of nock\n",
    "\tPlacement of nock\n",
};

}  // namespace

void runTextPrintout() {
    runTextPrintoutOf(textReport, "report");
}

std::string textReport() {
    // The figures of the set-up as it is now: an Edit changes the values
    // without a full draw of the main screen.
    computeBalance();
    std::string out;
    // The untitled line is indented one tab further.
    out += programFlags.hasDescription == 0 ? "\t\t" : "\t";
    out += setupTitle();
    out += '\n';
    appendValue(out, balanceResults.idealPointWeight, 1, "g\tIdeal point weight\n");
    for (int n = 1; n <= ARROW_FIELD_COUNT; ++n)
        appendValue(out, arrowField(arrowSetup, n), ARROW_REPORT[n - 1].decimals, ARROW_REPORT[n - 1].after);
    out += "\n";
    out += "\tArrow Make settings:\n";
    for (int k = 1; k <= MAKE_FIELD_COUNT; ++k) appendValue(out, makeField(makeSetup, k), 3, MAKE_REPORT[k - 1]);
    out += "\n\n\n";
    return out;
}

bool writeTextReport(DosFile* printer) {
    return writeReportText(printer, textReport());
}
