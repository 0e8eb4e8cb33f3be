// Placeholder until the library file lands.
#include "library/library_file.h"
void appendLibraryRecord() {}
void countLibraryRecords() {}
void readLibraryDescription() {}
void readLibraryRecord(int) {}
void deleteLibraryRecord(int) {}
std::string formatLibraryNumber(float) { return "0"; }
