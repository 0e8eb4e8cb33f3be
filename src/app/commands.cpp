// Start-up and the command loop.
#include "app/commands.h"

#include <cstdio>
#include <string>

#include "app/session.h"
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

// The main screen's commands, the menu bar's words in their order: each
// word's first letter runs it, in either case, and so do its other keys.
const MainCommand MAIN_COMMANDS[] = {
    {"Help", true, {KEY_F1}, showHelp, false},
    {"Edit", true, {KEY_ENTER}, editCurrentField, false},
    {"Calculate", true, {}, showIdealPointWeight, false},
    {"Weight", true, {}, weighWithoutPoint, false},
    {"Make", true, {}, runMakeScreen, false},
    {"File", true, {}, runFileScreen, false},
    {"Print", true, {}, runPrintCommand, true},
    {"About", true, {}, showAbout, false},
    {"Quit", true, {KEY_ESC}, confirmQuit, false},
    {"Bow card", false, {}, runBowCard, false},
    {"Dozen", false, {}, runDozenScreen, false},
};
constexpr int MAIN_COMMAND_COUNT = sizeof MAIN_COMMANDS / sizeof MAIN_COMMANDS[0];

// The field to mark once the main screen first shows, where a session was
// resumed.
int resumedField = 0;

void checkScreen() {
    if (detectedDriver == GR_VGA && detectedMode == GR_VGA_HI) return;
    // The name and size are read while graphics is still open; it is closed before the messages go
    // to the console. getmaxx() is the last column, so 639 is reported as 640.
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

void useMainCommands() {
    setMainCommands(MAIN_COMMANDS, MAIN_COMMAND_COUNT);
}

void runProgram() {
    // The screen-printing utility is loaded once, by the first graphic printout.
    bool screenPrintLoaded = false;
    useMainCommands();
    startPlatform();
    resumedField = applyResumedSession();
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
        // A session the host kept: its marked field again.
        if (resumedField > 0) markMainField(resumedField);
        resumedField = 0;
    }
    for (;;) {
        entryText[0] = '\0';
        int field = 0;
        setSessionScreen(SESSION_MAIN);
        uint16_t key = readKeyOrChoice(MAIN_FIELD_CHOICES, &field);
        setSessionScreen(SESSION_OTHER);
        // The field list moves its marker; its E and Enter are Edit's keys.
        if (mainFieldKey(key, field) == FIELD_MOVED) continue;
        const MainCommand* command = nullptr;
        for (const MainCommand& c : MAIN_COMMANDS)
            if (runsCommand(c, key)) command = &c;
        if (!command) {
            ringBell();
            continue;
        }
        if (command->run == confirmQuit) setSessionScreen(SESSION_QUIT_PANEL);
        command->run();
        setSessionScreen(SESSION_OTHER);
        if (command->mayHandOver && programFlags.graphicPrintPending == 1) return;
    }
}
