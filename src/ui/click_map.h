// The click map: the places of the screen that a left click acts on, and
// those where a turn of the mouse wheel scrolls, kept by what draws them. A place lives while the screen still shows,
// pixel for pixel, what was there when it was added; a click on a place drawn over since does nothing. Coordinates are
// the viewport's, as the drawing's; places are clipped to the viewport.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A place that presses key (a KeyCode, as readKey gives it); label: the
// words it stands by on screen, for a host that shows the keys its own way.
void addKeyPlace(int left, int top, int right, int bottom, uint16_t key, const char* label = nullptr);
// A place that is choice index of list (a number the screen that draws the
// list chooses, not 0): a main-screen field, a File-list row.
void addChoicePlace(int list, int index, int left, int top, int right, int bottom);
// A place that presses key over the characters from .. from + count - 1 of
// text as outtextxy(x, y, text) draws it now (the bitmap font and the
// justification in force), a pixel taller above and below. Nothing for the
// gothic font. Its label is those characters, unless given.
void addTextKeyPlace(int x, int y, const char* text, int from, int count, uint16_t key, const char* label = nullptr);

// A key the screen takes while that part of it shows as it does now,
// though nothing there names it (a command off the menu bar), for a host
// that shows the keys its own way; clicks pass it by.
void addKeyHint(int left, int top, int right, int bottom, uint16_t key, const char* label);

// A place where a turn of the wheel is Up or Down (a scrolling text, a
// list). Clicks pass it by.
void addWheelPlace(int left, int top, int right, int bottom);

struct ClickPlace {
    uint16_t key;  // the key it presses; 0 for a choice
    int list;      // a choice's list and index
    int index;
};
// The place under a screen point as the screen shows it now, the latest
// added first; false where there is none.
bool clickPlaceAt(int x, int y, ClickPlace* place);
// True where the screen shows a wheel place under the point now.
bool wheelPlaceAt(int x, int y);
// A panel is drawn over the screen: the places added from now on are a
// layer over those before it.
void startClickLayer();
// The keys the screen's newest layer shows as places now (and its key
// hints) with their labels, each once (where it shows first, in the first
// words one of its places has), top to bottom and left to right, the hints
// last: a panel's keys, not those of the screen still showing under it.
struct KeyPlace {
    uint16_t key;
    std::string label;
};
void shownKeyPlaces(std::vector<KeyPlace>& keys);
// Forgets every place.
void forgetClickPlaces();

// A place as the map keeps it (screen coordinates, corners included), with
// the fingerprint of the pixels it covered when it was added.
struct KeptPlace {
    int left, top, right, bottom;
    ClickPlace what;
    bool wheel;  // a wheel place: what is unused
    uint64_t fingerprint;
    std::string label;  // a key's
    bool hint = false;  // a key hint: no click presses it
    unsigned layer = 0;
};
// While a list is given (null: none), every place added (but by
// addKeptPlaces) is put in it too.
void keepPlacesIn(std::vector<KeptPlace>* kept);
// Adds such places again as they were, in their order, in the layer of
// places in force, without looking at the screen: for a screen put back
// pixel for pixel where they lie.
void addKeptPlaces(const std::vector<KeptPlace>& kept);
