/*
 * Turns a key script into a token list in a single pass over its text. Plain characters become key
 * tokens at once, while text between angle brackets is trimmed and matched first against the
 * directives, then against the key names. Parsing stops at the first error with a message giving
 * the line, and the tokens found before it stay in the list, so a caller should use the list only
 * on success.
 */
#include "platform/input/key_script.h"

#include <cctype>
#include <cstring>

#include "platform/base/cp437.h"
#include "platform/base/keys.h"
#include "platform/base/screen_size.h"

namespace {

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char other than EOF, which bytes from
    // 0x80 up become where char is signed.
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
    // Six digits at most keep n under a million, so it cannot overflow even a 32-bit long. Leading
    // zeros count towards the six.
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
    // For " 320 200" the trimmed text splits at gap 3 into "320" and "200". With one number the
    // second part is empty and fails; with three, as in "1 2 3", the second part is "2 3" and
    // fails on its blank. x may already be stored when y fails, so the token is valid only on
    // true.
    std::string rest = trim(body);
    size_t gap = 0;
    while (gap < rest.size() && !isBlank(rest[gap])) ++gap;
    return parseBelow(rest.substr(0, gap), SCREEN_WIDTH, &token.x) &&
           parseBelow(trim(rest.substr(gap)), SCREEN_HEIGHT, &token.y);
}

}  // namespace

bool parseKeyScript(const char* text, std::vector<ScriptToken>& tokens, std::string& error) {
    tokens.clear();
    int lineNumber = 1;
    const std::string whole(text);
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '\n') ++lineNumber;
        if (isBlank(c)) continue;
        if (static_cast<unsigned char>(c) >= 0x80) {
            // UTF-8: a letter of code page 437 is typed as its code there,
            // with no scan code, as the window types it; others type nothing.
            size_t at = static_cast<size_t>(p - text);
            uint32_t codePoint = 0;
            // Moves at past the character's bytes. p is then set one short of it, because the
            // loop's own ++p adds the last step.
            nextUtf8(whole, at, codePoint);
            if (uint16_t key = keyOfTypedCharacter(codePoint)) tokens.push_back(ScriptToken{TOKEN_KEY, key, 0, {}});
            p = text + at - 1;
            continue;
        }
        if (c != '<') {
            unsigned char u = static_cast<unsigned char>(c);
            // The tests below override this for control characters: byte 3 gives 'a' + 2, Ctrl+C.
            // Tab and line ends do not get this far, having been skipped as blanks.
            uint16_t key = keyCodeForCharacter(u);
            // A control character is the key of that character, as Ctrl+letter gives it.
            if (u >= 1 && u <= 26) key = controlKeyCode(static_cast<unsigned char>('a' + u - 1));
            if (u == 127) key = keyOf(0x0E, u);
            tokens.push_back(ScriptToken{TOKEN_KEY, key, 0, {}});
            continue;
        }
        // The first '>' closes the token, so no name can contain one.
        const char* close = std::strchr(p + 1, '>');
        if (!close) {
            error = "line " + std::to_string(lineNumber) + ": '<' without a closing '>' (write <lt> for the < key)";
            return false;
        }
        std::string inside(p + 1, close);
        // The main loop jumps over this text, so its line ends are counted here. An error in a
        // token spread over several lines therefore names the line of its '>'.
        for (char ch : inside)
            if (ch == '\n') ++lineNumber;
        std::string body = trim(inside);
        // Matching uses the lower-case copy, while arguments are cut from body, so <SHOT Menu>
        // keeps the name "Menu".
        std::string name = lower(body);
        p = close;
        uint16_t key;
        // The word must end or be followed by a blank: <shots> is not this directive and goes on
        // to the key names.
        if (name.compare(0, 4, "shot") == 0 && (name.size() == 4 || isBlank(name[4]))) {
            std::string shotName = trim(body.substr(4));
            if (shotName.empty()) {
                error = "line " + std::to_string(lineNumber) + ": <shot> needs a name";
                return false;
            }
            tokens.push_back(ScriptToken{TOKEN_SHOT, 0, 0, shotName});
        } else if (name.compare(0, 2, "at") == 0 && (name.size() == 2 || isBlank(name[2]))) {
            std::string number = trim(body.substr(2));
            // Ten digits are enough for 4294967295, the largest time accepted. A longer number has
            // already failed here, so a wrapped value in the loop below does no harm.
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
