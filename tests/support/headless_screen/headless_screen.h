// In-process graphics for tests, benchmarks and fuzzers: the headless
// screen, opened as the program's start-up opens it (the platform joined up,
// the adapter detected, the screen's size kept in the program state).
#pragma once

// Sets FLETCHWISE_VIDEO=headless, clears FLETCHWISE_ADAPTER and opens
// graphics unless they are open already. False when they cannot be opened.
bool openHeadlessScreen();
