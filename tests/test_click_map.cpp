// The click map on the headless framebuffer: places kept by what draws key
// letters, labels and choices, clicks from key scripts read through the
// screen kit's key readers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "headless_screen.h"
#include "platform/input/keyboard.h"
#include "platform/screen/graphics.h"
#include "platform/screen/video.h"
#include "ui/click_map.h"
#include "ui/key_reader.h"
#include "ui/screen_kit.h"

namespace {

class ClickMap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openHeadlessScreen());
        cleardevice();
        forgetClickPlaces();
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        setTextStyleChecked(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
    }
    void TearDown() override {
        forgetClickPlaces();
        setVideoMode(VIDEO_MODE_TEXT);
        closegraph();
    }
    void script(const std::string& text) {
        char error[200];
        ASSERT_TRUE(useKeyScript(text.c_str(), error, sizeof error)) << error;
    }
    static std::string clickAt(int x, int y) { return "<click " + std::to_string(x) + " " + std::to_string(y) + ">"; }
};

// " elp     dit" centred at (320, 100): 96 pixels wide from x 272, the rows
// 96..103 and a pixel above and below.
TEST_F(ClickMap, HotLettersPressTheirKeyOverTheWordTheyStart) {
    drawHotText(320, 100, " elp     dit", "H       E   ", COLOUR_DARK);
    struct Case {
        int x, y;
        uint16_t key;  // 0: the click does nothing
    };
    const Case cases[] = {
        {272, 100, 'H'}, {303, 95, 'H'},  {303, 104, 'H'},  // the letter, the word's last pixels
        {304, 100, 0},   {335, 100, 0},                     // the gap
        {271, 100, 0},   {290, 94, 0},    {290, 105, 0},    // just outside
        {336, 100, 'E'}, {367, 100, 'E'}, {368, 100, 0},
    };
    for (const Case& c : cases) {
        script(clickAt(c.x, c.y) + "z");
        EXPECT_EQ(readKey(), c.key ? c.key : 'z') << c.x << "," << c.y;
    }
}

TEST_F(ClickMap, APlaceDrawnOverDoesNothingUntilItIsShownAgain) {
    setcolor(COLOUR_RED);
    drawKeyText(100, 50, "1.  Text", '1');
    script(clickAt(100, 50) + clickAt(100, 50) + "z" + clickAt(100, 50));
    EXPECT_EQ(readKey(), '1');
    // A panel over half of it.
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(100, 40, 200, 60);
    EXPECT_EQ(readKey(), 'z');
    // The same text drawn again on the same ground as before.
    setfillstyle(SOLID_FILL, 0);
    bar(100, 40, 200, 60);
    setcolor(COLOUR_RED);
    outtextxy(100, 50, "1.  Text");
    EXPECT_EQ(readKey(), '1');
}

TEST_F(ClickMap, ChoicesReachOnlyTheReaderOfTheirList) {
    addChoicePlace(7, 3, 10, 10, 60, 20);
    int choice = 0;
    script(clickAt(20, 15) + "a" + clickAt(20, 15) + "b" + clickAt(20, 15));
    EXPECT_EQ(readKey(), 'a') << "readKey passes over choices";
    EXPECT_EQ(readKeyOrChoice(8, &choice), 'b') << "another list's choice does nothing";
    EXPECT_EQ(readKeyOrChoice(7, &choice), KEY_CHOICE);
    EXPECT_EQ(choice, 3);
}

TEST_F(ClickMap, PlacesAreViewportRelativeAndClippedToIt) {
    setviewport(100, 100, 200, 200, 1);
    addKeyPlace(-50, 0, 50, 10, 'k');
    script(clickAt(90, 105) + clickAt(120, 105) + clickAt(151, 105) + "z");
    EXPECT_EQ(readKey(), 'k') << "clipped at the viewport's left edge, relative to its corner";
    EXPECT_EQ(readKey(), 'z');
}

TEST_F(ClickMap, APlaceDrawnWhereAnotherWasTakesItsPlace) {
    addKeyPlace(10, 10, 40, 20, 'a');
    addKeyPlace(10, 10, 40, 20, 'b');
    addKeyPlace(30, 10, 60, 20, 'c');
    script(clickAt(20, 15) + clickAt(35, 15) + clickAt(55, 15));
    EXPECT_EQ(readKey(), 'b');
    EXPECT_EQ(readKey(), 'c') << "the latest first where two overlap";
    EXPECT_EQ(readKey(), 'c');
}

TEST_F(ClickMap, KeyHintsPressTheKeyOfTheirLabelOnTheWholeLine) {
    const char* const lines[] = {"P to begin printing", "ESC to abort"};
    const char* const labels[] = {"P", "ESC"};
    drawKeyHints(100, 200, lines, labels, 2);
    script(clickAt(250, 200) + clickAt(150, 210) + clickAt(150, 221) + "z");
    EXPECT_EQ(readKey(), 'P');
    EXPECT_EQ(readKey(), KEY_ESC);
    EXPECT_EQ(readKey(), 'z');
}

TEST_F(ClickMap, ConsoleKeystrokesTakeClicksToo) {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    TextCursor cursor{20, 300};
    drawKeyTextLine(cursor, "Press any key to continue", KEY_SPACE);
    script(clickAt(5, 300) + clickAt(30, 300));
    EXPECT_EQ(readConsoleKeystroke(), ' ');
}

// A wheel place (a scrolling text, a list) is found by the wheel alone:
// clicks pass it by to the places under it, and like every place it ends
// where it is drawn over, and comes back when it is shown again.
TEST_F(ClickMap, WheelPlacesTakeTheWheelOnlyWhereTheyAreShown) {
    setviewport(100, 100, 300, 300, 1);
    addKeyPlace(10, 10, 40, 20, 'a');
    addWheelPlace(0, 0, 150, 100);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    struct Case {
        int x, y;
        bool wheel;
        uint16_t click;  // the key a click there gives; 0: none
    };
    const Case cases[] = {
        {100, 100, true, 0},   {250, 200, true, 0}, {251, 200, false, 0}, {99, 150, false, 0},  // its corners
        {120, 115, true, 'a'},                                                                  // over a key place
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wheelPlaceAt(c.x, c.y), c.wheel) << c.x << "," << c.y;
        ClickPlace place{};
        EXPECT_EQ(clickPlaceAt(c.x, c.y, &place) ? place.key : 0, c.click) << c.x << "," << c.y;
    }
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(200, 150, 210, 160);
    EXPECT_FALSE(wheelPlaceAt(100, 100)) << "drawn over";
    setfillstyle(SOLID_FILL, 0);
    bar(200, 150, 210, 160);
    EXPECT_TRUE(wheelPlaceAt(100, 100)) << "shown again";
    // The same rectangle as a key place: neither replaces the other.
    addKeyPlace(400, 300, 450, 320, 'k');
    addWheelPlace(400, 300, 450, 320);
    ClickPlace place{};
    ASSERT_TRUE(clickPlaceAt(420, 310, &place));
    EXPECT_EQ(place.key, 'k');
    EXPECT_TRUE(wheelPlaceAt(420, 310));
}

TEST_F(ClickMap, ManyPlacesKeepTheLatest) {
    for (int i = 0; i < 3000; ++i) addKeyPlace(i % 600, (i / 600) * 20, i % 600 + 5, (i / 600) * 20 + 10, 'a' + i % 20);
    script(clickAt(599 + 2, 80 + 5));
    EXPECT_EQ(readKey(), 'a' + 2999 % 20);
}

// What a host that shows the keys its own way is handed: the keys of the
// newest panel still shown, each once with its words, top to bottom and
// left to right, a line's hints after its places.
TEST_F(ClickMap, TheShownKeysAreTheNewestPanelsWithTheirWords) {
    auto shown = [] {
        std::vector<KeyPlace> keys;
        shownKeyPlaces(keys);
        std::vector<std::pair<uint16_t, std::string>> out;
        for (const KeyPlace& k : keys) out.emplace_back(k.key, k.label);
        return out;
    };
    using Keys = std::vector<std::pair<uint16_t, std::string>>;
    drawHotText(320, 470, " elp     dit", "H       E   ", COLOUR_DARK);
    addKeyHint(0, 465, 639, 475, 'B', "Bow card");
    drawKeyText(320, 300, "Press any key", KEY_SPACE);
    // A place without words takes the words of the key's other place.
    addKeyPlace(10, 200, 20, 210, 'E');
    // A key shown twice comes once, where it shows first, in its words there.
    drawKeyText(320, 320, "  Help again  ", 'H');
    EXPECT_EQ(shown(), (Keys{{'E', "Edit"}, {KEY_SPACE, "Press any key"}, {'H', "Help again"}, {'B', "Bow card"}}));

    // A panel over part of the screen: its keys, not those still showing under it.
    drawPanel(200, 100, 440, 240, RAISED_WINDOW, "LTBR");
    setcolor(COLOUR_RED);
    drawKeyText(320, 180, "Y N", 'Y', "Yes");
    drawKeyText(320, 200, "  N", 'N');
    EXPECT_EQ(shown(), (Keys{{'Y', "Yes"}, {'N', "N"}}));
    // The panel gone (drawn over): the screen's keys again, but what was drawn over is gone too.
    setfillstyle(SOLID_FILL, COLOUR_CYAN);
    bar(200, 100, 440, 240);
    bar(0, 190, 639, 330);
    EXPECT_EQ(shown(), (Keys{{'H', "Help"}, {'E', "Edit"}, {'B', "Bow card"}}));
    // A hint's line covered: the hint goes with it; clicks never press a hint.
    bar(0, 460, 639, 479);
    EXPECT_EQ(shown(), Keys{});
    addKeyHint(0, 0, 639, 20, 'B', "Bow card");
    script(clickAt(320, 10) + "z");
    EXPECT_EQ(readKey(), 'z');
}

TEST(KeyLabels, NameTheKeyTheyShow) {
    struct Case {
        const char* label;
        int length;
        uint16_t key;
    };
    const Case cases[] = {{"ESC", 3, KEY_ESC},
                          {"esc", 3, KEY_ESC},
                          {"Enter", 5, KEY_ENTER},
                          {"1.", 2, '1'},
                          {"A.", 2, 'A'},
                          {"p", 1, 'p'},
                          {"ESC", 2, 'E'},
                          {".", 1, 0},
                          {"", 0, 0},
                          {"-", 1, 0},
                          // A key's own name, as key scripts write it, is that key, not its first letter.
                          {"PgDn", 4, KEY_PGDN},
                          {"PGUP", 4, KEY_PGUP},
                          {"Del", 3, KEY_DEL},
                          {"Tab", 3, KEY_TAB},
                          {"PgDn Figures", 2, 'P'},
                          {"lt", 2, 'l'}};
    for (const Case& c : cases) EXPECT_EQ(keyOfLabel(c.label, c.length), c.key) << c.label << "/" << c.length;
}

}  // namespace
