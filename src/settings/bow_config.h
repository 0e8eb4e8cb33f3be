// bow.cfg: the bow's five values between runs, in the current directory.
// A small text file, one value a line: its name, a blank, the number.
#pragma once

#include <string>

#include "calc/bow_card.h"
// The names of the lines, in BowValue order.
extern const char* const BOW_CONFIG_NAMES[BOW_VALUE_COUNT];

// The file's text for the bow; empty when a value is out of its range (or
// not a number), as no such file could be read back.
std::string bowConfigText(const BowSetup& bow);
// The bow from a file's text: every name once, each value in its range,
// nothing else but blank lines. False, bow untouched, when the text is
// damaged.
bool parseBowConfig(const std::string& text, BowSetup& bow);

enum BowConfigRead {
    BOW_CONFIG_READ,
    BOW_CONFIG_MISSING,
    BOW_CONFIG_DAMAGED,
};
// The bow from bow.cfg; the defaults when it is missing or damaged.
BowConfigRead loadBowConfig(BowSetup& bow);
// What the console says when the defaults took the file's place (nothing
// for a file read): shown over the screen drawn just before.
void showBowConfigMessage(BowConfigRead read);
// Replaces bow.cfg safely ("*** Cannot create bow.cfg" when that fails);
// nothing is written for a bow that bowConfigText refuses.
void saveBowConfig(const BowSetup& bow);
