// The web backend: the screen in the page's canvas, the page's keys as BIOS
// key codes, the bell through WebAudio, and the program's folder kept in the
// browser's storage, shared with the page's other tabs. The page side
// (web/page_*.js, loaded before the program) holds the input queue, the
// canvas and the storage; this file turns its key names and characters into
// BIOS codes and makes every wait give the browser its turn.
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "platform/base/keys.h"
#include "platform/base/screen_size.h"
#include "platform/host/backend.h"
#include "platform/host/backends/web_input.h"

// The page's half, defined in web/page_*.js (fwPage). Waits resolve early
// when input arrives, so a key reaches the program without waiting out a
// time slice. The folder's calls wait for IndexedDB and the folder's lock.
EM_JS(int, webOpen, (), { return fwPage.open() ? 1 : 0; });
EM_JS(void, webClose, (), { fwPage.close(); });
EM_JS(void, webPaint, (const uint32_t* rgba, int width, int height, int top, int rows),
      { fwPage.paint(rgba, width, height, top, rows); });
EM_JS(int, webNextInput, (char* name, int size, int* point), { return fwPage.nextInput(name, size, point); });
EM_JS(void, webSetWaiting, (int waiting), { fwPage.setWaiting(waiting != 0); });
EM_ASYNC_JS(void, webWait, (int ms), { await fwPage.wait(ms); });
EM_JS(void, webBeep, (), { fwPage.beep(); });
EM_JS(void, webSetTextEntry, (int reading), { fwPage.setTextEntry(reading != 0); });
// What needs no wait is done without one: a wait unwinds and rewinds the
// whole call stack.
EM_JS(int, webFilesToStore, (), { return fwPage.filesToStore() ? 1 : 0; });
EM_ASYNC_JS(void, webStoreFiles, (), { await fwPage.filesChanged(); });
EM_JS(int, webFilesStale, (), { return fwPage.filesStale() ? 1 : 0; });
EM_ASYNC_JS(void, webRefreshFiles, (), { await fwPage.refreshFiles(); });
EM_ASYNC_JS(void, webBeginFileChange, (), { await fwPage.beginFileChange(); });
EM_JS(int, webEndFileChangeNow, (), { return fwPage.endFileChangeNow() ? 1 : 0; });
EM_ASYNC_JS(int, webStoreFileChange, (), { return (await fwPage.endFileChange()) ? 1 : 0; });
EM_JS(void, webSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, webShowKeys, (const uint32_t* keys, const char* const* labels, int count), {
    var shown = [];
    for (var i = 0; i < count; ++i)
        shown.push({key : HEAPU32[(keys >> 2) + i], label : UTF8ToString(HEAPU32[(labels >> 2) + i])});
    fwPage.showKeys(shown);
});
EM_JS(void, webShutdown, (), { fwPage.programEnded(); });
EM_JS(void, webPrintText, (const char* bytes, size_t size), { fwPage.printText(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, webPrintImage, (const uint8_t* grey, int width, int height),
      { fwPage.printImage(HEAPU8.slice(grey, grey + width * height), width, height); });
EM_JS(void, webPrintSizedImage, (const uint8_t* grey, int width, int height, int dotsPerInch),
      { fwPage.printSizedImage(HEAPU8.slice(grey, grey + width * height), width, height, dotsPerInch); });

namespace {

const int KEY_NAME_SIZE = 16;

struct WebKeyName {
    const char* name;  // the browser's KeyboardEvent.key
    uint16_t key;
};

const WebKeyName WEB_KEYS[] = {
    {"Escape", BIOS_ESC},  {"Enter", BIOS_ENTER},    {"Tab", BIOS_TAB},        {"Backspace", BIOS_BACKSPACE},
    {"ArrowUp", BIOS_UP},  {"ArrowDown", BIOS_DOWN}, {"ArrowLeft", BIOS_LEFT}, {"ArrowRight", BIOS_RIGHT},
    {"PageUp", BIOS_PGUP}, {"PageDown", BIOS_PGDN},  {"Home", BIOS_HOME},      {"End", BIOS_END},
    {"Insert", BIOS_INS},  {"Delete", BIOS_DEL},
};

// The canvas's pixels as last painted: as the program gave them, and R G B
// A in memory order.
uint32_t painted[SCREEN_WIDTH * SCREEN_HEIGHT];
uint32_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT];
int paintedWidth = 0, paintedHeight = 0;

bool sameRow(const uint32_t* a, const uint32_t* b, int width) {
    // Two pixels a step: the rows are 8-byte aligned (even widths).
    const uint64_t* x = reinterpret_cast<const uint64_t*>(a);
    const uint64_t* y = reinterpret_cast<const uint64_t*>(b);
    for (int i = 0; i < width / 2; ++i)
        if (x[i] != y[i]) return false;
    return width % 2 == 0 || a[width - 1] == b[width - 1];
}

// The BIOS key of a browser key with its modifiers; 0 when it has none.
uint16_t biosKeyOf(const char* name, int modifiers) {
    for (const WebKeyName& k : WEB_KEYS)
        if (std::strcmp(name, k.name) == 0) return k.key;
    // No browser's name: the page's for Tab with Shift.
    if (std::strcmp(name, "ShiftTab") == 0) return BIOS_SHIFT_TAB;
    if (name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int n = name[1] - '0';
        if (name[2] >= '0' && name[2] <= '9' && name[3] == '\0')
            n = n * 10 + (name[2] - '0');
        else if (name[2] != '\0')
            return 0;
        return n >= 1 && n <= 12 ? biosFunctionKey(n) : 0;
    }
    if (name[0] == '\0' || name[1] != '\0') return 0;  // other named keys, or not one character
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c < 32 || c > 126) return 0;
    unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    if (modifiers & WEB_INPUT_ALT) return altKeyCode(lower);
    if (modifiers & WEB_INPUT_CTRL) return lower >= 'a' && lower <= 'z' ? controlKeyCode(lower) : 0;
    return keyCodeForCharacter(c);
}

// The oldest queued event the program knows; keys it does not are dropped.
bool takeInput(InputEvent* event) {
    char name[KEY_NAME_SIZE];
    int point[2];
    for (;;) {
        int taken = webNextInput(name, sizeof name, point);
        if (!(taken & WEB_INPUT_TAKEN)) return false;
        if (taken & WEB_INPUT_CLICK) {
            *event = InputEvent{INPUT_CLICK, 0, point[0], point[1]};
            return true;
        }
        if (taken & WEB_INPUT_WHEEL) {
            uint16_t key = std::strcmp(name, "ArrowUp") == 0 ? BIOS_UP : BIOS_DOWN;
            *event = InputEvent{INPUT_WHEEL, key, point[0], point[1]};
            return true;
        }
        bool pasted = (taken & WEB_INPUT_PASTED) != 0;
        // A letter outside ASCII: its code page 437 code, or the bell when
        // typed (a paste leaves it out).
        uint16_t key = (taken & WEB_INPUT_CHARACTER) ? keyOfTypedCharacter(static_cast<uint32_t>(point[0]))
                                                     : biosKeyOf(name, taken);
        if (key == 0 && (taken & WEB_INPUT_CHARACTER) && !pasted) webBeep();
        if (key == 0) continue;
        *event = InputEvent{pasted ? INPUT_PASTED_KEY : INPUT_KEY, key, 0, 0};
        return true;
    }
}

bool webBackendOpen() {
    return webOpen() != 0;
}

void webBackendClose() {
    webClose();
    paintedWidth = 0;  // the canvas is cleared: all of it again next time
}

// Only the rows that changed since the last paint go to the canvas, and
// nothing when none did: the program shows its screen before every read.
void webPresent(const uint32_t* pixels, int width, int height) {
    if (width * height > SCREEN_WIDTH * SCREEN_HEIGHT) return;
    bool whole = width != paintedWidth || height != paintedHeight;
    int top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = pixels + y * width;
        uint32_t* last = painted + y * width;
        if (!whole && sameRow(from, last, width)) continue;
        uint32_t* to = rgba + y * width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = from[x];
            last[x] = p;
            to[x] = 0xFF000000u | (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
        if (y < top) top = y;
        bottom = y + 1;
    }
    paintedWidth = width;
    paintedHeight = height;
    if (top < bottom) webPaint(rgba, width, height, top, bottom - top);
}

// Every wait gives the browser its turn, even with a key queued, so the
// canvas shows and the tab answers. A key read waits until a key comes, and
// the canvas says so meanwhile.
// The one poll that does not wait is the look for more events right after
// one was delivered: the program is about to act on that one, and the
// canvas shows its answer a turn sooner.
bool justDelivered = false;

bool webPoll(InputEvent* event, int waitMs) {
    if (waitMs == 0 && justDelivered) {
        justDelivered = takeInput(event);
        if (justDelivered) return true;
    } else if (waitMs == WAIT_FOR_INPUT) {
        webSetWaiting(1);
        webWait(-1);  // without limit
        webSetWaiting(0);
    } else {
        webWait(waitMs);
    }
    justDelivered = takeInput(event);
    return justDelivered;
}

void webFilesChanged() {
    if (webFilesToStore()) webStoreFiles();
}

// A file opened when no other tab has stored anything since this one read
// the folder: nothing to read, and no wait.
void webRefresh() {
    if (webFilesStale()) webRefreshFiles();
}

// False when storage refused the change (the folder is back as it was kept).
bool webEndFileChange() {
    return webEndFileChangeNow() != 0 || webStoreFileChange() != 0;
}

void webTextEntry(bool reading) {
    webSetTextEntry(reading ? 1 : 0);
}

// The screen's keys for the strip, as plain arrays.
void webKeys(const ShownKey* keys, int count) {
    constexpr int MOST = 64;
    uint32_t codes[MOST];
    const char* labels[MOST];
    int n = count < MOST ? count : MOST;
    for (int i = 0; i < n; ++i) {
        codes[i] = keys[i].key;
        labels[i] = keys[i].label;
    }
    webShowKeys(codes, labels, n);
}

void webTitle(const char* title) {
    webSetTitle(title);
}

const PrintDialog WEB_PRINT_DIALOG = {webPrintText, webPrintImage, webPrintSizedImage};
const SharedFolder WEB_FOLDER = {webRefresh, webBeginFileChange, webEndFileChange};

}  // namespace

const HostBackend WEB_BACKEND = {
    "web",           true,     true,        webBackendOpen,    webBackendClose, webPresent,   webPoll, webBeep,
    webFilesChanged, webTitle, webShutdown, &WEB_PRINT_DIALOG, &WEB_FOLDER,     webTextEntry, nullptr, webKeys,
};
