/*
 * Exercises the file and process helpers of the os namespace against a real file system, including
 * symbolic links, a named pipe and a child process. The file tests share a fixture that hands each
 * of them an empty folder, which they fill through the helpers themselves, then check return
 * values, contents and directory listings. Paths are relative, so a test that changes the working
 * directory has to change it back before the folder's name is valid again. The process tests need
 * no folder and stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/os/OsFiles.h"
#include "platform/os/OsProcess.h"

namespace {

class OsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = "osfiles_scratch";
        // Clearing happens here because nothing is removed after a test, so the folder still holds
        // what the previous test or run wrote.
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(os::CreateDir(dir));
    }
    std::string dir;
};

TEST_F(OsFilesTest, TypesAndSizes) {
    const std::string f = dir + "/a.txt";
    EXPECT_EQ(os::FileType(f), os::FILETYPE_NONE);
    // -1 stands for "no file size", for a missing path and a directory alike, which keeps it apart
    // from the 0 of an empty file.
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

// Only regular files of the writer's own temporary form, and of those only
// the ones whose writer is gone or that are older than any save.
TEST_F(OsFilesTest, StaleTemporariesAreRemovedAndNothingElse) {
    // A child that exits at once supplies a process number with no running owner. It must be
    // waited for, since an unreaped child still occupies its number and would look alive.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The parent process is certain to be another running process, so its number serves as the
    // writer that may still be saving.
    const std::string own = std::to_string(::getpid()), live = std::to_string(::getppid()),
                      dead = std::to_string(gone);
    struct Case {
        std::string name;
        // How far the modification time is set back. With the limit of 600 used below, 3600 counts
        // as stale even for a living writer, while 0 leaves the decision to the process number.
        int ageSeconds;
        bool link;
        bool removed;
    } cases[] = {
        {"s.xml.tmp-" + dead + "-00ab12", 0, false, true},
        // A run before ours had our number.
        {"s.xml.tmp-" + own + "-00ab12", 0, false, true},
        {"s.xml.tmp-" + live + "-00ab12", 0, false, false},
        {"s.xml.tmp-" + live + "-00ab13", 3600, false, true},
        {"s.xml.tmp-" + dead + "-00ab14", 0, true, false},
        {"s.xml.tmp-" + dead + "-00AB12", 0, false, false},
        {"s.xml.tmp-" + dead + "-00ab1", 0, false, false},
        {"s.xml.tmp-x" + dead + "-00ab12", 0, false, false},
        {"s.xml.tmp", 3600, false, false},
        {".tmp-" + dead + "-00ab12", 0, false, false},
    };
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/target", "t"));
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        if (c.link) {
            // The link text is resolved from the link's own folder, so it names the file written
            // above the loop.
            std::filesystem::create_symlink("target", path);
            // Setting the time would follow the link and change the target instead, so links skip
            // that step.
            continue;
        }
        ASSERT_TRUE(os::WriteFileAtomic(path, "cut"));
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(c.ageSeconds));
    }
    const auto removed = os::RemoveStaleTemporaries(dir, 600);
    for (const auto& c : cases) {
        // symlink_status looks at the link itself, so a surviving link counts as present whatever
        // it points to.
        EXPECT_EQ(std::filesystem::symlink_status(dir + "/" + c.name).type() ==
                      std::filesystem::file_type::not_found,
                  c.removed)
            << c.name;
        // The returned list holds bare names without the folder, and must agree with what vanished
        // from the disk.
        EXPECT_EQ(std::find(removed.begin(), removed.end(), c.name) != removed.end(), c.removed) << c.name;
    }
    std::string target;
    EXPECT_TRUE(os::ReadWholeFile(dir + "/target", target));
    EXPECT_EQ(target, "t") << "removing a link never touches what it names";
}

TEST_F(OsFilesTest, RegularFileReadsNameTheReason) {
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    // A link that names itself can never be resolved, which yields ELOOP; the next one names a
    // file that does not exist and yields ENOENT.
    std::filesystem::create_symlink("loop", dir + "/loop");
    std::filesystem::create_symlink("nowhere", dir + "/dangling");
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/five", "12345"));
    const struct {
        std::string path;
        // The limit is inclusive: five bytes pass with 5 and are refused with 4.
        int64_t max;
        int result;
        std::string reason;
    } cases[] = {
        {dir + "/five", 5, os::READ_OK, ""},
        {dir + "/five", 4, os::READ_TOO_LARGE, "larger than 4 bytes"},
        // Opened without waiting for a writer.
        {dir + "/fifo", 100, os::READ_NOT_REGULAR, "not a regular file"},
        {dir, 100, os::READ_NOT_REGULAR, "not a regular file (a directory)"},
        {dir + "/loop", 100, os::READ_FAILED, std::strerror(ELOOP)},
        {dir + "/dangling", 100, os::READ_MISSING, std::strerror(ENOENT)},
        {dir + "/none", 100, os::READ_MISSING, std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        // The old content makes it visible that a failed read empties the output.
        std::string out = "stale", reason;
        EXPECT_EQ(os::ReadRegularFile(c.path, out, c.max, &reason), c.result) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_EQ(out, c.result == os::READ_OK ? "12345" : "") << c.path;
    }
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
    // One byte less than the 1000 in the file, so the read is refused outright rather than cut
    // short.
    EXPECT_FALSE(os::ReadWholeFile(f, out, 999));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(os::ReadWholeFile(dir + "/missing", out));
    EXPECT_FALSE(os::ReadWholeFile(dir, out));
}

TEST_F(OsFilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
    const std::string f = dir + "/c.txt";
    // Longer than the second text, so a write that failed to replace the whole file would leave a
    // tail behind.
    ASSERT_TRUE(os::WriteFileAtomic(f, "first version, rather long"));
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
    ASSERT_TRUE(os::WriteIntoFile(f, "X", false)); // overwrites, does not truncate
    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(f, out));
    // "abc" and "def" are appended to "abcdef", then "X" replaces only the first byte.
    EXPECT_EQ(out, "Xbcdef");
}

TEST_F(OsFilesTest, WorkingDirectoryAndListing) {
    const std::string start = os::CurrentDir();
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/b", "1"));
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/a", "2"));
    ASSERT_TRUE(os::ChangeDir(dir));
    EXPECT_EQ(os::FileType("a"), os::FILETYPE_FILE);
    // An empty path lists the current folder. "b" was created before "a", so the expected order
    // comes from sorting, not from creation.
    EXPECT_EQ(os::ListDir(""), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(os::ChangeDir(start));
    EXPECT_EQ(os::CurrentDir(), start);
    EXPECT_FALSE(os::ChangeDir("no/such/folder"));
    EXPECT_TRUE(os::ListDir("no/such/folder").empty());
}

TEST(OsProcessTest, LocalTimeFormatting) {
    const std::string t = os::FormatLocalTime("%H:%M:%S");
    // Two digits for each part and two colons, as in 09:05:07, put the separators at positions 2
    // and 5.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
    // A result longer than the buffer gives an empty text, not garbage.
    EXPECT_EQ(os::FormatLocalTime(std::string(300, 'x')), "");
    EXPECT_EQ(os::FormatLocalTime(""), "");
}

TEST(OsProcessTest, ArgumentsAndTitle) {
    const char* argv[] = {"prog", "-opengl", nullptr};
    // The count leaves out the closing null pointer, which must not turn up as an argument.
    os::SetArguments(2, argv);
    EXPECT_EQ(os::Arguments(), (std::vector<std::string>{"prog", "-opengl"}));
    os::SetAppTitle("Brimkettle");
    EXPECT_EQ(os::AppTitle(), "Brimkettle");
}

TEST(OsProcessDeathTest, FatalErrorExitsWithStatusOne) {
    // The statement runs in a child process, so the exit does not end the test run; "boom" is
    // matched against what the child wrote to standard error.
    EXPECT_EXIT(os::FatalError("boom"), ::testing::ExitedWithCode(1), "boom");
}

} // namespace
