// Operating-system services: text-mode files, name matching, directory
// search, version and the command interpreter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"
#include "platform/dos/command.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_io.h"
#include "platform/print/printer.h"
#include "platform/print/screen_print.h"
#include "program_run.h"

namespace {

// Runs each test inside its own scratch directory.
using DosTest = InScratchFolder;

std::string readAll(const char* name, const char* mode) {
    DosFile* file = dosOpen(name, mode);
    if (file == nullptr) return "<none>";
    std::string text;
    // Must stay an int: a 0xFF byte has to arrive as 255 to be told apart from the negative end
    // mark.
    int c;
    while ((c = dosGetc(file)) >= 0) text += static_cast<char>(c);
    dosClose(file);
    return text;
}

TEST_F(DosTest, TextModeWritesCrLfAndReadsItBack) {
    DosFile* file = dosOpen("a.txt", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(dosPuts(file, "one\ntwo\n"));
    EXPECT_TRUE(dosClose(file));
    // The expected text holds CR LF pairs, so this compares the stored bytes. The two reads below
    // go back through dosOpen, where "r" drops each CR before an LF and "rb" keeps it.
    EXPECT_EQ(readFile("a.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(readAll("a.txt", "r"), "one\ntwo\n");
    EXPECT_EQ(readAll("a.txt", "rb"), "one\r\ntwo\r\n");

    file = dosOpen("b.bin", "wb");
    ASSERT_NE(file, nullptr);
    // In "wb" the LF is stored alone: three characters in, three bytes out.
    EXPECT_TRUE(dosPuts(file, "x\ny"));
    EXPECT_TRUE(dosClose(file));
    EXPECT_EQ(readFile("b.bin"), "x\ny");
}

TEST_F(DosTest, TextModeReadKeepsLoneLineEnds) {
    struct Case {
        const char* raw;
        const char* text;
    };
    const Case cases[] = {
        {"a\nb", "a\nb"},        // lone LF stays
        {"a\rb", "a\rb"},        // lone CR stays
        {"a\r\r\nb", "a\r\nb"},  // only the CR before LF goes
        {"end\r", "end\r"},      // CR at the end of the file
        {"\r\n\r\n", "\n\n"},
    };
    for (const Case& c : cases) {
        writeFile("t.txt", c.raw);
        // Prints the raw text on failure, since the translated one may look the same for two
        // cases.
        EXPECT_EQ(readAll("t.txt", "r"), c.text) << c.raw;
        std::string contents;
        // With true as its second argument, dosReadFile has to apply the same CR LF rule as a file
        // opened with "r", so both ways of reading are held to one table.
        ASSERT_TRUE(dosReadFile("t.txt", true, contents));
        EXPECT_EQ(contents, c.text);
    }
}

// Block reads give what dosGetc gives, whatever the block size: a CR LF
// split between two blocks (or between the buffer and the file) is one LF.
TEST_F(DosTest, BlockReadsGiveWhatCharacterReadsGive) {
    std::string raw;
    std::srand(99);
    // Every seventh turn, starting with 0, adds a certain CR LF to the random pieces, 28572 pairs
    // in all. The text comes to 200000 + 57144 + 1 = 257145 bytes: several reads at 65536 a block,
    // but one short read at 1 << 20.
    for (int i = 0; i < 200000; ++i) {
        // The 0xFF and NUL bytes are there because they could be mistaken for an end mark or a
        // string's end. The lone CRs and LFs also make runs such as CR CR LF.
        const char pieces[] = {'a', '\r', '\n', '\0', '\xff', ' '};
        raw += pieces[std::rand() % 6];
        if (i % 7 == 0) raw += "\r\n";
    }
    raw += '\r';  // a CR at the very end
    writeFile("t.txt", raw);
    for (const char* mode : {"r", "rb", "r+"}) {
        // The character reads serve as the reference here. This test shows only that the two ways
        // agree; what the translation itself should give is checked by the tests above.
        std::string expected = readAll("t.txt", mode);
        // A block of 1 parts every CR from its LF, and the odd sizes move the block edges through
        // the text so that pairs are cut at many places.
        for (size_t block : {1u, 2u, 3u, 7u, 64u, 4095u, 65536u, 1u << 20}) {
            DosFile* file = dosOpen("t.txt", mode);
            ASSERT_NE(file, nullptr);
            std::string got;
            std::vector<char> buffer(block);
            for (size_t n; (n = dosRead(file, buffer.data(), block)) > 0;) {
                // A read shorter than the block is allowed only at the end of the file, so it is
                // followed by a second read that must give 0. The append below still takes its n
                // characters from the same buffer, which that second read must therefore leave
                // alone.
                ASSERT_TRUE(n == block || dosRead(file, buffer.data(), block) == 0) << "short only at the end";
                got.append(buffer.data(), n);
            }
            // Reading again after the end must go on giving 0.
            EXPECT_EQ(dosRead(file, buffer.data(), block), 0u);
            dosClose(file);
            ASSERT_EQ(got, expected) << mode << " in blocks of " << block;
        }
        // Block and character reads mixed on one file.
        DosFile* file = dosOpen("t.txt", mode);
        ASSERT_NE(file, nullptr);
        std::string got;
        char buffer[5];
        // Even turns read up to five characters and odd turns read one. Only the odd turn can end
        // the loop: at the end of the file dosRead adds nothing, and the next dosGetc returns a
        // negative value.
        for (int turn = 0;; ++turn) {
            if (turn % 2) {
                int c = dosGetc(file);
                if (c < 0) break;
                got += static_cast<char>(c);
            } else {
                size_t n = dosRead(file, buffer, sizeof buffer);
                got.append(buffer, n);
            }
        }
        dosClose(file);
        EXPECT_EQ(got, expected) << mode << " mixed";
    }
    // With no file there is nothing to read, and the null buffer must not be touched.
    EXPECT_EQ(dosRead(nullptr, nullptr, 4), 0u);
}

TEST_F(DosTest, GetsWorksAsFgets) {
    writeFile("g.txt", "first line\r\nsecond\r\nlast");
    DosFile* file = dosOpen("g.txt", "r");
    ASSERT_NE(file, nullptr);
    // Eight bytes hold seven characters and the closing NUL. "first line\n" is eleven characters,
    // so it comes as "first l" and then "ine\n", while "second\n" is exactly seven and comes
    // whole.
    char buffer[8];
    ASSERT_NE(dosGets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "first l");
    ASSERT_NE(dosGets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "ine\n");
    ASSERT_NE(dosGets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "second\n");
    ASSERT_NE(dosGets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "last");
    EXPECT_EQ(dosGets(buffer, sizeof buffer, file), nullptr);
    // The call before ran into the end of the file, so this also checks that a rewind makes the
    // file readable again.
    dosRewind(file);
    ASSERT_NE(dosGets(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "first l");
    dosClose(file);
}

// dosGets takes a line at a time: the lines are those dosGetc's characters
// make, cut at size - 1, for CR LFs, lone CRs and CRs where a line is cut.
TEST_F(DosTest, GetsGivesTheLinesOfTheCharacters) {
    const char* const texts[] = {"ab\r\ncd\r\n", "abc\r\n",        "a\r\r\nb",
                                 "abc\rX\r\n",   "abcd\r\nefgh\r", "\r\n\r\n\r",
                                 "no line end",  "lone\nLF\r\n",   ""};
    for (const char* text : texts) {
        writeFile("g.txt", text);
        for (const char* mode : {"r", "rb"}) {
            // Size 2 gives one character a call, the sizes up to 5 cut these short lines at
            // different places, and 64 takes each line whole and fills the limit of the buffer
            // below.
            for (int size : {2, 3, 4, 5, 64}) {
                // The characters dosGetc gives, cut into lines as fgets cuts them.
                std::vector<std::string> expected;
                DosFile* file = dosOpen("g.txt", mode);
                ASSERT_NE(file, nullptr);
                std::string line;
                for (int c = dosGetc(file); c >= 0; c = dosGetc(file)) {
                    line += static_cast<char>(c);
                    // A piece ends after an LF or when it holds size - 1 characters. In mode "r"
                    // with size 3, "ab\r\ncd\r\n" becomes "ab", "\n", "cd", "\n": the LF no longer
                    // fits beside the two letters and gets a piece of its own.
                    if (c == '\n' || static_cast<int>(line.size()) == size - 1) {
                        expected.push_back(line);
                        line.clear();
                    }
                }
                if (!line.empty()) expected.push_back(line);
                dosRewind(file);
                // The loop below stops at one piece more than expected, so a dosGets that never
                // reports the end fails the comparison instead of running forever.
                std::vector<std::string> got;
                char buffer[64];
                while (got.size() <= expected.size() && dosGets(buffer, size, file) != nullptr) got.push_back(buffer);
                dosClose(file);
                EXPECT_EQ(got, expected) << "text " << testing::PrintToString(std::string(text)) << ", mode " << mode
                                         << ", size " << size;
            }
        }
    }
}

TEST_F(DosTest, NamesMatchCaseInsensitivelyAndNewFilesKeepTheirSpelling) {
    writeFile("SaveFws.dta", "data");
    EXPECT_EQ(dosResolveName("SAVEFWS.DTA"), "SaveFws.dta");
    EXPECT_EQ(readAll("savefws.dta", "rb"), "data");

    // Appending under another spelling must find the file already there. If it made a second file,
    // SaveFws.dta would still hold "data" and the fileExists check below would find the new name.
    DosFile* file = dosOpen("SAVEFWS.DTA", "ab");
    ASSERT_NE(file, nullptr);
    dosPuts(file, "+");
    dosClose(file);
    EXPECT_EQ(readFile("SaveFws.dta"), "data+");
    EXPECT_FALSE(fileExists("SAVEFWS.DTA"));

    // An exact match wins over another spelling.
    writeFile("port.cfg", "exact");
    // Needs a file system that tells upper from lower case, as both files must exist side by side.
    writeFile("PORT.CFG", "upper");
    EXPECT_EQ(readAll("PORT.CFG", "rb"), "upper");

    file = dosOpen("New.TXT", "w");
    ASSERT_NE(file, nullptr);
    dosClose(file);
    EXPECT_TRUE(fileExists("New.TXT"));
}

TEST_F(DosTest, OpenModes) {
    EXPECT_EQ(dosOpen("missing.txt", "r+"), nullptr);
    EXPECT_EQ(dosOpen("missing.txt", "r"), nullptr);
    // An unknown letter and an extra one after a good mode are both refused with a null file.
    EXPECT_EQ(dosOpen("x.txt", "q"), nullptr);
    EXPECT_EQ(dosOpen("x.txt", "w+x"), nullptr);
    writeFile("ro.txt", "x");
    chmod("ro.txt", 0444);
    // Permission bits do not stop the superuser, so the read-only check means something only for
    // other users.
    if (geteuid() != 0) {
        EXPECT_EQ(dosOpen("ro.txt", "r+"), nullptr);
    }
    writeFile("rw.txt", "abc");
    DosFile* file = dosOpen("RW.TXT", "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dosGetc(file), 'a');
    dosClose(file);
}

TEST_F(DosTest, FindFirstNextIsSortedCaseInsensitiveAndRegularOnly) {
    writeFile("b.fli", "");
    writeFile("A.FLI", "");
    writeFile("C.Fli", "");
    writeFile("notes.txt", "");
    writeFile("averyverylongname.fli", "");  // no 8.3 name: found whole all the same
    // A directory whose name fits the pattern, which the search must pass over.
    ASSERT_EQ(mkdir("D.FLI", 0755), 0);
    std::string found;
    std::string name;
    for (bool ok = dosFindFirst("*.FLI", name); ok; ok = dosFindNext(name)) found += name + ",";
    // Compared without regard to case, "a.fli" comes before "averyverylongname.fli" because '.'
    // sorts before 'v'.
    EXPECT_EQ(found, "A.FLI,averyverylongname.fli,b.fli,C.Fli,");
    EXPECT_FALSE(dosFindNext(name));
    // The search that finds nothing more also clears the name, so a caller cannot take the last
    // match for a new one.
    EXPECT_EQ(name, "");
    EXPECT_FALSE(dosFindFirst("*.XYZ", name));
}

TEST_F(DosTest, CommandInterpreterRunsOnlyTheUtilityLines) {
    // Each line must give a nonzero result. Several would create the file "pwned" if a shell ran
    // them, which the check after the loop looks for.
    const char* refused[] = {"ls",
                             "graphics; rm -rf x",
                             "graphics color4 /r; touch pwned",
                             "graphics $(touch pwned)",
                             "graphics nosuchprinter /r",
                             "graphics color4 /x",
                             "graphics color4 /r extra",
                             "",
                             "graphicsx",
                             "sh -c 'touch pwned'"};
    for (const char* line : refused) {
        EXPECT_NE(dosRunCommand(line), 0) << line;
    }
    EXPECT_FALSE(fileExists("pwned"));
    // Case does not matter in the command or its switch, and blanks and tabs around the words are
    // skipped.
    const char* accepted[] = {"graphics",           "GRAPHICS",
                              "graphics color4 /r", "graphics thinkjet /R",
                              "graphics laserjet",  "  graphics\tdeskjet /r  "};
    for (const char* line : accepted) EXPECT_EQ(dosRunCommand(line), 0) << line;
    // Puts the screen print service back so that a printer chosen by the lines above does not
    // carry over into later tests.
    resetScreenPrintService();
}

TEST_F(DosTest, FaultSwitches) {
    // One call holds for several operations: the fault stays on through the opens below until the
    // next setDosFault.
    setDosFault(DOS_FAULT_CREATE);
    EXPECT_EQ(dosOpen("new.txt", "w"), nullptr);
    EXPECT_EQ(dosOpen("new.txt", "a"), nullptr);
    EXPECT_FALSE(fileExists("new.txt"));
    writeFile("old.txt", "kept");
    // "w" counts as creating even when the file exists, and it must fail before the old contents
    // are cut. Appending to that file creates nothing, so it still works.
    EXPECT_EQ(dosOpen("old.txt", "w"), nullptr);
    DosFile* appended = dosOpen("old.txt", "a");
    ASSERT_NE(appended, nullptr);
    dosClose(appended);
    EXPECT_EQ(readFile("old.txt"), "kept");

    setDosFault(DOS_FAULT_WRITE_HALF);
    DosFile* file = dosOpen("half.txt", "wb");
    ASSERT_NE(file, nullptr);
    // Half of the eight characters reach the file, and both the write and the later close must
    // report the failure.
    EXPECT_FALSE(dosPuts(file, "abcdefgh"));
    EXPECT_FALSE(dosClose(file));
    EXPECT_EQ(readFile("half.txt"), "abcd");

    setDosFault(DOS_FAULT_PRINTER_GONE);
    // Points the printer name at a file in the scratch folder, so that "lpt2" can be opened
    // without a device.
    setenv("FLETCHWISE_LPT2", (dir + "/lpt2.out").c_str(), 1);
    file = dosOpen("lpt2", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(dosPuts(file, "report\n"));
    dosClose(file);
    file = dosOpen("plain.txt", "w");  // files are unaffected
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(dosPuts(file, "ok"));
    EXPECT_TRUE(dosClose(file));
    // The environment belongs to the whole process, so the setting is taken out again for the
    // tests that follow.
    unsetenv("FLETCHWISE_LPT2");
}

TEST_F(DosTest, ReplaceFileKeepsTheOldFileUnderFaults) {
    writeFile("Library.DTA", "old contents");
    for (DosFault f : {DOS_FAULT_CREATE, DOS_FAULT_WRITE_HALF}) {
        setDosFault(f);
        // The old contents must outlive a failed replacement, which rules out writing straight
        // into the existing file.
        EXPECT_FALSE(dosReplaceFile("LIBRARY.DTA", "new contents\n", true));
        EXPECT_EQ(readFile("Library.DTA"), "old contents");
    }
    setDosFault(DOS_FAULT_NONE);
    // No temporary file is left behind.
    std::string contents;
    // With true the LFs are stored as CR LF; with false, as for fresh.cfg below, the text is
    // stored as given. The existing spelling of the name is kept either way.
    ASSERT_TRUE(dosReplaceFile("LIBRARY.DTA", "new\ncontents\n", true));
    EXPECT_EQ(readFile("Library.DTA"), "new\r\ncontents\r\n");
    EXPECT_FALSE(fileExists("LIBRARY.DTA"));
    ASSERT_TRUE(dosReplaceFile("fresh.cfg", "graphics color4 /r", false));
    EXPECT_EQ(readFile("fresh.cfg"), "graphics color4 /r");
    std::string name;
    std::string all;
    // Lists the whole folder. The two names are all that may remain after two failed and two
    // successful replacements.
    for (bool ok = dosFindFirst("*", name); ok; ok = dosFindNext(name)) all += name + ",";
    EXPECT_EQ(all, "fresh.cfg,Library.DTA,");
}

TEST_F(DosTest, ReplacedFilesFollowTheMaskYetStayTheProgramsToReadAndWrite) {
    struct Case {
        mode_t mask;
        mode_t mode;
    };
    // The expected mode is 0666 less the mask's bits, with the owner's read and write always
    // added. For 0277 that is 0666 & ~0277 = 0400, raised to 0600.
    const Case cases[] = {{022, 0644}, {077, 0600}, {0277, 0600}, {0777, 0600}};
    // The mask is shared by the whole process. It is kept here for the end, and is 0 outside the
    // call under test so that only that call sees the case's mask.
    mode_t old = ::umask(0);
    for (const Case& c : cases) {
        ::umask(c.mask);
        ASSERT_TRUE(dosReplaceFile("new.cfg", "LPT2", false));
        ::umask(0);
        struct stat info;
        ASSERT_EQ(::stat("new.cfg", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode) << std::oct << c.mask;
        EXPECT_EQ(readAll("new.cfg", "r"), "LPT2");
        ::unlink("new.cfg");
    }
    ::umask(old);
}

TEST(DosVersion, ParsedFromTheEnvironment) {
    // The version is read once per process, so each case runs in a child.
    struct Case {
        const char* value;
        int major;
        int minor;
    };
    // The part after the dot is read as a whole number, so "4.01" has minor 1 and "7.10" has minor
    // 10; a missing part is 0. A text with anything else in it, even one trailing space, is
    // refused as a whole and gives 6.22.
    const Case cases[] = {{nullptr, 6, 22}, {"4.01", 4, 1}, {"7.10", 7, 10},  {"5", 5, 0},    {"x.1", 6, 22},
                          {"6.", 6, 22},    {"", 6, 22},    {"6.22 ", 6, 22}, {"-3.0", 6, 22}};
    for (const Case& c : cases) {
        // The child reports by its exit status, 0 when both numbers match. Its change to the
        // environment ends with it, so the cases do not affect one another.
        EXPECT_EXIT(
            {
                if (c.value != nullptr)
                    setenv("FLETCHWISE_DOS_VERSION", c.value, 1);
                else
                    unsetenv("FLETCHWISE_DOS_VERSION");
                std::exit(dosMajorVersion() == c.major && dosMinorVersion() == c.minor ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (c.value ? c.value : "(unset)");
    }
}

}  // namespace
