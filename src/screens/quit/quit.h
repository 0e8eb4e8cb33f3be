// The Quit command.
#pragma once

// The Quit panel, drawn without waiting.
void drawQuitPanel();
// The Quit panel; Esc or Q ends the program (status 1), any other key
// draws the main screen again.
void confirmQuit();
