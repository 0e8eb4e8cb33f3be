// The sdl backend: a window that shows the screen of the mode in force, the
// window's keys as BIOS key codes, and the bell's beep. Headless runs never
// call SDL.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace {

// State shared by the functions below: the window with its renderer and textures, the queue of
// keys waiting to be read, and the audio device. The parts live for different spans. destroyWindow
// drops the window and its keys, while the video and audio subsystems stay up until
// backendShutdown.
struct Window {
    // Set once SDL video is up with an acceptable driver, and kept when the window closes, so that
    // reopening skips the initialisation.
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* vgaTexture = nullptr;
    SDL_Texture* mcgaTexture = nullptr;
    // BIOS key codes, oldest at the front; backendPump fills it by way of keyDown and textInput.
    std::deque<uint16_t> keys;
    // Set at the first beep whether or not a device opened, so a machine without sound is not
    // asked again at each beep.
    bool audioTried = false;
    SDL_AudioDeviceID audio = 0;
};
Window sdl;

// Sized for the larger of the two screens; the 320x200 one fills just the first 64000 entries,
// packed without gaps.
uint32_t pixelsRgb[SCREEN_WIDTH * SCREEN_HEIGHT];

// Keys without a character of their own, as the BIOS reports them.
bool specialKey(SDL_Keycode sym, uint16_t& key) {
    switch (sym) {
        case SDLK_ESCAPE: key = keyOf(0x01, 27); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = keyOf(0x1C, 13); return true;
        case SDLK_TAB: key = keyOf(0x0F, 9); return true;
        case SDLK_BACKSPACE: key = keyOf(0x0E, 8); return true;
        case SDLK_UP: key = keyOf(0x48, 0); return true;
        case SDLK_DOWN: key = keyOf(0x50, 0); return true;
        case SDLK_LEFT: key = keyOf(0x4B, 0); return true;
        case SDLK_RIGHT: key = keyOf(0x4D, 0); return true;
        case SDLK_PAGEUP: key = keyOf(0x49, 0); return true;
        case SDLK_PAGEDOWN: key = keyOf(0x51, 0); return true;
        case SDLK_HOME: key = keyOf(0x47, 0); return true;
        case SDLK_END: key = keyOf(0x4F, 0); return true;
        case SDLK_INSERT: key = keyOf(0x52, 0); return true;
        case SDLK_DELETE: key = keyOf(0x53, 0); return true;
        case SDLK_F11: key = keyOf(0x85, 0); return true;
        case SDLK_F12: key = keyOf(0x86, 0); return true;
        default: break;
    }
    // F1 to F10 have consecutive key codes in SDL and consecutive scan codes, so F3 gives 0x3B + 2
    // = 0x3D. F11 and F12 lie outside that run of scan codes and have their own cases above.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        key = keyOf(0x3B + static_cast<int>(sym - SDLK_F1), 0);
        return true;
    }
    return false;
}

// Queues the keys that yield no usable text: the special ones, whatever modifiers are held, then
// Alt and Ctrl combinations. Alt is tested first, so it wins when both are down. Alt+X queues
// 0x2D00, Ctrl+C 0x2E03. A plain letter must not be queued here, or it would appear twice, since
// textInput delivers it as well.
void keyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode sym = event.keysym.sym;
    uint16_t mod = event.keysym.mod;
    uint16_t key;
    if (specialKey(sym, key)) {
        sdl.keys.push_back(key);
        return;
    }
    bool letter = sym >= SDLK_a && sym <= SDLK_z, digit = sym >= SDLK_0 && sym <= SDLK_9;
    // SDL's key codes of letters and digits are their ASCII characters.
    if ((mod & KMOD_ALT) && (letter || digit)) sdl.keys.push_back(altKeyCode(static_cast<unsigned char>(sym)));
    else if ((mod & KMOD_CTRL) && letter) sdl.keys.push_back(controlKeyCode(static_cast<unsigned char>(sym)));
    // Everything else arrives as text input, with shift and layout applied.
}

void textInput(const SDL_TextInputEvent& event) {
    if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) return;  // taken by keyDown
    // One event can carry several characters as UTF-8. Bytes outside printable ASCII, which
    // include every byte of a multi-byte character, are dropped.
    for (const char* p = event.text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127) sdl.keys.push_back(keyCodeForCharacter(c));
    }
}

// Also cleans up after a partly failed backendOpenWindow, hence the test of each pointer. Textures
// go before their renderer, because destroying a renderer frees its textures and would leave these
// pointers dangling. Clearing the queue keeps old keys from reaching the next window.
void destroyWindow() {
    if (sdl.mcgaTexture) SDL_DestroyTexture(sdl.mcgaTexture);
    if (sdl.vgaTexture) SDL_DestroyTexture(sdl.vgaTexture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.mcgaTexture = sdl.vgaTexture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    sdl.keys.clear();
}

// Called by SDL on its audio thread. With one 8-bit channel a byte is a sample, so length counts
// samples. The level flips every 28 samples, a period of 56, and 44100 / 56 is about 788 Hz. Once
// the count is used up it writes 128, the silent middle of unsigned 8-bit sound.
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

}  // namespace

bool backendOpenWindow() {
    readVideoSetting();
    if (headlessVideo()) return true;
    if (sdl.window) return true;
    if (!sdl.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Without a display SDL falls back to drivers that show nothing; that
        // is no screen unless someone asked for such a driver.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // Set only after the driver check, so a refused attempt starts from the beginning next
        // time.
        sdl.videoStarted = true;
    }
    // The largest whole multiple that fits the usable desktop, so pixels stay evenly sized. With
    // 1920x1040 usable, the width allows 3 and the height 2, giving a 1280x960 window. It stays 1
    // when the bounds are unknown or too small.
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        int fx = usable.w / SCREEN_WIDTH, fy = usable.h / SCREEN_HEIGHT;
        factor = fx < fy ? fx : fy;
        if (factor < 1) factor = 1;
    }
    sdl.window = SDL_CreateWindow("FLETCHWISE PLUS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor, SDL_WINDOW_SHOWN);
    if (!sdl.window) return false;
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        destroyWindow();
        return false;
    }
    // Drawing is in 640x480 units from here on; SDL scales it to the real window size.
    SDL_RenderSetLogicalSize(sdl.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    // RGB888 takes four bytes a pixel, laid out as the 0xRRGGBB values shownScreen writes, so they
    // are uploaded unconverted.
    sdl.vgaTexture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       SCREEN_WIDTH, SCREEN_HEIGHT);
    sdl.mcgaTexture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        MCGA_WIDTH, MCGA_HEIGHT);
    if (!sdl.vgaTexture || !sdl.mcgaTexture) {
        destroyWindow();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void backendCloseWindow() {
    if (headlessVideo() || !sdl.window) return;
    // Mode 0x13 still needs the window; it goes at exit.
    if (mcgaActive()) return;
    destroyWindow();
}

void backendPresent() {
    if (headlessVideo() || !sdl.window) return;
    int width, height;
    shownScreen(pixelsRgb, &width, &height);
    SDL_Texture* texture = mcgaActive() ? sdl.mcgaTexture : sdl.vgaTexture;
    // The pitch follows the screen in force: 2560 bytes a row at width 640, 1280 at 320.
    SDL_UpdateTexture(texture, nullptr, pixelsRgb, width * 4);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    // 320x200 is stretched to the 4:3 screen, as the monitor showed it.
    SDL_RenderCopy(sdl.renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
}

void backendPump(int waitMs) {
    // With no SDL video there are no events to wait for, but the caller still gets its full delay.
    if (headlessVideo() || !sdl.videoStarted) {
        if (waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    SDL_Event event;
    // Only the first event is waited for; the loop then drains whatever else is queued without
    // blocking. An event of any kind ends the wait early, so the call may return before waitMs has
    // passed and without a key.
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        switch (event.type) {
            case SDL_QUIT:
                closegraph();
                exitProgram(1);
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    closegraph();
                    exitProgram(1);
                }
                // The window system may have lost the contents, so the screen is drawn again.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) backendPresent();
                break;
            case SDL_KEYDOWN: keyDown(event.key); break;
            case SDL_TEXTINPUT: textInput(event.text); break;
            default: break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

bool backendPeekKey(uint16_t* key) {
    if (sdl.keys.empty()) return false;
    *key = sdl.keys.front();
    return true;
}

bool backendTakeKey(uint16_t* key) {
    if (!backendPeekKey(key)) return false;
    sdl.keys.pop_front();
    return true;
}

void backendBeep() {
    if (headlessVideo() || !sdl.window) return;
    if (!sdl.audioTried) {
        sdl.audioTried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = 44100;
            want.format = AUDIO_U8;
            want.channels = 1;
            want.samples = 1024;
            want.callback = beepCallback;
            want.userdata = &beepSamplesLeft;
            sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            // Devices open paused. This one then runs on, playing silence between beeps.
            if (sdl.audio) SDL_PauseAudioDevice(sdl.audio, 0);
        }
    }
    if (!sdl.audio) return;
    // The callback changes the same counter on the audio thread, so it is set under the device
    // lock. 44100 / 8 = 5512 samples last about an eighth of a second; a beep during another
    // restarts the count and does not add to it.
    SDL_LockAudioDevice(sdl.audio);
    beepSamplesLeft = 44100 / 8;
    SDL_UnlockAudioDevice(sdl.audio);
}

void backendShutdown() {
    // Leaves SDL untouched when neither video nor audio was ever tried, as in a headless run.
    if (!sdl.videoStarted && !sdl.audioTried) return;
    // Closing the device stops the callback before the rest is torn down.
    if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
    sdl.audio = 0;
    destroyWindow();
    SDL_Quit();
    sdl.videoStarted = false;
    sdl.audioTried = false;
}
