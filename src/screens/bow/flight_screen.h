// The bow card's pages 3 (the arrow in flight) and 4 (the sight tape), for
// the card's arrow as pages 1 and 2 have it.
#pragma once

#include <cstdint>

#include "calc/flight.h"
#include "screens/bow/card_text.h"

// Draws page 3 or 4 for the card.
void drawFlightPage(int page, const BowCard& card);
// The click-map list page 3's or 4's fields are choices of.
int flightPageChoices(int page);
// A key read on page 3 or 4 (choice: the field clicked): the page it leaves
// the card on, drawn, except 2 (PgUp on page 3), which the caller draws. A
// value typed in its range goes to bow.cfg with keptBow, the bow's values
// bow.cfg holds.
int flightPageKey(int page, uint16_t key, int choice, const BowCard& card, const BowSetup& keptBow);
// The flight's values as bow.cfg holds them: set from the file when the
// card reads it, what the card writes there with the bow's.
void setFlightValues(const FlightSetup& kept);
const FlightSetup& keptFlightValues();
// The field markers back on their first fields, as the card opens.
void resetFlightPages();
