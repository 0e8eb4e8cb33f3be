// Key scripts (FLETCHWISE_KEYS): text turned into the keys, clicks and
// directives it holds. Blanks between tokens are ignored; <NAME> is a named
// key or a directive (<shot NAME>, <at MS>, <click X Y>); any other
// character is the key of that character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TokenKind : uint8_t { TOKEN_KEY, TOKEN_SHOT, TOKEN_AT, TOKEN_CLICK };

struct ScriptToken {
    TokenKind kind;
    uint16_t key;       // TOKEN_KEY: (scan << 8) | ASCII
    uint32_t atMillis;  // TOKEN_AT
    std::string name;   // TOKEN_SHOT
    int x = 0, y = 0;   // TOKEN_CLICK: screen pixel
};

// The tokens of a script; false, with a message naming the line, on a
// syntax error.
bool parseKeyScript(const char* text, std::vector<ScriptToken>& tokens, std::string& error);
