#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/WindowManager.h"

// The end-to-end play of levels 1 and 2 run as it stands, but with a window manager
// on the display: reparenting, placing and focusing the window change nothing
// for the player.
namespace {

TEST(PlayUnderManagerTest, LevelsOneAndTwoArePlayedToTheirEndUnderOpenbox) {
    if (!testwm::Installed())
        GTEST_SKIP() << "openbox is not installed";
    testwm::Openbox manager;
    ASSERT_TRUE(manager.Start()) << "openbox did not take the display";
    const std::string command =
        std::string("'")
            .append(BK_PLAY_TEST_EXE)
            .append(
                "' --gtest_filter=PlayTest.ANewPlayerPlaysLevelsOneAndTwoAndContinuesWithLevelThreeNextTime "
                ">play.log 2>&1");
    const int status = std::system(command.c_str());
    std::ifstream in("play.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(status, 0) << log.str();
    EXPECT_NE(log.str().find("[  PASSED  ] 1 test"), std::string::npos) << log.str();
}

} // namespace
