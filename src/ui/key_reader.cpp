#include "ui/key_reader.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/keys.h"
#include "platform/input/keyboard.h"
#include "ui/click_map.h"

namespace {

// The keys last handed to the host.
std::vector<KeyPlace> keysShown;

// A host that shows the screen's keys its own way gets them before each
// read, when they changed: from what the screen shows, so every screen's
// keys come, whatever draws them.
void showKeys() {
    if (!keysShownByHost()) return;
    std::vector<KeyPlace> now;
    shownKeyPlaces(now);
    bool same = now.size() == keysShown.size();
    for (size_t i = 0; same && i < now.size(); ++i)
        same = now[i].key == keysShown[i].key && now[i].label == keysShown[i].label;
    if (same) return;
    keysShown = std::move(now);
    std::vector<ShownKey> keys;
    for (const KeyPlace& k : keysShown) keys.push_back(ShownKey{k.key, k.label.c_str()});
    showKeysToHost(keys.data(), static_cast<int>(keys.size()));
}

// The next key typed, or pressed by a click on the click map; with list not
// 0, a click on one of its choices too.
uint16_t nextKey(int list, int* choice) {
    for (;;) {
        showKeys();
        uint16_t bios = 0;
        ScreenClick click{};
        if (!readKeyOrClick(&bios, &click)) return programKey(bios);
        if (click.wheel != 0) {
            if (wheelPlaceAt(click.x, click.y)) return programKey(click.wheel);
            continue;
        }
        ClickPlace place{};
        if (!clickPlaceAt(click.x, click.y, &place)) continue;
        if (place.key != 0) return place.key;
        if (list != 0 && place.list == list) {
            *choice = place.index;
            return KEY_CHOICE;
        }
    }
}

}  // namespace

uint16_t readKey() {
    return nextKey(0, nullptr);
}

uint16_t readKeyOrChoice(int list, int* choice) {
    return nextKey(list, choice);
}

uint16_t readKeyAmong(const char* keys, int16_t* lastKey) {
    for (;;) {
        uint16_t key = readKey();
        if (lastKey) *lastKey = static_cast<int16_t>(key);
        if (key == 0 || key > 0x7F) continue;
        uint16_t folded = (key >= 'a' && key <= 'z') ? static_cast<uint16_t>(key - 'a' + 'A') : key;
        if (std::strchr(keys, folded) != nullptr) return folded;
    }
}

int readConsoleKeystroke() {
    // The key whole: its scan code cannot reach the next read.
    uint16_t key = nextKey(0, nullptr);
    return key < 0x100 ? key : 0;
}

uint16_t keyOfLabel(const char* label, int length) {
    if (!label || length <= 0) return 0;
    // A key's own name (Esc, PgDn, F1, ...) presses that key, not its first letter.
    if (length > 1) {
        for (int i = 0; i < NAMED_KEY_COUNT; ++i) {
            const char* name = NAMED_KEYS[i].name;
            if (std::strcmp(name, "lt") != 0 && std::strlen(name) == static_cast<size_t>(length) &&
                strncasecmp(label, name, static_cast<size_t>(length)) == 0)
                return programKey(NAMED_KEYS[i].key);
        }
    }
    unsigned char c = static_cast<unsigned char>(label[0]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c;
    return 0;
}
