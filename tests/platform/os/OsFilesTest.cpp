/*
 * Exercises the file helpers on a real scratch folder, then a few process helpers: time text,
 * arguments, title and the fatal exit. The fixture empties and recreates the folder before each
 * file test, so none depends on what an earlier one left. The folder's path is relative, so it
 * holds only while the working directory stays the same.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/OsFiles.h"
#include "platform/os/OsProcess.h"

namespace {

class OsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = "osfiles_scratch";
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(os::CreateDir(dir));
    }
    std::string dir;
};

TEST_F(OsFilesTest, TypesAndSizes) {
    const std::string f = dir + "/a.txt";
    EXPECT_EQ(os::FileType(f), os::FILETYPE_NONE);
    // -1 stands for "not a file", whether missing or a folder, which leaves 0 free for an empty
    // file.
    EXPECT_EQ(os::FileSize(f), -1);
    ASSERT_TRUE(os::WriteFileAtomic(f, "hello"));
    EXPECT_EQ(os::FileType(f), os::FILETYPE_FILE);
    EXPECT_EQ(os::FileSize(f), 5);
    EXPECT_EQ(os::FileType(dir), os::FILETYPE_DIR);
    EXPECT_EQ(os::FileSize(dir), -1);
    EXPECT_EQ(os::FileType(""), os::FILETYPE_NONE);
    // Creating truncates an existing file.
    ASSERT_TRUE(os::CreateFile(f));
    EXPECT_EQ(os::FileSize(f), 0);
    EXPECT_TRUE(os::DeleteFile(f));
    EXPECT_FALSE(os::DeleteFile(f));
    // Not recursive: a missing parent fails.
    EXPECT_FALSE(os::CreateDir(dir + "/x/y"));
}

TEST_F(OsFilesTest, ReadWholeFileIsBounded) {
    const std::string f = dir + "/b.bin";
    std::string data(1000, 'z');
    data[10] = '\0'; // binary data survives
    ASSERT_TRUE(os::WriteFileAtomic(f, data));
    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(f, out));
    EXPECT_EQ(out, data);
    out = "stale";
    // One byte over the limit fails the whole read instead of cutting it short, and the old text
    // is cleared so that it can't pass for file content.
    EXPECT_FALSE(os::ReadWholeFile(f, out, 999));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(os::ReadWholeFile(dir + "/missing", out));
    EXPECT_FALSE(os::ReadWholeFile(dir, out));
}

TEST_F(OsFilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
    const std::string f = dir + "/c.txt";
    ASSERT_TRUE(os::WriteFileAtomic(f, "first version, rather long"));
    // Shorter than the first text on purpose: writing over the old bytes in place would leave its
    // tail behind.
    ASSERT_TRUE(os::WriteFileAtomic(f, "second"));
    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(f, out));
    EXPECT_EQ(out, "second");
    EXPECT_EQ(os::ListDir(dir), std::vector<std::string>{"c.txt"});
    // A target that is a directory is refused, and nothing is left behind.
    ASSERT_TRUE(os::CreateDir(dir + "/d"));
    EXPECT_FALSE(os::WriteFileAtomic(dir + "/d", "x"));
    EXPECT_EQ(os::ListDir(dir), (std::vector<std::string>{"c.txt", "d"}));
    // A folder we cannot write into keeps the old file intact.
    EXPECT_FALSE(os::WriteFileAtomic(dir + "/missing/e.txt", "x"));
}

TEST_F(OsFilesTest, WriteIntoFileAtStartOrEnd) {
    const std::string f = dir + "/d.txt";
    ASSERT_TRUE(os::WriteIntoFile(f, "abc", true)); // created when missing
    ASSERT_TRUE(os::WriteIntoFile(f, "def", true));
    // The file holds "abcdef" by now; one byte written at offset 0 changes only the "a".
    ASSERT_TRUE(os::WriteIntoFile(f, "X", false)); // overwrites, does not truncate
    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(f, out));
    EXPECT_EQ(out, "Xbcdef");
}

TEST_F(OsFilesTest, WorkingDirectoryAndListing) {
    const std::string start = os::CurrentDir();
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/b", "1"));
    // Written in the order b, a, so the sorted listing below can't come from the order of
    // creation.
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/a", "2"));
    ASSERT_TRUE(os::ChangeDir(dir));
    EXPECT_EQ(os::FileType("a"), os::FILETYPE_FILE);
    EXPECT_EQ(os::ListDir(""), (std::vector<std::string>{"a", "b"}));
    // Go back before the test ends: the scratch path is relative, and the next SetUp would
    // otherwise create its folder inside this one.
    ASSERT_TRUE(os::ChangeDir(start));
    EXPECT_EQ(os::CurrentDir(), start);
    EXPECT_FALSE(os::ChangeDir("no/such/folder"));
    EXPECT_TRUE(os::ListDir("no/such/folder").empty());
}

TEST(OsProcessTest, LocalTimeFormatting) {
    const std::string t = os::FormatLocalTime("%H:%M:%S");
    // Must stop the test on a wrong length, because the next lines index into the text.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
    // A result longer than the buffer gives an empty text, not garbage.
    EXPECT_EQ(os::FormatLocalTime(std::string(300, 'x')), "");
    EXPECT_EQ(os::FormatLocalTime(""), "");
}

TEST(OsProcessTest, ArgumentsAndTitle) {
    const char* argv[] = {"prog", "-opengl", nullptr};
    os::SetArguments(2, argv);
    EXPECT_EQ(os::Arguments(), (std::vector<std::string>{"prog", "-opengl"}));
    os::SetAppTitle("Brimkettle");
    EXPECT_EQ(os::AppTitle(), "Brimkettle");
}

TEST(OsProcessDeathTest, FatalErrorExitsWithStatusOne) {
    // The call runs in a child process, so its exit doesn't end the test run; "boom" is matched
    // against what the child writes to stderr.
    EXPECT_EXIT(os::FatalError("boom"), ::testing::ExitedWithCode(1), "boom");
}

} // namespace
