/*
 * Checks the string functions that split, join and vet paths, by tables of inputs and results.
 * Each row of the first table runs one path through all five splitting functions, so they are held
 * to the same idea of where the name and the extension begin.
 */
#include <gtest/gtest.h>

#include "platform/os/OsPath.h"

namespace {

TEST(OsPathTest, Parts) {
    struct TCase {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* noExt;
        const char* stem;
    };
    // Only a dot in the last part counts, so "dir.d/file" has no extension. A leading dot belongs
    // to the name, and "name." has an empty extension but still loses its dot.
    const TCase cases[] = {
        {"res/gfx/a.b.png", "res/gfx", "a.b.png", "png", "res/gfx/a.b", "a.b"},
        {"config\\profiles\\walter.xml", "config\\profiles", "walter.xml", "xml", "config\\profiles\\walter",
         "walter"},
        {"plain", "", "plain", "", "plain", "plain"},
        {"dir.d/file", "dir.d", "file", "", "dir.d/file", "file"},
        {"dir/.hidden", "dir", ".hidden", "", "dir/.hidden", ".hidden"},
        {"name.", "", "name.", "", "name", "name"},
        {"", "", "", "", "", ""},
        {"dir/", "dir", "", "", "dir/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::ExtractDir(c.path), c.dir) << c.path;
        EXPECT_EQ(os::StripDir(c.path), c.name) << c.path;
        EXPECT_EQ(os::ExtractExt(c.path), c.ext) << c.path;
        EXPECT_EQ(os::StripExt(c.path), c.noExt) << c.path;
        EXPECT_EQ(os::StripAll(c.path), c.stem) << c.path;
    }
}

TEST(OsPathTest, JoinAndSafety) {
    EXPECT_EQ(os::JoinPath("config", "settings.xml"), "config/settings.xml");
    EXPECT_EQ(os::JoinPath("config/", "/settings.xml"), "config/settings.xml");
    EXPECT_EQ(os::JoinPath("", "a"), "a");
    struct TCase {
        const char* path;
        bool safe;
    };
    // Two dots are refused only as a whole path part: "a..b/c" passes, while "res\\..\\x" fails
    // even though it would resolve to plain "x".
    const TCase cases[] = {
        {"res/gfx/a.png", true}, {"a..b/c", true},         {"../secret", false}, {"res/../../x", false},
        {"/etc/passwd", false},  {"\\\\server\\x", false}, {"c:/x", false},      {"", false},
        {"res\\..\\x", false},   {"./res/a", true},        {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::IsSafeRelativePath(c.path), c.safe) << c.path;
    // The length is passed because a string built from the bare literal would end at the zero byte
    // and test only "a".
    EXPECT_FALSE(os::IsSafeRelativePath(std::string("a\0b", 3)));
}

} // namespace
