// Replacing files whole: permissions, links, limits and failures of the one
// writer every saved file goes through.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/OsFiles.h"

namespace {

// Gives each test an empty scratch folder under the working directory. It is emptied before a
// test, not after, so leftovers of an aborted run do no harm. Several tests list the folder at the
// end to prove that no temporary file stayed behind.
class OsAtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = "atomic_scratch";
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(os::CreateDir(dir));
    }
    std::string Read(const std::string& path) const {
        std::string out;
        os::ReadWholeFile(path, out);
        return out;
    }
    // Returns the permission bits, or 0 when the file cannot be looked at. stat follows links, so
    // a link reports the mode of its target.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
    }
    std::string dir;
};

TEST_F(OsAtomicWriteTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    // A new file gets 0666 without the bits of the umask: 022 leaves 0644 and 077 leaves 0600.
    struct Case {
        mode_t umask;
        unsigned expected;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto& c : cases) {
        // The umask belongs to the whole process. It is put back before the assertion, which would
        // leave the function on failure and keep the changed mask for later tests.
        const mode_t old = ::umask(c.umask);
        const std::string f = dir + "/new" + std::to_string(c.umask);
        const bool ok = os::WriteFileAtomic(f, "x");
        ::umask(old);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Mode(f), c.expected) << std::oct << c.umask;
    }
    const std::string kept = dir + "/kept";
    ASSERT_TRUE(os::WriteFileAtomic(kept, "1"));
    // The exact mode must survive whatever the umask says. 0444 also shows that a read-only file
    // can be replaced, since a rename needs write access to the folder, not to the file.
    for (unsigned mode : {0600u, 0640u, 0444u, 0755u}) {
        ASSERT_EQ(::chmod(kept.c_str(), mode), 0);
        ASSERT_TRUE(os::WriteFileAtomic(kept, "2"));
        EXPECT_EQ(Mode(kept), mode) << std::oct << mode;
        EXPECT_EQ(Read(kept), "2");
    }
}

TEST_F(OsAtomicWriteTest, ALinkIsReplacedThroughAndStays) {
    const std::string real = dir + "/real.txt";
    ASSERT_TRUE(os::WriteFileAtomic(real, "old"));
    ::chmod(real.c_str(), 0600);
    // A relative target is resolved from the folder of the link, not from the working directory:
    // real.txt here means the one inside the scratch folder.
    struct Case {
        std::string name;
        std::string linkTarget; // as stored in the link
    } cases[] = {{"relative.txt", "real.txt"}, {"absolute.txt", std::filesystem::absolute(real).string()}};
    for (const auto& c : cases) {
        const std::string link = dir + "/" + c.name;
        std::filesystem::create_symlink(c.linkTarget, link);
        ASSERT_TRUE(os::WriteFileAtomic(link, "through " + c.name)) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), c.linkTarget);
        EXPECT_EQ(Read(real), "through " + c.name);
        EXPECT_EQ(Mode(real), 0600u);
    }
    // A chain of links, and a link whose file does not exist yet.
    std::filesystem::create_symlink("relative.txt", dir + "/chain.txt");
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/chain.txt", "chained"));
    EXPECT_EQ(Read(real), "chained");
    // Writing through a link to nothing creates the file it names, next to the link, and keeps the
    // link.
    std::filesystem::create_symlink("later.txt", dir + "/dangling.txt");
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/dangling.txt", "created"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/dangling.txt"));
    EXPECT_EQ(Read(dir + "/later.txt"), "created");
    EXPECT_EQ(os::ListDir(dir), (std::vector<std::string>{"absolute.txt", "chain.txt", "dangling.txt",
                                                          "later.txt", "real.txt", "relative.txt"}));
}

TEST_F(OsAtomicWriteTest, FailuresKeepTheOldFileLeaveNothingAndSayWhy) {
    const std::string f = dir + "/f.txt";
    ASSERT_TRUE(os::WriteFileAtomic(f, "old"));
    ASSERT_TRUE(os::CreateDir(dir + "/folder"));
    // These two links point at each other, so following them never reaches a file and the system
    // reports too many levels.
    std::filesystem::create_symlink("loop-b", dir + "/loop-a");
    std::filesystem::create_symlink("loop-a", dir + "/loop-b");
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {"", "empty file name"},
        {dir + "/folder", "the name is a folder"},
        {dir + "/missing/f.txt", "cannot create the temporary file: No such file or directory"},
        {"/dev/null", "the name is no regular file"},
        {dir + "/loop-a", "cannot look at the file: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(os::WriteFileAtomic(c.path, "new", &error)) << c.path;
        // rfind from position 0 tests whether the message begins with the reason; more text may
        // follow it.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.path << ": " << error;
    }
    EXPECT_EQ(Read(f), "old");
    EXPECT_EQ(os::ListDir(dir), (std::vector<std::string>{"f.txt", "folder", "loop-a", "loop-b"}));
}

TEST_F(OsAtomicWriteTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
    const std::string f = dir + "/limited.txt";
    ASSERT_TRUE(os::WriteFileAtomic(f, "old"));
    // The limit is set in a child process, because an ordinary process cannot raise a lowered hard
    // limit again and the remaining tests would have to live with it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. The writer has
        // to turn that into an ordinary error: 100000 bytes must fail, and the 5 bytes after it
        // must still succeed.
        rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        std::string error;
        const bool big = os::WriteFileAtomic(f, std::string(100000, 'b'), &error);
        const bool small = os::WriteFileAtomic(f, "small");
        ::_exit(!big && error.rfind("cannot write the temporary file", 0) == 0 && small ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a child killed by the signal from one that ran on and reported. Exit code 3 means the
    // limit could not be set, 1 that a write went otherwise than expected.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(f), "small");
    EXPECT_EQ(os::ListDir(dir), std::vector<std::string>{"limited.txt"});
}

TEST_F(OsAtomicWriteTest, TwoWritersNeverShareATemporary) {
    const std::string f = dir + "/shared.txt";
    ASSERT_TRUE(os::WriteFileAtomic(f, std::string(1000, 'a')));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            // Writer 0 writes 1000 times b and writer 1 writes 1001 times c, so a mixture or a
            // partial file matches neither.
            const std::string content(1000 + static_cast<size_t>(w), static_cast<char>('b' + w));
            bool ok = true;
            for (int i = 0; i < 200 && ok; ++i)
                ok = os::WriteFileAtomic(f, content);
            ::_exit(ok ? 0 : 1);
        }
    }
    int seen = 0;
    // Reads while both writers are replacing the file. Each read must find a complete version,
    // which may still be the first one, 1000 times a.
    for (int i = 0; i < 400; ++i) {
        const std::string now = Read(f);
        // One writer's content, whole: its length tells whose, every byte agrees.
        ASSERT_TRUE((now.size() == 1000 && now == std::string(1000, now[0])) ||
                    (now.size() == 1001 && now == std::string(1001, 'c')))
            << now.size();
        ++seen;
    }
    // Waits for both children before listing the folder; a writer still at work could have its
    // temporary there.
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(seen, 400);
    EXPECT_EQ(os::ListDir(dir), std::vector<std::string>{"shared.txt"});
}

} // namespace
