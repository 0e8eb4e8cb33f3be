/*
 * Writes the main screen's state as text and takes such text back. resumeSession only checks and
 * keeps a state; applyResumedSession later puts it in use, so it has to run after it. The screen
 * last set decides whether there is any state to give.
 */
#include "app/session.h"

#include <cstdlib>
#include <cstring>

#include "library/exchange.h"
#include "state/state.h"
#include "ui/screen_kit.h"

namespace {

SessionScreen screenUp = SESSION_OTHER;
bool resumed = false;
int resumedField = 0;
SharedSetup resumedSetup;

// Compares bits, not values: a NaN matches an identical NaN, while 0.0 and -0.0 differ.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void setSessionScreen(SessionScreen screen) {
    screenUp = screen;
}

SessionScreen sessionScreen() {
    return screenUp;
}

std::string sessionState() {
    if (screenUp != SESSION_MAIN) return "";
    SharedSetup setup;
    if (programFlags.hasDescription != 0) setup.description = setupTitle();
    setup.arrow = arrowSetup;
    setup.make = makeSetup;
    return std::to_string(programFlags.currentField) + "." + setupLinkText(setup);
}

bool sessionUnsaved() {
    if (programFlags.hasDescription != 0) return false;
    const ArrowSetup start{};
    const MakeSetup none{};
    for (float ArrowSetup::*member : ARROW_MEMBERS)
        if (!sameBits(arrowSetup.*member, start.*member)) return true;
    for (float MakeSetup::*member : MAKE_MEMBERS)
        if (!sameBits(makeSetup.*member, none.*member)) return true;
    return false;
}

bool resumeSession(const std::string& state) {
    size_t dot = state.find('.');
    // One or two characters may precede the first dot: "12.x" has it at index 2 and goes on,
    // "123.x" is refused.
    if (dot == std::string::npos || dot == 0 || dot > 2) return false;
    char* end = nullptr;
    long field = std::strtol(state.c_str(), &end, 10);
    // The number has to end right at the dot: in "1a.x" strtol stops at index 1, not 2.
    if (end != state.c_str() + dot || field < 1 || field > ARROW_FIELD_COUNT) return false;
    SharedSetup setup;
    std::string error;
    // Read into a local, so a bad link leaves a state kept earlier untouched.
    if (!readSetupLink(state.substr(dot + 1), setup, error)) return false;
    resumedSetup = setup;
    resumedField = static_cast<int>(field);
    resumed = true;
    return true;
}

int applyResumedSession() {
    if (!resumed) return 0;
    // Cleared so the kept set-up is applied once; a second call returns 0.
    resumed = false;
    useSharedSetup(resumedSetup);
    return resumedField;
}

void useSharedSetup(const SharedSetup& setup) {
    arrowSetup = setup.arrow;
    makeSetup = setup.make;
    if (setup.description.empty())
        untitleSetup();
    else
        nameSetup(setup.description);
}
