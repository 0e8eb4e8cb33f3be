// The BIOS keyboard service over a key script (FLETCHWISE_KEYS) and, in the
// sdl backend, the window's keys after it; the program clock.
#include "platform/input/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/program_end.h"
#include "platform/host/host.h"
#include "platform/input/key_script.h"
#include "platform/screen/graphics.h"
#include "platform/screen/shown.h"

namespace {

struct Keyboard {
    std::vector<ScriptToken> tokens;
    size_t next = 0;
    int pendingScan = -1;
    uint32_t virtualMillis = 0;
    std::deque<InputEvent> realInput;  // keys and clicks the display delivered, not yet read
};
Keyboard kb;

void setError(char* error, int errorSize, const std::string& message) {
    if (error && errorSize > 0) std::snprintf(error, static_cast<size_t>(errorSize), "%s", message.c_str());
}

void takeShot(const std::string& name) {
    const char* dir = std::getenv("FLETCHWISE_SHOTS");
    std::string path = (dir && *dir) ? std::string(dir) + "/" : std::string();
    path += name + ".png";
    if (!writeScreenshot(path.c_str())) std::fprintf(stderr, "cannot write screenshot %s\n", path.c_str());
}

[[noreturn]] void scriptEnded() {
    closegraph();
    std::fflush(stdout);
    std::fputs("key script ended\n", stderr);
    endProgram(2);
}

// Takes the display's input into realInput, waiting up to waitMs for the
// first event. A closed window ends the program. Only input reads get here,
// so a file operation under way always ends before the close is acted on.
void pumpInput(int waitMs) {
    InputEvent event;
    bool have = pollDisplay(&event, waitMs);
    while (have) {
        if (event.kind == INPUT_CLOSE) endProgram(1);
        kb.realInput.push_back(event);
        have = pollDisplay(&event, 0);
    }
}

// Runs the directives in front of the next script key or click. A read
// waits for an <at> time (a headless read jumps the virtual clock to it); a
// test does not. True with the input when some is available; false when the
// script is used up or (for a test) the next input's time has not come.
bool nextScriptInput(bool read, bool take, InputEvent* input) {
    while (kb.next < kb.tokens.size()) {
        const ScriptToken& token = kb.tokens[kb.next];
        if (token.kind == TOKEN_SHOT) {
            ++kb.next;
            takeShot(token.name);
            continue;
        }
        if (token.kind == TOKEN_AT) {
            if (clockMillis() >= token.atMillis) {
                ++kb.next;
                continue;
            }
            if (!read) return false;
            if (!displayHasRealClock()) {
                kb.virtualMillis = token.atMillis;
                continue;
            }
            presentScreen();
            while (clockMillis() < token.atMillis) {
                uint32_t left = token.atMillis - clockMillis();
                pumpInput(static_cast<int>(left < 20 ? left : 20));
            }
            continue;
        }
        if (token.kind == TOKEN_CLICK)
            *input = InputEvent{INPUT_CLICK, 0, token.x, token.y};
        else
            *input = InputEvent{INPUT_KEY, token.key, 0, 0};
        if (take) ++kb.next;
        return true;
    }
    return false;
}

bool scriptFinished() {
    return kb.next >= kb.tokens.size();
}

// The next key or click: the script's first, then the display's.
InputEvent readInput() {
    presentScreen();
    InputEvent input{};
    if (nextScriptInput(true, true, &input)) return input;
    if (!displayHasRealInput()) scriptEnded();
    while (kb.realInput.empty()) pumpInput(WAIT_FOR_INPUT);
    input = kb.realInput.front();
    kb.realInput.pop_front();
    return input;
}

// The next key. A click or a turn of the wheel where only keys are read does
// nothing; pasted text is typed only into a console read (the entry fields
// read so), and elsewhere goes unread.
uint16_t readKey(bool console) {
    for (;;) {
        InputEvent input = readInput();
        if (input.kind == INPUT_KEY || (console && input.kind == INPUT_PASTED_KEY)) return input.key;
    }
}

}  // namespace

uint16_t biosReadKey() {
    return readKey(false);
}

bool readKeyOrClick(uint16_t* key, ScreenClick* click) {
    for (;;) {
        InputEvent input = readInput();
        if (input.kind == INPUT_CLICK || input.kind == INPUT_WHEEL) {
            click->x = input.x;
            click->y = input.y;
            click->wheel = input.kind == INPUT_WHEEL ? input.key : 0;
            return true;
        }
        if (input.kind == INPUT_KEY) {
            *key = input.key;
            return false;
        }
    }
}

bool biosKeyWaiting() {
    presentScreen();
    InputEvent input{};
    // Clicks in front of the next key are delivered to this test, which
    // does nothing with them.
    while (nextScriptInput(false, false, &input)) {
        if (input.kind == INPUT_KEY) return true;
        ++kb.next;
    }
    if (!scriptFinished() || !displayHasRealInput()) return false;
    pumpInput(0);
    while (!kb.realInput.empty() && kb.realInput.front().kind != INPUT_KEY) kb.realInput.pop_front();
    return !kb.realInput.empty();
}

int consoleReadChar() {
    if (kb.pendingScan >= 0) {
        int scan = kb.pendingScan;
        kb.pendingScan = -1;
        return scan;
    }
    // The host knows a field is open (for the phone's own keyboard).
    hostTextEntry(true);
    uint16_t key = readKey(true);
    hostTextEntry(false);
    int ascii = key & 0xFF;
    if (ascii == 0) kb.pendingScan = key >> 8;
    return ascii;
}

bool useKeyScript(const char* text, char* error, int errorSize) {
    std::vector<ScriptToken> tokens;
    std::string message;
    if (!parseKeyScript(text ? text : "", tokens, message)) {
        setError(error, errorSize, message);
        return false;
    }
    kb.tokens = std::move(tokens);
    kb.next = 0;
    kb.pendingScan = -1;
    kb.virtualMillis = 0;
    setError(error, errorSize, "");
    return true;
}

bool loadKeyScriptFile(const char* path, char* error, int errorSize) {
    std::string text;
    if (!readWholeFile(path, text) || text.find('\0') != std::string::npos) {
        setError(error, errorSize, std::string("cannot read key script ") + path);
        return false;
    }
    char message[256];
    if (!useKeyScript(text.c_str(), message, sizeof message)) {
        setError(error, errorSize, std::string("key script ") + path + ", " + message);
        return false;
    }
    setError(error, errorSize, "");
    return true;
}

bool keysShownByHost() {
    return hostShowsKeys();
}

void showKeysToHost(const ShownKey* keys, int count) {
    hostShowKeys(keys, count);
}

int keyScriptTokensLeft() {
    return static_cast<int>(kb.tokens.size() - kb.next);
}

uint32_t clockMillis() {
    return displayHasRealClock() ? realMillis() : kb.virtualMillis;
}

void waitMillis(uint32_t ms) {
    if (!displayHasRealClock()) {
        kb.virtualMillis += ms;
        return;
    }
    presentScreen();
    uint32_t until = realMillis() + ms;
    for (;;) {
        uint32_t now = realMillis();
        if (static_cast<int32_t>(until - now) <= 0) break;
        uint32_t left = until - now;
        pumpInput(static_cast<int>(left < 10 ? left : 10));
    }
}
