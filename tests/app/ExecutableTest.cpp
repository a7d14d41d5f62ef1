#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/os/OsFiles.h"

namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

TEST(ExecutableTest, RunsWindowlessAndWritesTheLog) {
    const std::string dir = "scratch_run";
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(os::CreateDir(dir));
    // A stale log from an earlier run must be emptied, not appended to.
    ASSERT_TRUE(os::WriteFileAtomic(dir + "/log.app.txt", "old content\r\n"));
    const std::string cmd = "cd " + Quote(dir) + " && " + Quote(BK_GAME_EXE) + " > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::string log;
    ASSERT_TRUE(os::ReadWholeFile(dir + "/log.app.txt", log));
    const std::regex expected(
        "^App Log v1\\.0\r\n\\[\\d\\d:\\d\\d:\\d\\d\\] LOAD     \\| TEVENTMANAGER\\.INIT\\(\\): OK\r\n$");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;

    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(dir + "/stdout.txt", out));
    const std::regex lines(
        "^App starting now\\.\n\\[\\d\\d:\\d\\d:\\d\\d\\] LOAD     \\| TEVENTMANAGER\\.INIT\\(\\): OK\n"
        "just exiting the app now\nApp shutdown completed\\. Bye\\.\n$");
    EXPECT_TRUE(std::regex_match(out, lines)) << out;
}

} // namespace
