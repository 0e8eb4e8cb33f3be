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
// The bow from a whole file's text: every name once, each value in its
// range, nothing else but blank lines. False, bow untouched, when a line is
// bad or missing.
bool parseBowConfig(const std::string& text, BowSetup& bow);

enum BowConfigRead {
    BOW_CONFIG_READ,
    BOW_CONFIG_MISSING,     // the defaults; the file appears with the first change
    BOW_CONFIG_DAMAGED,     // a bad line: the others' values over the defaults
    BOW_CONFIG_UNREADABLE,  // there but not readable: the defaults, and it is not written over
};
// The bow from bow.cfg, a line at a time (settings_file.h): the values of
// its good lines over the defaults.
BowConfigRead loadBowConfig(BowSetup& bow);
// What the last loadBowConfig has to say of the file (a bad line named, or
// that it cannot be read; nothing for a file read or missing), on a line of
// its own below the card's text.
void showBowConfigMessage(BowConfigRead read);
// Writes bow.cfg through the settings files' one writer (a damaged file
// kept as bow.cfg.bad first); what it has to say goes to the console.
// Nothing is written for a bow that bowConfigText refuses.
void saveBowConfig(const BowSetup& bow);
