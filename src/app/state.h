// All program-wide records.
#pragma once

#include "app/arrow_setup.h"
#include "app/constants.h"
#include "app/program_flags.h"
#include "app/results.h"
#include "app/screen_data.h"
#include "app/text_state.h"
