// SAVEFWS.DTA records for tests: a description line and 21 value lines.
#pragma once

#include <string>
#include <vector>

// The 21 value lines of the default set-up, as the program writes them.
extern const std::vector<std::string> DEFAULT_LIBRARY_VALUES;

// One record with LF line ends; withCrLf gives the file's own.
std::string libraryRecord(const std::string& description, const std::vector<std::string>& values);

// 21 values first, first + 1, ... each followed by suffix.
std::vector<std::string> countingValues(int first, const std::string& suffix = "");
