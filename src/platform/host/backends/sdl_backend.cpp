// The sdl backend: a resizable window that shows the screen of the mode in
// force, crisp and in shape; the window's keys as BIOS key codes (letters of
// code page 437 as its codes), its left clicks and turns of the wheel at
// screen pixels, and pasted text (Ctrl+V, Shift+Insert, a middle click) as
// pasted keys; the bell as a beep, or a flash of the border where there is
// no sound.
//
// libSDL2 is loaded when the window is first wanted, not linked: a program
// that runs headless never maps it nor the dozens of libraries it brings.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>

#include "platform/base/cp437.h"
#include "platform/base/keys.h"
#include "platform/base/screen_size.h"
#include "platform/base/shared_library.h"
#include "platform/host/backend.h"
#include "platform/host/backends/window_fit.h"

namespace {

// Every SDL function the backend calls, taken from the library once loaded.
// clang-format off
#define FLETCHWISE_SDL_FUNCTIONS(X) \
    X(SDL_CloseAudioDevice) \
    X(SDL_CreateRenderer) \
    X(SDL_CreateTexture) \
    X(SDL_CreateWindow) \
    X(SDL_Delay) \
    X(SDL_DestroyRenderer) \
    X(SDL_DestroyTexture) \
    X(SDL_DestroyWindow) \
    X(SDL_GetClipboardText) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetDisplayUsableBounds) \
    X(SDL_GetModState) \
    X(SDL_GetMouseState) \
    X(SDL_GetPrimarySelectionText) \
    X(SDL_GetRendererOutputSize) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowSize) \
    X(SDL_InitSubSystem) \
    X(SDL_LockAudioDevice) \
    X(SDL_OpenAudioDevice) \
    X(SDL_PauseAudioDevice) \
    X(SDL_PollEvent) \
    X(SDL_Quit) \
    X(SDL_QuitSubSystem) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderFillRects) \
    X(SDL_RenderPresent) \
    X(SDL_SetHint) \
    X(SDL_SetRenderDrawColor) \
    X(SDL_SetTextureScaleMode) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowMinimumSize) \
    X(SDL_SetWindowTitle) \
    X(SDL_StartTextInput) \
    X(SDL_UnlockAudioDevice) \
    X(SDL_UpdateTexture) \
    X(SDL_WaitEventTimeout) \
    X(SDL_free) \
    X(SDL_getenv) \
    X(SDL_strcmp)
// clang-format on

// libSDL2 by the soname the program would have linked, loaded on the first
// call; not there or lacking a function, it is no display.
FLETCHWISE_SHARED_LIBRARY(loadSdl, "libSDL2-2.0.so.0", "no window", FLETCHWISE_SDL_FUNCTIONS)

struct Window {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* vgaTexture = nullptr;
    SDL_Texture* mcgaTexture = nullptr;
    SDL_Texture* shown = nullptr;   // the texture last presented
    std::deque<InputEvent> events;  // taken from SDL, not yet handed on
    std::string title = "FLETCHWISE PLUS";
    bool audioTried = false;
    SDL_AudioDeviceID audio = 0;
};
Window sdl;

// Keys without a character of their own, by the name the key table gives them.
struct SdlKeyName {
    SDL_Keycode sym;
    const char* name;
};
const SdlKeyName SDL_KEY_NAMES[] = {
    {SDLK_ESCAPE, "esc"},  {SDLK_RETURN, "enter"},   {SDLK_KP_ENTER, "kpenter"},
    {SDLK_TAB, "tab"},     {SDLK_BACKSPACE, "bksp"}, {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},   {SDLK_LEFT, "left"},      {SDLK_RIGHT, "right"},
    {SDLK_PAGEUP, "pgup"}, {SDLK_PAGEDOWN, "pgdn"},  {SDLK_HOME, "home"},
    {SDLK_END, "end"},     {SDLK_INSERT, "ins"},     {SDLK_DELETE, "del"},
    {SDLK_F1, "f1"},       {SDLK_F2, "f2"},          {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},       {SDLK_F5, "f5"},          {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},       {SDLK_F8, "f8"},          {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},     {SDLK_F11, "f11"},        {SDLK_F12, "f12"},
};

bool specialKey(SDL_Keycode sym, uint16_t& key) {
    for (const SdlKeyName& k : SDL_KEY_NAMES)
        if (k.sym == sym) {
            key = namedKeyCode(k.name);
            return true;
        }
    return false;
}

void pushKey(uint16_t key, InputKind kind = INPUT_KEY) {
    sdl.events.push_back(InputEvent{kind, key, 0, 0});
}

// More than any entry field takes; the rest of a longer paste is dropped.
constexpr size_t PASTE_LIMIT = 1024;

void sdlBeep();

// Typed text as the keys that type it; a character no key types rings the
// bell, as the keyboard would.
void typeText(const char* text) {
    std::string typed(text);
    size_t at = 0;
    uint32_t c = 0;
    bool untypable = false;
    while (nextUtf8(typed, at, c)) {
        if (uint16_t key = keyOfTypedCharacter(c))
            pushKey(key);
        else
            untypable = true;
    }
    if (untypable) sdlBeep();
}

// The clipboard's text (Ctrl+V, Shift+Insert) or the selection's (a middle
// click) as keys of pasted text, which only an entry field reads: without
// its line ends, and without what typing could not give.
void paste(bool selection) {
    char* text = selection ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
    if (!text) return;
    std::string pasted(text);
    SDL_free(text);
    size_t at = 0, count = 0;
    uint32_t c = 0;
    while (count < PASTE_LIMIT && nextUtf8(pasted, at, c)) {
        ++count;
        if (uint16_t key = keyOfTypedCharacter(c)) pushKey(key, INPUT_PASTED_KEY);
    }
}

// Desktop full screen: the desktop's own mode, so nothing on the monitor
// changes but the window.
void toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void keyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode sym = event.keysym.sym;
    uint16_t mod = event.keysym.mod;
    uint16_t key;
    // F11 and Alt+Enter belong to the window, never to the program.
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) {
        if (!event.repeat) toggleFullScreen();
        return;
    }
    if ((sym == SDLK_v && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) || (sym == SDLK_INSERT && (mod & KMOD_SHIFT))) {
        paste(false);
        return;
    }
    if (sym == SDLK_TAB && (mod & KMOD_SHIFT) && !(mod & (KMOD_ALT | KMOD_CTRL))) {
        pushKey(BIOS_SHIFT_TAB);
        return;
    }
    if (specialKey(sym, key)) {
        pushKey(key);
        return;
    }
    bool letter = sym >= SDLK_a && sym <= SDLK_z, digit = sym >= SDLK_0 && sym <= SDLK_9;
    // SDL's key codes of letters and digits are their ASCII characters.
    if ((mod & KMOD_ALT) && (letter || digit))
        pushKey(altKeyCode(static_cast<unsigned char>(sym)));
    else if ((mod & KMOD_CTRL) && letter)
        pushKey(controlKeyCode(static_cast<unsigned char>(sym)));
    // Everything else arrives as text input, with shift and layout applied.
}

void textInput(const SDL_TextInputEvent& event) {
    if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) return;  // taken by keyDown
    typeText(event.text);
}

void destroyWindow() {
    if (sdl.mcgaTexture) SDL_DestroyTexture(sdl.mcgaTexture);
    if (sdl.vgaTexture) SDL_DestroyTexture(sdl.vgaTexture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.mcgaTexture = sdl.vgaTexture = sdl.shown = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    sdl.events.clear();
}

void beepCallback(void* userData, Uint8* stream, int length) {
    // A short square wave at 800 Hz; the counter in userData tracks samples left.
    int* left = static_cast<int*>(userData);
    static int phase = 0;
    for (int i = 0; i < length; ++i) {
        if (*left > 0) {
            stream[i] = static_cast<Uint8>(((phase++ / 28) & 1) ? 160 : 96);
            --*left;
        } else {
            stream[i] = 128;
        }
    }
}
int beepSamplesLeft = 0;

// The libraries under SDL write to standard error as they look for a display
// or a sound card ("XDG_RUNTIME_DIR is invalid", many lines a missing card):
// standard error is muted while they look.
struct QuietStandardError {
    int saved = -1;
    QuietStandardError() {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        std::fflush(stderr);
        saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(saved);
            saved = -1;
        }
        ::close(null);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
};

// False when there is no display to show a window on.
bool startVideo() {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing; that
    // is no screen unless someone asked for such a driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl.videoStarted = true;
    return true;
}

bool sdlOpen() {
    if (sdl.window) return true;
    if (!loadSdl()) return false;
    if (!sdl.videoStarted && !startVideo()) {
        std::fputs("fletchwise: no display found: set DISPLAY, or FLETCHWISE_VIDEO=headless for scripts\n", stderr);
        return false;
    }
    QuietStandardError quiet;
    // Nearest pixel: the picture is scaled, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A 16-colour picture scaled by whole factors is drawn by SDL's own
    // software renderer straight into the window: the OpenGL stack (on most
    // machines without a graphics card, Mesa with LLVM and a thread a core)
    // would cost a window a few times the memory and the start-up time, and
    // a loaded machine keeps such a window from appearing for seconds. The
    // environment's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still
    // choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        int fx = usable.w / SCREEN_WIDTH, fy = usable.h / SCREEN_HEIGHT;
        factor = fx < fy ? fx : fy;
        if (factor < 1) factor = 1;
    }
    sdl.window =
        SDL_CreateWindow(sdl.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * factor,
                         SCREEN_HEIGHT * factor, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) return false;
    SDL_SetWindowMinimumSize(sdl.window, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        destroyWindow();
        return false;
    }
    sdl.vgaTexture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                       SCREEN_HEIGHT);
    sdl.mcgaTexture =
        SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, MCGA_WIDTH, MCGA_HEIGHT);
    if (!sdl.vgaTexture || !sdl.mcgaTexture) {
        destroyWindow();
        return false;
    }
    SDL_SetTextureScaleMode(sdl.vgaTexture, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(sdl.mcgaTexture, SDL_ScaleModeNearest);
    SDL_StartTextInput();
    return true;
}

void sdlClose() {
    destroyWindow();
}

// Where the picture goes in the window, in drawable pixels (more than the
// window's size on a high-density display).
FitRect pictureRect() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(sdl.renderer, &width, &height) != 0) SDL_GetWindowSize(sdl.window, &width, &height);
    return screenFitRect(width, height);
}

// The last screen presented, again (uncovered, resized, full screen). A
// flash shows the border round the picture in light grey, as a bell.
void showTexture(bool flash = false) {
    if (!sdl.window || !sdl.shown) return;
    FitRect fit = pictureRect();
    uint8_t border = flash ? 0xAA : 0;
    SDL_SetRenderDrawColor(sdl.renderer, border, border, border, 255);
    SDL_RenderClear(sdl.renderer);
    // 320x200 is stretched to the 4:3 screen, as the monitor showed it.
    SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(sdl.renderer, sdl.shown, nullptr, &to);
    if (flash) {
        // A picture that fills the window has no border of its own: its edge
        // flashes instead.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
        int edge = h / 60 > 4 ? h / 60 : 4;
        SDL_Rect edges[4] = {{0, 0, w, edge}, {0, h - edge, w, edge}, {0, 0, edge, h}, {w - edge, 0, edge, h}};
        SDL_RenderFillRects(sdl.renderer, edges, 4);
    }
    SDL_RenderPresent(sdl.renderer);
}

void sdlPresent(const uint32_t* pixels, int width, int) {
    if (!sdl.window) return;
    sdl.shown = width == MCGA_WIDTH ? sdl.mcgaTexture : sdl.vgaTexture;
    SDL_UpdateTexture(sdl.shown, nullptr, pixels, width * 4);
    showTexture();
}

// The screen pixel under a point of the window; false where the picture is
// not.
bool screenPointOf(int windowX, int windowY, int* screenX, int* screenY) {
    if (!sdl.window || !sdl.renderer) return false;
    int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
    SDL_GetWindowSize(sdl.window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(sdl.renderer, &drawW, &drawH) != 0 || windowW <= 0 || windowH <= 0) {
        drawW = windowW;
        drawH = windowH;
    }
    // Window points to drawable pixels.
    int x = static_cast<int>(static_cast<long>(windowX) * drawW / windowW);
    int y = static_cast<int>(static_cast<long>(windowY) * drawH / windowH);
    return screenPointIn(screenFitRect(drawW, drawH), x, y, screenX, screenY);
}

// A left click at a point of the window: the screen pixel under it, if the
// picture is there.
void click(int windowX, int windowY) {
    int screenX, screenY;
    if (screenPointOf(windowX, windowY, &screenX, &screenY))
        sdl.events.push_back(InputEvent{INPUT_CLICK, 0, screenX, screenY});
}

// More notches than any turn of a real wheel gives at once.
constexpr int WHEEL_NOTCHES_AT_MOST = 10;

// A turn of the wheel over the picture: Up or Down a notch, at the pixel
// under the mouse, where a screen scrolls as those keys do.
void wheel(const SDL_MouseWheelEvent& event) {
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    int windowX = 0, windowY = 0, screenX, screenY;
    SDL_GetMouseState(&windowX, &windowY);
    if (notches == 0 || !screenPointOf(windowX, windowY, &screenX, &screenY)) return;
    uint16_t key = notches > 0 ? BIOS_UP : BIOS_DOWN;
    int count = notches > 0 ? notches : -notches;
    if (count > WHEEL_NOTCHES_AT_MOST) count = WHEEL_NOTCHES_AT_MOST;
    for (int i = 0; i < count; ++i) sdl.events.push_back(InputEvent{INPUT_WHEEL, key, screenX, screenY});
}

// Takes SDL's events into the queue, waiting up to waitMs for the first.
void pump(int waitMs) {
    SDL_Event event;
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        switch (event.type) {
            case SDL_QUIT:
                sdl.events.push_back(InputEvent{INPUT_CLOSE, 0, 0, 0});
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        sdl.events.push_back(InputEvent{INPUT_CLOSE, 0, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        showTexture();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                keyDown(event.key);
                break;
            case SDL_TEXTINPUT:
                textInput(event.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y);
                if (event.button.button == SDL_BUTTON_MIDDLE) paste(true);
                break;
            case SDL_MOUSEWHEEL:
                wheel(event.wheel);
                break;
            default:
                break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

bool sdlPoll(InputEvent* event, int waitMs) {
    // A key read asks again until a key comes; slices keep the window answering.
    if (waitMs == WAIT_FOR_INPUT) waitMs = 50;
    if (!sdl.videoStarted) {
        if (waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return false;
    }
    if (sdl.events.empty()) pump(waitMs);
    if (sdl.events.empty()) return false;
    *event = sdl.events.front();
    sdl.events.pop_front();
    return true;
}

// Long work answers the window manager's pings and draws an uncovered
// window again; the input waits in the queue for the next poll.
void sdlKeepAnswering() {
    if (sdl.videoStarted) pump(0);
}

void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(quietAlsaError);
    // Kept loaded: the handler lives in the library's state.
}

void openAudio() {
    sdl.audioTried = true;
    silenceAlsa();
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = 1024;
    want.callback = beepCallback;
    want.userdata = &beepSamplesLeft;
    sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sdl.audio) SDL_PauseAudioDevice(sdl.audio, 0);
}

void sdlBeep() {
    if (!sdl.window) return;
    if (!sdl.audioTried) openAudio();
    if (!sdl.audio) {
        // No sound: the border flashes for a moment instead.
        showTexture(true);
        SDL_Delay(120);
        showTexture();
        return;
    }
    SDL_LockAudioDevice(sdl.audio);
    beepSamplesLeft = 44100 / 8;
    SDL_UnlockAudioDevice(sdl.audio);
}

void sdlFilesChanged() {}

void sdlSetTitle(const char* title) {
    sdl.title = title ? title : "";
    if (sdl.window) SDL_SetWindowTitle(sdl.window, sdl.title.c_str());
}

void sdlShutdown() {
    if (!sdl.videoStarted && !sdl.audioTried) return;
    destroyWindow();
    {
        // Closing the sound device can be as noisy as opening it.
        QuietStandardError quiet;
        if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
        sdl.audio = 0;
        SDL_Quit();
    }
    sdl.videoStarted = false;
    sdl.audioTried = false;
}

}  // namespace

const HostBackend SDL_BACKEND = {
    "sdl",           true,        true,        sdlOpen, sdlClose, sdlPresent, sdlPoll,          sdlBeep,
    sdlFilesChanged, sdlSetTitle, sdlShutdown, nullptr, nullptr,  nullptr,    sdlKeepAnswering, nullptr,
};
