// The click map. Each place keeps a fingerprint of the pixels it covered when
// it was added, so nothing has to tell the map when a panel or a fresh screen
// covers it: a place whose pixels changed is no longer shown.
#include "ui/click_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/screen/graphics.h"

namespace {

// Enough for every screen's places many times over; beyond it the places
// no longer shown go first, then the oldest.
constexpr size_t MAX_PLACES = 512;

using Place = KeptPlace;

std::vector<Place> places;
std::vector<Place>* keptPlaces = nullptr;
// Panels drawn so far: each starts a layer of places over those before it.
unsigned layers = 0;

// An FNV-1a-style hash of the rectangle's colour numbers (inside the
// screen), 8 at a time in four lanes along each row: a screen's places are
// fingerprinted every time it is drawn.
uint64_t fingerprintOf(int left, int top, int right, int bottom) {
    const uint64_t PRIME = 1099511628211ull;
    uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
    size_t width = static_cast<size_t>(right - left + 1);
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = screenRow(y) + left;
        size_t x = 0;
        for (; x + 32 <= width; x += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                uint64_t eight;
                std::memcpy(&eight, row + x + 8 * lane, 8);
                lanes[lane] = (lanes[lane] ^ eight) * PRIME;
            }
        }
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, row + x, 8);
            lanes[0] = (lanes[0] ^ eight) * PRIME;
        }
        for (; x < width; ++x) lanes[0] = (lanes[0] ^ row[x]) * PRIME;
    }
    uint64_t hash = lanes[0];
    for (int lane = 1; lane < 4; ++lane) hash = (hash ^ lanes[lane]) * PRIME;
    return hash;
}

bool stillShown(const Place& place) {
    return fingerprintOf(place.left, place.top, place.right, place.bottom) == place.fingerprint;
}

void makeRoom() {
    if (places.size() < MAX_PLACES) return;
    places.erase(std::remove_if(places.begin(), places.end(), [](const Place& p) { return !stillShown(p); }),
                 places.end());
    if (places.size() >= MAX_PLACES) places.erase(places.begin(), places.begin() + MAX_PLACES / 2);
}

// A place drawn again where it was replaces the old one of its kind, whatever it was.
bool replaces(const Place& place, const Place& p) {
    return p.wheel == place.wheel && p.hint == place.hint && p.left == place.left && p.top == place.top &&
           p.right == place.right && p.bottom == place.bottom && (!place.hint || p.what.key == place.what.key);
}

void putPlace(const Place& place) {
    places.erase(std::remove_if(places.begin(), places.end(), [&](const Place& p) { return replaces(place, p); }),
                 places.end());
    makeRoom();
    places.push_back(place);
}

void addPlace(int left, int top, int right, int bottom, const ClickPlace& what, bool wheel = false,
              std::string label = {}, bool hint = false) {
    ViewPort view;
    getviewsettings(&view);
    left += view.left;
    right += view.left;
    top += view.top;
    bottom += view.top;
    if (view.clip) {
        left = std::max(left, view.left);
        top = std::max(top, view.top);
        right = std::min(right, view.right);
        bottom = std::min(bottom, view.bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SCREEN_WIDTH - 1);
    bottom = std::min(bottom, SCREEN_HEIGHT - 1);
    if (left > right || top > bottom) return;
    putPlace(Place{left, top, right, bottom, what, wheel, fingerprintOf(left, top, right, bottom), std::move(label),
                   hint, layers});
    if (keptPlaces != nullptr) keptPlaces->push_back(places.back());
}

// The latest place of that kind under the point that is still shown.
const Place* shownPlaceAt(int x, int y, bool wheel) {
    for (auto p = places.rbegin(); p != places.rend(); ++p) {
        if (p->wheel != wheel || p->hint || x < p->left || x > p->right || y < p->top || y > p->bottom) continue;
        if (stillShown(*p)) return &*p;
    }
    return nullptr;
}

}  // namespace

void addKeyPlace(int left, int top, int right, int bottom, uint16_t key, const char* label) {
    if (key == 0) return;
    addPlace(left, top, right, bottom, ClickPlace{key, 0, 0}, false, label ? label : "");
}

void addChoicePlace(int list, int index, int left, int top, int right, int bottom) {
    if (list == 0) return;
    addPlace(left, top, right, bottom, ClickPlace{0, list, index});
}

void addTextKeyPlace(int x, int y, const char* text, int from, int count, uint16_t key, const char* label) {
    TextSettings style;
    gettextsettings(&style);
    if (!text || style.font != DEFAULT_FONT || count <= 0) return;
    std::string words;
    if (label != nullptr) {
        words = label;
    } else {
        // The characters it covers, without the blanks at either end.
        int length = static_cast<int>(std::strlen(text)), start = std::min(from, length);
        int end = std::min(from + count, length);
        while (start < end && text[start] == ' ') ++start;
        while (end > start && text[end - 1] == ' ') --end;
        words.assign(text + start, static_cast<size_t>(end - start));
    }
    // Placed as outtextxy places it.
    int width = textwidth(text), height = textheight(text), cell = 8 * style.size;
    int left = x, top = y;
    if (style.horizontal == CENTER_TEXT)
        left -= width / 2;
    else if (style.horizontal == RIGHT_TEXT)
        left -= width;
    if (style.vertical == CENTER_TEXT)
        top -= height / 2;
    else if (style.vertical == BOTTOM_TEXT)
        top -= height;
    addKeyPlace(left + from * cell, top - 1, left + (from + count) * cell - 1, top + height, key, words.c_str());
}

void addKeyHint(int left, int top, int right, int bottom, uint16_t key, const char* label) {
    if (key == 0) return;
    addPlace(left, top, right, bottom, ClickPlace{key, 0, 0}, false, label ? label : "", true);
}

void addWheelPlace(int left, int top, int right, int bottom) {
    addPlace(left, top, right, bottom, ClickPlace{0, 0, 0}, true);
}

bool clickPlaceAt(int x, int y, ClickPlace* place) {
    const Place* found = shownPlaceAt(x, y, false);
    if (found) *place = found->what;
    return found != nullptr;
}

bool wheelPlaceAt(int x, int y) {
    return shownPlaceAt(x, y, true) != nullptr;
}

void startClickLayer() {
    ++layers;
}

void shownKeyPlaces(std::vector<KeyPlace>& keys) {
    keys.clear();
    std::vector<const Place*> shown;
    unsigned front = 0;
    for (const Place& p : places) {
        if (p.wheel || p.what.key == 0 || !stillShown(p)) continue;
        shown.push_back(&p);
        front = std::max(front, p.layer);
    }
    // The newest panel's keys: a panel's answers, not the screen under it.
    shown.erase(std::remove_if(shown.begin(), shown.end(), [front](const Place* p) { return p->layer != front; }),
                shown.end());
    // Top to bottom and left to right, the hints after the places.
    std::stable_sort(shown.begin(), shown.end(), [](const Place* a, const Place* b) {
        if (a->hint != b->hint) return b->hint;
        return a->top != b->top ? a->top < b->top : a->left < b->left;
    });
    // A key where it shows first, in the first words any of its places has.
    for (const Place* p : shown) {
        KeyPlace* seen = nullptr;
        for (KeyPlace& k : keys)
            if (k.key == p->what.key) seen = &k;
        if (!seen)
            keys.push_back(KeyPlace{p->what.key, p->label});
        else if (seen->label.empty())
            seen->label = p->label;
    }
}

void forgetClickPlaces() {
    places.clear();
}

void keepPlacesIn(std::vector<KeptPlace>* kept) {
    keptPlaces = kept;
}

void addKeptPlaces(const std::vector<KeptPlace>& kept) {
    // Those they replace go in one pass, then they follow in their order.
    places.erase(std::remove_if(places.begin(), places.end(),
                                [&](const Place& p) {
                                    for (const KeptPlace& k : kept)
                                        if (replaces(k, p)) return true;
                                    return false;
                                }),
                 places.end());
    for (const KeptPlace& k : kept) {
        makeRoom();
        places.push_back(k);
        places.back().layer = layers;
    }
}
