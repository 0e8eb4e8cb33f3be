// Placeholder until the operating-system services land.
#include "platform/dos.h"
DosFile* dosOpen(const char*, const char*) { return nullptr; }
int dosGetc(DosFile*) { return -1; }
char* dosGets(char*, int, DosFile*) { return nullptr; }
bool dosWrite(DosFile*, const void*, size_t) { return false; }
bool dosPuts(DosFile*, const char*) { return false; }
void dosRewind(DosFile*) {}
bool dosClose(DosFile*) { return false; }
bool dosReadFile(const char*, bool, std::string&) { return false; }
bool dosReplaceFile(const char*, const std::string&, bool) { return false; }
std::string dosResolveName(const char* name) { return name; }
bool dosFindFirst(const char*, char name[13]) { name[0] = 0; return false; }
bool dosFindNext(char name[13]) { name[0] = 0; return false; }
int dosMajorVersion() { return 6; }
int dosMinorVersion() { return 22; }
int dosRunCommand(const char*) { return 1; }
void setDosFault(DosFault) {}
