// The BIOS keyboard service over a key script (FLETCHWISE_KEYS) and, in the
// sdl backend, the window's keys after it; the program clock.
#include "platform/keyboard.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace {

enum TokenKind : uint8_t { TOKEN_KEY, TOKEN_SHOT, TOKEN_AT, TOKEN_CLICK };

struct ScriptToken {
    TokenKind kind;
    uint16_t key;       // TOKEN_KEY: (scan << 8) | ASCII
    uint32_t atMillis;  // TOKEN_AT
    std::string name;   // TOKEN_SHOT
    int x = 0, y = 0;   // TOKEN_CLICK: screen pixel
};

struct Keyboard {
    std::vector<ScriptToken> tokens;
    size_t next = 0;
    int pendingScan = -1;
    uint32_t virtualMillis = 0;
    std::deque<InputEvent> realInput;  // keys and clicks the display delivered, not yet read
};
Keyboard kb;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && isBlank(text[a])) ++a;
    while (b > a && isBlank(text[b - 1])) --b;
    return text.substr(a, b - a);
}

// A decimal number below limit; false for anything else.
bool parseBelow(const std::string& text, long limit, int* value) {
    if (text.empty() || text.size() > 6) return false;
    long n = 0;
    for (char d : text) {
        if (d < '0' || d > '9') return false;
        n = n * 10 + (d - '0');
    }
    if (n >= limit) return false;
    *value = static_cast<int>(n);
    return true;
}

// "X Y" of a click: a pixel of the 640x480 screen.
bool parseClick(const std::string& body, ScriptToken& token) {
    std::string rest = trim(body);
    size_t gap = 0;
    while (gap < rest.size() && !isBlank(rest[gap])) ++gap;
    return parseBelow(rest.substr(0, gap), SCREEN_WIDTH, &token.x) &&
           parseBelow(trim(rest.substr(gap)), SCREEN_HEIGHT, &token.y);
}

void setError(char* error, int errorSize, const std::string& message) {
    if (error && errorSize > 0) std::snprintf(error, static_cast<size_t>(errorSize), "%s", message.c_str());
}

bool parseScript(const char* text, std::vector<ScriptToken>& tokens, std::string& error) {
    tokens.clear();
    int lineNumber = 1;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '\n') ++lineNumber;
        if (isBlank(c)) continue;
        if (c != '<') {
            unsigned char u = static_cast<unsigned char>(c);
            uint16_t key = keyCodeForCharacter(u);
            // A control character is the key of that character, as Ctrl+letter gives it.
            if (u >= 1 && u <= 26) key = controlKeyCode(static_cast<unsigned char>('a' + u - 1));
            if (u == 127) key = keyOf(0x0E, u);
            tokens.push_back(ScriptToken{TOKEN_KEY, key, 0, {}});
            continue;
        }
        const char* close = std::strchr(p + 1, '>');
        if (!close) {
            error = "line " + std::to_string(lineNumber) + ": '<' without a closing '>' (write <lt> for the < key)";
            return false;
        }
        std::string inside(p + 1, close);
        for (char ch : inside)
            if (ch == '\n') ++lineNumber;
        std::string body = trim(inside);
        std::string name = lower(body);
        p = close;
        uint16_t key;
        if (name.compare(0, 4, "shot") == 0 && (name.size() == 4 || isBlank(name[4]))) {
            std::string shotName = trim(body.substr(4));
            if (shotName.empty()) {
                error = "line " + std::to_string(lineNumber) + ": <shot> needs a name";
                return false;
            }
            tokens.push_back(ScriptToken{TOKEN_SHOT, 0, 0, shotName});
        } else if (name.compare(0, 2, "at") == 0 && (name.size() == 2 || isBlank(name[2]))) {
            std::string number = trim(body.substr(2));
            bool ok = !number.empty() && number.size() <= 10;
            unsigned long long value = 0;
            for (char d : number) {
                if (d < '0' || d > '9')
                    ok = false;
                else
                    value = value * 10 + static_cast<unsigned>(d - '0');
            }
            if (!ok || value > 0xFFFFFFFFull) {
                error = "line " + std::to_string(lineNumber) + ": <at> needs milliseconds, not \"" + number + "\"";
                return false;
            }
            tokens.push_back(ScriptToken{TOKEN_AT, 0, static_cast<uint32_t>(value), {}});
        } else if (name.compare(0, 5, "click") == 0 && (name.size() == 5 || isBlank(name[5]))) {
            ScriptToken token{TOKEN_CLICK, 0, 0, {}};
            if (!parseClick(body.substr(5), token)) {
                error = "line " + std::to_string(lineNumber) + ": <click> needs X 0..639 and Y 0..479, not \"" +
                        trim(body.substr(5)) + "\"";
                return false;
            }
            tokens.push_back(token);
        } else if ((key = namedKeyCode(name.c_str())) != 0) {
            tokens.push_back(ScriptToken{TOKEN_KEY, key, 0, {}});
        } else {
            error = "line " + std::to_string(lineNumber) + ": unknown key <" + body + ">";
            return false;
        }
    }
    return true;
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
    bool have = display().poll(&event, waitMs);
    while (have) {
        if (event.kind == INPUT_CLOSE) endProgram(1);
        kb.realInput.push_back(event);
        have = display().poll(&event, 0);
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
            if (!display().realClock) {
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
    if (!display().realInput) scriptEnded();
    while (kb.realInput.empty()) pumpInput(WAIT_FOR_INPUT);
    input = kb.realInput.front();
    kb.realInput.pop_front();
    return input;
}

}  // namespace

uint16_t biosReadKey() {
    for (;;) {
        InputEvent input = readInput();
        // A click where only keys are read does nothing.
        if (input.kind == INPUT_KEY) return input.key;
    }
}

bool readKeyOrClick(uint16_t* key, ScreenClick* click) {
    InputEvent input = readInput();
    if (input.kind == INPUT_CLICK) {
        click->x = input.x;
        click->y = input.y;
        return true;
    }
    *key = input.key;
    return false;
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
    if (!scriptFinished() || !display().realInput) return false;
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
    uint16_t key = biosReadKey();
    int ascii = key & 0xFF;
    if (ascii == 0) kb.pendingScan = key >> 8;
    return ascii;
}

bool useKeyScript(const char* text, char* error, int errorSize) {
    std::vector<ScriptToken> tokens;
    std::string message;
    if (!parseScript(text ? text : "", tokens, message)) {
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

int keyScriptTokensLeft() {
    return static_cast<int>(kb.tokens.size() - kb.next);
}

uint32_t clockMillis() {
    return display().realClock ? realMillis() : kb.virtualMillis;
}

void waitMillis(uint32_t ms) {
    if (!display().realClock) {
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
