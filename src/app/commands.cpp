// Start-up and the command loop.
#include "app/commands.h"

#include <cstdio>
#include <string>

#include "platform/base/program_end.h"
#include "platform/dos/command.h"
#include "platform/platform.h"
#include "platform/screen/console.h"
#include "platform/screen/graphics.h"
#include "screens/about/about.h"
#include "screens/bow/bow_screen.h"
#include "screens/calculate/calculate.h"
#include "screens/dozen/dozen_screen.h"
#include "screens/edit/edit_mode.h"
#include "screens/file/file_screen.h"
#include "screens/help/help.h"
#include "screens/intro/intro.h"
#include "screens/main/main_screen.h"
#include "screens/make/make_screen.h"
#include "screens/print/graphic_report.h"
#include "screens/print/print_command.h"
#include "screens/quit/quit.h"
#include "screens/title/title.h"
#include "screens/weight/weight_screen.h"
#include "state/state.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

// One command of the main screen and the keys that run it.
struct CommandKey {
    uint16_t keys[3];
    int keyCount;
    void (*run)();
    bool mayHandOver;  // the graphic printout may leave the loop after it
};

const CommandKey COMMAND_KEYS[] = {
    {{'q', 'Q', KEY_ESC}, 3, confirmQuit, false},
    {{'h', 'H', KEY_F1}, 3, showHelp, false},
    {{'e', 'E', KEY_ENTER}, 3, editCurrentField, false},
    {{'c', 'C'}, 2, showIdealPointWeight, false},
    {{'M', 'm'}, 2, runMakeScreen, false},
    {{'a', 'A'}, 2, showAbout, false},
    {{'w', 'W'}, 2, weighWithoutPoint, false},
    {{'P', 'p'}, 2, runPrintCommand, true},
    {{'f', 'F'}, 2, runFileScreen, false},
    {{'b', 'B'}, 2, runBowCard, false},
    {{'d', 'D'}, 2, runDozenScreen, false},
    {{KEY_TAB, KEY_SPACE, KEY_DOWN}, 3, nextField, false},
    {{KEY_UP}, 1, previousField, false},
};

bool keyNames(const CommandKey& command, uint16_t key) {
    for (int i = 0; i < command.keyCount; ++i)
        if (command.keys[i] == key) return true;
    return false;
}

}  // namespace

namespace {

void checkScreen() {
    if (detectedDriver == GR_VGA && detectedMode == GR_VGA_HI) return;
    std::string driver = getdrivername();
    int width = getmaxx() + 1, height = getmaxy() + 1;
    closegraph();
    consoleWrite("ERROR only VGA 640x480 is supported\n");
    consoleWrite(("This is a " + driver + " " + std::to_string(width) + " x " + std::to_string(height)).c_str());
    endProgram(1);
}

}  // namespace

void initGraphics() {
    int code = startGraphics();
    if (code != GR_OK) fatalGraphicsError(code);
}

void runProgram() {
    // The screen-printing utility is loaded once, by the first graphic printout.
    bool screenPrintLoaded = false;
    startPlatform();
    playIntro();
    maskFloatingPointExceptions();
    initGraphics();
    checkScreen();
    if (programFlags.introPlayed == 0) {
        drawTitlePanel();
        readKey();
    }
    for (;;) {
        if (!screenPrintLoaded && programFlags.graphicPrintPending == 1) {
            dosRunCommand("graphics");
            screenPrintLoaded = true;
        }
        if (programFlags.graphicPrintPending == 1) dosRunCommand(graphicsCommandLine);
        runCommandLoop();
    }
}

void runCommandLoop() {
    if (programFlags.graphicPrintPending == 1) {
        // The flag is cleared while the continuation runs, so only a fresh
        // hand-over (a new driver choice) sets it again; Esc there stays put.
        programFlags.graphicPrintPending = 0;
        continueGraphicPrint();
        if (programFlags.graphicPrintPending == 1) return;
    } else {
        drawMainScreen();
    }
    for (;;) {
        entryText[0] = '\0';
        int field = 0;
        uint16_t key = readKeyOrChoice(MAIN_FIELD_CHOICES, &field);
        if (key == KEY_CHOICE) {
            markField(field);
            continue;
        }
        bool known = false;
        for (const CommandKey& command : COMMAND_KEYS) {
            if (!keyNames(command, key)) continue;
            known = true;
            command.run();
            if (command.mayHandOver && programFlags.graphicPrintPending == 1) return;
        }
        if (!known) ringBell();
    }
}
