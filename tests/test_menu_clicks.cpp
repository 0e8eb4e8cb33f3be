// Every page's menu through the real binary: a click on each menu word
// does what the word's own key does (its red letters found on the shot,
// left to right), a key whose name has several letters (PgDn, PgUp, Esc)
// among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "library_fixtures.h"
#include "program_run.h"

namespace {

// The red key letters' runs on the text row centred at y: each run's
// middle x, left to right.
std::vector<int> redRuns(const Image& image, int y) {
    std::vector<int> middles;
    int start = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
        bool red = false;
        for (int dy = -4; dy <= 4 && !red; ++dy) red = image.at(x, y + dy) == vga(4);
        if (!red) continue;
        // Letters of one word are a pixel or two apart; words a blank or more.
        if (start >= 0 && x - last > 4) {
            middles.push_back((start + last) / 2);
            start = -1;
        }
        if (start < 0) start = x;
        last = x;
    }
    if (start >= 0) middles.push_back((start + last) / 2);
    return middles;
}

struct MenuCase {
    const char* page;
    const char* reach;              // keys from the title panel to the page
    int menuY;                      // the screen row the menu's text is centred on
    std::vector<std::string> keys;  // each word's key, left to right
};
void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.page;
}

struct MenuClicks : ProgramRun, ::testing::WithParamInterface<MenuCase> {
    // Each run from the same files: a key may keep what it changed (bow.cfg,
    // DOZENS.DTA), which the next run would start from.
    void runFresh(const std::string& script) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
        put("SAVEFWS.DTA",
            withCrLf(libraryRecord("first", countingValues(1)) + libraryRecord("second", countingValues(5))));
        run(script);
    }
};

TEST_P(MenuClicks, AClickOnEachWordDoesWhatItsKeyDoes) {
    const MenuCase& c = GetParam();
    runFresh(std::string(c.reach) + " <shot page>");
    const Image page = shot("page");
    ASSERT_TRUE(page.valid());
    const std::vector<int> words = redRuns(page, c.menuY);
    ASSERT_EQ(words.size(), c.keys.size()) << "the menu's key words";
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string click = "<click " + std::to_string(words[i]) + " " + std::to_string(c.menuY) + ">";
        runFresh(std::string(c.reach) + " " + c.keys[i] + " <shot key>");
        const Image byKey = shot("key");
        runFresh(std::string(c.reach) + " " + click + " <shot click>");
        const Image byClick = shot("click");
        ASSERT_TRUE(byKey.valid() && byClick.valid()) << c.keys[i];
        EXPECT_NE(countDifferent(byKey, page), 0) << c.keys[i] << " does something";
        EXPECT_EQ(countDifferent(byClick, byKey), 0) << "a click on word " << i + 1 << " is " << c.keys[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, MenuClicks,
    ::testing::Values(
        MenuCase{"CompareValues", "<Space> f c 2 <Enter>", 445, {"P", "<PgDn>", "<Esc>"}},
        MenuCase{"CompareFigures", "<Space> f c 2 <Enter> <PgDn>", 445, {"P", "<PgUp>", "<Esc>"}},
        MenuCase{"BowCard", "<Space> b", 445, {"E", "P", "<PgDn>", "<Esc>"}},
        MenuCase{"BowTable", "<Space> b <PgDn>", 445, {"P", "<PgUp>", "<Esc>"}},
        MenuCase{"BowInFlight", "<Space> b <PgDn> <PgDn>", 445, {"E", "P", "<PgUp>", "<PgDn>", "<Esc>"}},
        MenuCase{"BowSightTape", "<Space> b <PgDn> <PgDn> <PgDn>", 445, {"E", "P", "T", "<PgUp>", "<Esc>"}},
        MenuCase{"Dozen", "<Space> d <Enter>400<Enter>", 445, {"E", "M", "S", "P", "V", "N", "O", "D", "<Esc>"}},
        MenuCase{"FileList", "<Space> f", 392, {"S", "O", "D", "C"}},
        MenuCase{"MainScreen", "<Space>", 474, {"H", "E", "C", "W", "M", "F", "P", "A", "Q"}},
        MenuCase{"Make", "<Space> m", 433, {"C", "E"}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.page); });

}  // namespace
