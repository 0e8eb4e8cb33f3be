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

// Corners included; a wheel place's what is unused.
using Place = KeptPlace;

std::vector<Place> places;
std::vector<Place>* keptPlaces = nullptr;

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

void putPlace(const Place& place) {
    // A place drawn again where it was replaces the old one of its kind, whatever it was.
    places.erase(std::remove_if(places.begin(), places.end(),
                                [&](const Place& p) {
                                    return p.wheel == place.wheel && p.left == place.left && p.top == place.top &&
                                           p.right == place.right && p.bottom == place.bottom;
                                }),
                 places.end());
    makeRoom();
    places.push_back(place);
}

void addPlace(int left, int top, int right, int bottom, const ClickPlace& what, bool wheel = false) {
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
    putPlace(Place{left, top, right, bottom, what, wheel, fingerprintOf(left, top, right, bottom)});
    if (keptPlaces != nullptr) keptPlaces->push_back(places.back());
}

// The latest place of that kind under the point that is still shown.
const Place* shownPlaceAt(int x, int y, bool wheel) {
    for (auto p = places.rbegin(); p != places.rend(); ++p) {
        if (p->wheel != wheel || x < p->left || x > p->right || y < p->top || y > p->bottom) continue;
        if (stillShown(*p)) return &*p;
    }
    return nullptr;
}

}  // namespace

void addKeyPlace(int left, int top, int right, int bottom, uint16_t key) {
    if (key == 0) return;
    addPlace(left, top, right, bottom, ClickPlace{key, 0, 0});
}

void addChoicePlace(int list, int index, int left, int top, int right, int bottom) {
    if (list == 0) return;
    addPlace(left, top, right, bottom, ClickPlace{0, list, index});
}

void addTextKeyPlace(int x, int y, const char* text, int from, int count, uint16_t key) {
    TextSettings style;
    gettextsettings(&style);
    if (!text || style.font != DEFAULT_FONT || count <= 0) return;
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
    addKeyPlace(left + from * cell, top - 1, left + (from + count) * cell - 1, top + height, key);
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

void forgetClickPlaces() {
    places.clear();
}

void keepPlacesIn(std::vector<KeptPlace>* kept) {
    keptPlaces = kept;
}

void addKeptPlaces(const std::vector<KeptPlace>& kept) {
    for (const KeptPlace& place : kept) putPlace(place);
}
