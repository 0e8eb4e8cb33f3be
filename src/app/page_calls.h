// What the web page asks of the program between its steps (the program
// waiting for a key): plain C calls that read buffers and return text,
// valid until the next call of the same kind. Nothing here waits.
#pragma once

extern "C" {
// The set-up in use as a link's text (its description while it has one).
const char* fletchwiseSetupLink();
// Why the link or fragment cannot be opened, in a sentence; "" when it can.
const char* fletchwiseLinkProblem(const char* link);
// The library's bytes, as its file holds them, as CSV; the damaged records
// it leaves out are fletchwiseExportProblems(), a line each.
const char* fletchwiseLibraryCsv(const char* bytes, int size);
const char* fletchwiseExportProblems();
// The session: "" while a screen other than the main one is up, "-" while
// the Quit panel is (whose Esc ends the program), else "U.STATE", U 1 where
// the set-up is work the library has not, else 0, and STATE what
// fletchwiseResume takes back.
const char* fletchwiseSession();
// Before the program runs: a kept STATE to start from; 0 when it is none.
int fletchwiseResume(const char* state);
}
