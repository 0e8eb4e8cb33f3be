// All program-wide records.
#pragma once

#include <string>

#include "state/arrow_setup.h"
#include "state/constants.h"
#include "state/program_flags.h"
#include "state/results.h"
#include "state/screen_data.h"
#include "state/text_state.h"

// The set-up's records named by a library description (cut to
// DESCRIPTION_SIZE - 1 bytes), or left without one. The records alone: the
// screen kit's nameSetup and untitleSetup also show the title.
void setSetupDescription(const std::string& description);
void clearSetupDescription();
// The set-up's library description, or "*** Untitled ***" while it has none.
std::string setupTitle();
