// The session a host keeps across a reload (the web page, in its session
// storage): the set-up in use, its description and 21 values, and the
// field marked on the main screen, as the main screen leaves them at each of
// its waits; and the same handed back before the program starts.
#pragma once

#include <string>

#include "library/exchange.h"

// What is up: the main screen waiting for a key, another screen, or the
// Quit panel (whose Esc ends the program).
enum SessionScreen { SESSION_MAIN, SESSION_OTHER, SESSION_QUIT_PANEL };
void setSessionScreen(SessionScreen screen);
SessionScreen sessionScreen();
// At the main screen: its state as text ("FIELD.LINK", LINK the set-up's
// link text); "" while another screen is up.
std::string sessionState();
// True when the set-up in use is work the library has not: changed since it
// was opened or saved (untitled) and not the one the program starts with.
bool sessionUnsaved();
// A state to start from, kept before the program runs; false, nothing kept,
// when it is not one.
bool resumeSession(const std::string& state);
// At start-up, once the platform runs: the kept set-up put in use (named as
// it was). The field to mark once the main screen shows, or 0.
int applyResumedSession();
// A shared set-up put in use: its values, named by its description, or
// untitled without one.
void useSharedSetup(const SharedSetup& setup);
