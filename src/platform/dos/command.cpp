// The command interpreter: only the screen-printing utility's lines run.
#include "platform/dos/command.h"

#include <strings.h>

#include <string>
#include <vector>

#include "platform/print/screen_print.h"

int dosRunCommand(const char* line) {
    if (line == nullptr) return 1;
    // Words separated by blanks or tabs; anything but the utility's own
    // lines is refused, so no program data ever reaches a shell.
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    if (words.empty() || words.size() > 3) return 1;
    if (strcasecmp(words[0].c_str(), "graphics") != 0) return 1;
    if (words.size() == 1) {
        loadScreenPrintService();
        return 0;
    }
    bool darkIsInk = false;
    if (words.size() == 3) {
        if (strcasecmp(words[2].c_str(), "/r") != 0) return 1;
        darkIsInk = true;
    }
    return configureScreenPrintService(words[1].c_str(), darkIsInk) ? 0 : 1;
}
