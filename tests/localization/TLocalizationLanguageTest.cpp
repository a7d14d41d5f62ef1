/*
 * Checks how the text of a language file becomes a table of keys and values, and how lookups read
 * that table. Short texts go straight to the parser through CreateFromBytes, while Create is used
 * where the file itself matters: its name, its bytes on disk or a failure to read it. Results come
 * back through Get, which answers a miss with the key asked for, through Find, which answers it
 * with null, and through Has and HasSub. The fixture resets the shared localization state around
 * each test; files written here, and the log the last test reads, lie in the working folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "localization/TLocalizationLanguage.h"

#include "LocalizationTestSupport.h"
#include "platform/os/OsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using l10ntest::Fixture;
using l10ntest::LocalizationTest;
using l10ntest::WriteFile;

// Parses without touching the disk, so no file name takes part and the code has to be passed in.
// Tests that don't look at the code can leave it at the default.
std::shared_ptr<TLocalizationLanguage> FromText(const std::string& bytes, const std::string& code = "xx") {
    return TLocalizationLanguage::CreateFromBytes(bytes, code);
}

using TLocalizationLanguageTest = LocalizationTest;

// One lookup and both of its answers. `has` is needed beside `text` because Get returns the key
// itself on a miss, so the text alone does not prove that an entry exists.
struct LookupCase {
    const char* key;
    const char* group;
    const char* text;
    int has;
};

TEST_F(TLocalizationLanguageTest, ReadsSectionsAndPlainKeysFromFile) {
    // With an empty code, Create takes the language from the file name: "game_de.txt" gives "de".
    const auto de = TLocalizationLanguage::Create(Fixture("game_de.txt"), "");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->languageCode, "de");
    const LookupCase cases[] = {
        {"title", "", "S\xC3\xBC\xC3\x9Figkeiten", 1},
        {"TITLE", "", "S\xC3\xBC\xC3\x9Figkeiten", 1},
        {"start", "", "Spiel starten", 1}, // the earlier plain entry keeps the plain key
        {"start", "menu", "Los geht's", 1},
        {"START", "MENU", "Los geht's", 1},
        {"quit", "menu", "Beenden", 1},
        {"quit", "", "Beenden", 1},            // a section entry also serves the plain key
        {"only_de", "", "Nur auf Deutsch", 1}, // "[]" ended the section
        {"only_de", "menu", "menu::only_de", 0},
        {"nothing", "", "nothing", 0},
        {"Nothing", "Menu", "Menu::Nothing", 0}, // missing: the prefixed key as written
        {"// Texte des Spiels", "", "// Texte des Spiels", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(de->Get(c.key, c.group), c.text) << c.group << "::" << c.key;
        EXPECT_EQ(de->Has(c.key, c.group), c.has) << c.group << "::" << c.key;
    }
}

// Find is asked here with the complete key in lower case, the section in front: "[  Sec  ]"
// followed by "k = v" is found as "sec::k".
TEST_F(TLocalizationLanguageTest, ParsesLinesAsTheFormatSays) {
    const struct {
        const char* name;
        std::string text;
        const char* key;
        const char* value; // null: not defined
    } cases[] = {
        {"trimmed key and value", " \tKey\t =  a value \t", "key", "a value"},
        {"value keeps later equals signs", "k = a=b=c", "k", "a=b=c"},
        {"empty value is an entry", "k =", "k", ""},
        {"empty key defines nothing", " = orphan", "", nullptr},
        {"line without equals sign", "just words", "just words", nullptr},
        {"comment", "//k = v", "//k", nullptr},
        {"comment needs both slashes first", " //k = v", "//k", "v"},
        {"single slash is a key", "/k = v", "/k", "v"},
        {"bracket line with equals is a section", "[a=b]\nk = v", "a=b::k", "v"},
        {"later entry replaces earlier", "k = one\nK = two", "k", "two"},
        {"section name trimmed", "[  Sec  ]\nk = v", "sec::k", "v"},
        {"blank section ends the section", "[s]\n[   ]\nk = v", "s::k", nullptr},
        {"unclosed bracket is no section", "[s\nk = v", "s::k", nullptr},
        {"non-ASCII key lower-cased", "\xEF\xBB\xBF\xC3\x84rger = x", "\xC3\xA4rger", "x"},
        {"without a mark each byte is a character", "\xC4rger = x", "\xC3\xA4rger", "x"},
        {"no line feed at end", "a = 1\nb = 2", "b", "2"},
    };
    for (const auto& c : cases) {
        const auto lang = FromText(c.text);
        const std::string* found = lang->Find(c.key);
        // Null and "" are different expectations: "k =" must be found and hold an empty string,
        // while "just words" must not be found at all.
        if (c.value == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            // An assertion rather than an expectation, because the next line dereferences the
            // pointer.
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(*found, c.value) << c.name;
        }
    }
    // The length is given because the text holds a zero byte; without it the string would end
    // after "k = a" and the parser would never see the rest.
    const auto nul = FromText(std::string("k = a\0b", 7));
    ASSERT_NE(nul->Find("k"), nullptr);
    EXPECT_EQ(*nul->Find("k"), std::string("a\0b", 3));
}

TEST_F(TLocalizationLanguageTest, SectionEntryDoesNotOverridePlainKey) {
    // A section entry is reachable under its section and, if the plain key is still free, under
    // that too. So "name" in [s] leaves the earlier plain value alone, while "other" in [s] takes
    // the free plain key before [t] comes.
    const auto lang = FromText("name = plain\n[s]\nname = sectioned\nother = first\n[t]\nother = second\n");
    EXPECT_EQ(lang->Get("name"), "plain");
    EXPECT_EQ(lang->Get("name", "s"), "sectioned");
    // The first section to define a key also owns its plain form.
    EXPECT_EQ(lang->Get("other"), "first");
    EXPECT_EQ(lang->Get("other", "t"), "second");
    // A plain entry after the section replaces the plain key as usual.
    const auto later = FromText("[s]\nname = sectioned\n[]\nname = plain\n");
    EXPECT_EQ(later->Get("name"), "plain");
    // The later plain entry replaces only the plain form; the value under the section stays.
    EXPECT_EQ(later->Get("name", "s"), "sectioned");
}

TEST_F(TLocalizationLanguageTest, ReplacesEscapesInOrder) {
    // The C++ literals double each backslash: the row "a\\\\tb" stands for two backslashes and a t
    // in the file. The first pass leaves one backslash before the t, and the next one turns that
    // pair into a tab.
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"k = a\\nb", "a\nb"},
        {"k = a\\tb", "a\tb"},
        {"k = a\\\\b", "a\\b"},
        {"k = a\\\\tb", "a\tb"}, // doubled backslashes are reduced first
        {"k = a\\\\nb", "a\nb"},
        {"k = a\\\\\\\\b", "a\\\\b"}, // four become two
        {"k = a\\qb", "a\\qb"},       // unknown escape stays
        {"k = trailing\\", "trailing\\"},
        {"k = \\", "\\"},
    };
    for (const auto& c : cases) {
        const auto lang = FromText(c.line);
        EXPECT_EQ(lang->Get("k"), c.value) << c.line;
    }
}

TEST_F(TLocalizationLanguageTest, LineEndsAndByteOrderMarks) {
    // Carriage returns stay at the line ends: entries survive (trimmed), section
    // lines are not recognised.
    const auto crlf = FromText("[menu]\r\nquit = Quit\r\nsay = a\\n\r\n");
    EXPECT_EQ(crlf->Get("quit"), "Quit");
    // The entry was read outside any section, so it exists under its plain key only.
    EXPECT_EQ(crlf->Has("quit", "menu"), 0);
    // The carriage return is gone but the line feed made from the escape is still there, so
    // trimming has to come before the escapes are replaced.
    EXPECT_EQ(crlf->Get("say"), "a\n");
    EXPECT_TRUE(crlf->HadCarriageReturnSections());
    EXPECT_FALSE(FromText("[menu]\nquit = Quit\n")->HadCarriageReturnSections());

    // The same entry in four encodings, each expected to end up as the UTF-8 bytes C3 BC. The
    // UTF-16 rows need an explicit length because of their zero bytes: 2 for the mark and 4
    // characters of 2 bytes make 10.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"utf8_xx.txt", "\xEF\xBB\xBF"
                        "k = \xC3\xBC\n"},
        {"utf16le_xx.txt", std::string("\xFF\xFEk\0=\0\xFC\0\n\0", 10)},
        {"utf16be_xx.txt", std::string("\xFE\xFF\0k\0=\0\xFC\0\n", 10)},
        {"latin1_xx.txt", "k = \xFC\n"},
    };
    for (const auto& f : files) {
        const auto lang = TLocalizationLanguage::Create(WriteFile(f.name, f.bytes), "");
        ASSERT_TRUE(lang) << f.name;
        EXPECT_EQ(lang->languageCode, "xx");
        EXPECT_EQ(lang->Get("k"), "\xC3\xBC") << f.name;
    }
}

TEST_F(TLocalizationLanguageTest, OverlongLinesAndManyLinesAreRead) {
    // A single value of 1048576 characters, followed below by 20000 short lines.
    std::string longValue(1 << 20, 'v');
    std::string text = "k = " + longValue + "\n";
    for (int i = 0; i < 20000; ++i) {
        text += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    const auto lang = FromText(text);
    EXPECT_EQ(lang->Get("k"), longValue);
    EXPECT_EQ(lang->Get("key19999"), "19999");
    // One entry for "k" and one each for "key0" to "key19999"; the keys all differ, so none
    // replaces another.
    EXPECT_EQ(lang->map.size(), 20001u);
}

// HasSub returns one more than the number of variants found in a row from 1 upwards. "hi1" and
// "hi2" give 3; "gap" gives 2, because the missing "gap2" ends the count before "gap3". A key
// without numbered variants gives 1, whether it exists itself ("solo") or not ("absent").
TEST_F(TLocalizationLanguageTest, HasSubCountsConsecutiveVariantsUpToEleven) {
    std::string many;
    // Fifteen variants go past the limit: counting ends at eleven, so the expected result is 12
    // and not 16.
    for (int i = 1; i <= 15; ++i) {
        many += "many" + std::to_string(i) + " = m\n";
    }
    // The "many" lines follow "[g]" and so belong to that section; the lookup without a group
    // finds them, like "hi", through the plain keys that section entries also fill.
    const auto lang = FromText("solo = s\ngap1 = a\ngap3 = c\n[g]\nhi1 = a\nhi2 = b\n" + many);
    const struct {
        const char* key;
        const char* group;
        int expected;
    } cases[] = {
        {"solo", "", 1}, {"gap", "", 2},   {"hi", "g", 3},    {"HI", "G", 3},
        {"hi", "", 3},   {"many", "", 12}, {"absent", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lang->HasSub(c.key, c.group), c.expected) << c.group << "::" << c.key;
    }
}

TEST_F(TLocalizationLanguageTest, CreateFailsCleanlyOnBadInput) {
    // No code given and none in the name.
    EXPECT_EQ(TLocalizationLanguage::Create(Fixture("untagged.txt"), ""), nullptr);
    // An explicit code makes the same file loadable.
    const auto tagged = TLocalizationLanguage::Create(Fixture("untagged.txt"), "fr");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->languageCode, "fr");
    EXPECT_EQ(tagged->Get("title"), "No code in my name");
    // Missing file, a folder, and an empty file.
    EXPECT_EQ(TLocalizationLanguage::Create("does_not_exist_de.txt", ""), nullptr);
    // The code is given so that a missing code cannot be the reason for the refusal; the folder
    // itself must be.
    EXPECT_EQ(TLocalizationLanguage::Create(l10ntest::FixtureDir(), "de"), nullptr);
    // An empty file is a valid language without entries, not a failure.
    const auto empty = TLocalizationLanguage::Create(WriteFile("empty_de.txt", ""), "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->map.empty());
}

TEST_F(TLocalizationLanguageTest, FailuresLeaveAClearLineInTheLog) {
    // `logged` is a part of the log text to search for. "untagged.txt" has two rows because one
    // failed call leaves two messages, the reason and the file concerned.
    const struct {
        const char* url;
        const char* code;
        const char* logged;
    } cases[] = {
        {"missing_de.txt", "", "Cannot read language file \"missing_de.txt\": no such file"},
        {"untagged.txt", "", "No language was specified for loading the resource file"},
        {"untagged.txt", "", "Language file \"untagged.txt\" not loaded."},
        // open() of a FIFO would wait for a writer: refused without opening.
        {"fifo_de.txt", "", "Cannot read language file \"fifo_de.txt\": not a regular file"},
        {"loop_de.txt", "", "Cannot read language file \"loop_de.txt\": Too many levels of symbolic links"},
    };
    ::unlink("fifo_de.txt");
    // mkfifo and symlink fail if the name is taken, so leftovers of an earlier run are unlinked
    // first.
    ASSERT_EQ(::mkfifo("fifo_de.txt", 0644), 0);
    ::unlink("loop_de.txt");
    // The link points to itself, so resolving it can never reach a file and the system reports too
    // many levels.
    ASSERT_EQ(::symlink("loop_de.txt", "loop_de.txt"), 0);
    // This file exists and is readable, which leaves the missing language code as the only reason
    // to refuse it.
    WriteFile("untagged.txt", "k = v\n");
    WriteFile("crlf_de.txt", "[menu]\r\nquit = Quit\r\n");
    WriteFile("nomark_de.txt", "title = S\xC3\xBC\xC3\x9F\n");
    // The same title as in "nomark_de.txt" but with the UTF-8 mark in front, to show that the
    // warning depends on the mark and not on the non-ASCII letters.
    WriteFile("marked_fr.txt", "\xEF\xBB\xBFtitle = S\xC3\xBC\xC3\x9F\n");
    // Loaded, but with a warning that tells how to fix the file.
    EXPECT_TRUE(TLocalizationLanguage::Create("crlf_de.txt", ""));
    EXPECT_TRUE(TLocalizationLanguage::Create("nomark_de.txt", ""));
    EXPECT_TRUE(TLocalizationLanguage::Create("marked_fr.txt", ""));
    std::string warnings;
    ASSERT_TRUE(os::ReadWholeFile("log.app.txt", warnings));
    EXPECT_NE(warnings.find("\"crlf_de.txt\" has carriage returns at the ends of its section lines"),
              std::string::npos);
    EXPECT_NE(warnings.find("\"nomark_de.txt\" has no byte-order mark"), std::string::npos);
    EXPECT_EQ(warnings.find("\"marked_fr.txt\" has no byte-order mark"), std::string::npos);

    for (const auto& c : cases) {
        EXPECT_EQ(TLocalizationLanguage::Create(c.url, c.code), nullptr);
        std::string log;
        // Read again for each row, since the call just made has added its lines.
        ASSERT_TRUE(os::ReadWholeFile("log.app.txt", log));
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged;
        EXPECT_NE(log.find("TLOCALIZATIONLANGUAGE.CREATE()"), std::string::npos);
    }
}

} // namespace
