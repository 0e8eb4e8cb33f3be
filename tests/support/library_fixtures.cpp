/*
 * Builds record text line by line, ending the last line too; libraryRecord takes the values as
 * given and does not check that there are 21.
 */
#include "library_fixtures.h"

const std::vector<std::string> DEFAULT_LIBRARY_VALUES = {"8", "14.5625", "27.450001", "394", "0.875", "0.125", "0",
                                                         "0", "0",       "0",         "0",   "0",     "0",     "0",
                                                         "0", "0",       "0",         "0",   "0",     "0",     "0"};

std::string libraryRecord(const std::string& description, const std::vector<std::string>& values) {
    std::string text = description + "\n";
    for (const std::string& value : values) text += value + "\n";
    return text;
}

// countingValues(5, ".5") runs from "5.5" to "25.5", so no two lines are equal.
std::vector<std::string> countingValues(int first, const std::string& suffix) {
    std::vector<std::string> values;
    for (int i = 0; i < 21; ++i) values.push_back(std::to_string(first + i) + suffix);
    return values;
}
