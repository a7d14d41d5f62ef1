#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/OsFiles.h"
#include "support/LogLines.h"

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
    bool ok = false;
    const auto lines = testlog::SplitLines(log, "\r\n", &ok);
    EXPECT_TRUE(ok) << log;
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(lines[0], "App Log v1.0");
    EXPECT_TRUE(testlog::HasTimePrefix(lines[1])) << lines[1];
    EXPECT_EQ(lines[1].substr(11), "LOAD     | TEVENTMANAGER.INIT(): OK");

    std::string out;
    ASSERT_TRUE(os::ReadWholeFile(dir + "/stdout.txt", out));
    const auto printed = testlog::SplitLines(out, "\n", &ok);
    ASSERT_EQ(printed.size(), 4u) << out;
    EXPECT_EQ(printed[0], "App starting now.");
    EXPECT_EQ(printed[1].substr(11), "LOAD     | TEVENTMANAGER.INIT(): OK");
    EXPECT_EQ(printed[2], "just exiting the app now");
    EXPECT_EQ(printed[3], "App shutdown completed. Bye.");
}

} // namespace
