// The backend in force and what is handed to it.
#include "platform/host/host.h"

#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/host/backend.h"

namespace {

// A steady clock, so setting the system's time neither jumps realMillis nor turns it back.
const auto CLOCK_START = std::chrono::steady_clock::now();

// Null until the first chooseDisplay; backend() makes that call itself, so the calls that go
// through it work before openDisplay.
const HostBackend* chosen = nullptr;
bool displayOpen = false;
pid_t displayOwner = 0;  // the process that opened it

// How often long work answers the window system: well inside any window
// manager's patience, and rare enough to cost the work nothing.
constexpr uint32_t ANSWER_EVERY_MS = 25;
uint32_t lastAnswer = 0;

const HostBackend& backend() {
    if (!chosen) chooseDisplay();
    return *chosen;
}

}  // namespace

// Case is ignored in the name; an unset or unknown one leaves the first entry of HOST_BACKENDS in
// force.
void chooseDisplay() {
    const char* video = std::getenv("FLETCHWISE_VIDEO");
    chosen = HOST_BACKENDS[0];
    for (int i = 0; video && i < HOST_BACKEND_COUNT; ++i)
        if (strcasecmp(video, HOST_BACKENDS[i]->name) == 0) chosen = HOST_BACKENDS[i];
}

bool displayHasRealInput() {
    return backend().realInput;
}

bool displayHasRealClock() {
    return backend().realClock;
}

// A failed open leaves displayOpen false, so the next call chooses and tries again.
bool openDisplay() {
    if (displayOpen) return true;
    chooseDisplay();
    displayOpen = chosen->open();
    displayOwner = ::getpid();
    return displayOpen;
}

// chosen stays set, so input, clock and title calls still reach the same backend after the close.
void closeDisplay() {
    if (!displayOpen) return;
    chosen->close();
    displayOpen = false;
}

void showPixels(const uint32_t* pixels, int width, int height) {
    if (displayOpen && chosen->present) chosen->present(pixels, width, height);
}

bool displayShowsPixels() {
    return displayOpen && chosen->present;
}

bool pollDisplay(InputEvent* event, int waitMs) {
    return backend().poll(event, waitMs);
}

void keepDisplayAnswering() {
    if (!displayOpen || chosen->keepAnswering == nullptr) return;
    uint32_t now = realMillis();
    // Unsigned subtraction stays right when realMillis wraps: from 0xFFFFFFF0 to 0x0A gives 26, so
    // an answer is due.
    if (now - lastAnswer < ANSWER_EVERY_MS) return;
    // A forked child shares the window system's connection: it must not talk on it.
    if (::getpid() != displayOwner) return;
    lastAnswer = now;
    chosen->keepAnswering();
}

void beepDisplay() {
    backend().beep();
}

void hostFilesChanged() {
    backend().filesChanged();
}

void hostRefreshFiles() {
    if (backend().sharedFolder) backend().sharedFolder->refresh();
}

void hostBeginFileChange() {
    if (backend().sharedFolder) backend().sharedFolder->beginChange();
}

// Without a shared folder there is nothing to keep, which counts as success.
bool hostEndFileChange() {
    return !backend().sharedFolder || backend().sharedFolder->endChange();
}

void hostTextEntry(bool reading) {
    if (backend().textEntry) backend().textEntry(reading);
}

bool hostShowsKeys() {
    return backend().showKeys != nullptr;
}

void hostShowKeys(const ShownKey* keys, int count) {
    if (backend().showKeys) backend().showKeys(keys, count);
}

void setDisplayTitle(const char* title) {
    backend().setTitle(title ? title : "");
}

const PrintDialog* hostPrintDialog() {
    return backend().printDialog;
}

// Tests chosen rather than calling backend(), which would choose one just to end it; an unopened
// display's backend is shut down too.
void shutdownDisplay() {
    if (!chosen) return;
    chosen->shutdown();
    displayOpen = false;
}

// The cast wraps to 0 after 2^32 ms, about 49.7 days, so compare times by their difference.
uint32_t realMillis() {
    auto elapsed = std::chrono::steady_clock::now() - CLOCK_START;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
