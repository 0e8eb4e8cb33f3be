// Compare: a library record beside the set-up in use, on two pages (the
// 21 values; the figures and the bow card's headline figures, at the bow
// and at 40 yd), each row with the difference, changed rows marked; P
// prints both pages as text.
#pragma once

#include <cstdint>
#include <string>

#include "library/exchange.h"

// Shows record `number`, as read into `record`, beside the set-up in use
// until Esc: its first valuesRead values (in the file's order) as read, the
// others "unreadable", with no difference and no figure made from them. The
// caller draws its own screen again afterwards.
void runCompare(int64_t number, const SharedSetup& record, int valuesRead = RECORD_VALUE_COUNT);

// The comparison runCompare shows, as the printer gets it (line feeds for
// line ends).
std::string comparisonReport();
