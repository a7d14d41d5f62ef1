/*
 * Prepares the real game data once per suite and a fresh clock and draw state for each test. The
 * suite setup links the data into the working folder, makes sure graphics exist and selects the
 * silent engine, all before GetAssets. SetUp then installs the test's clock, and TearDown takes it
 * away again.
 */
#include "AssetsFixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/ModuleInit.h"
#include "audio/TSoundManager.h"
#include "core/TLogFile.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "platform/draw2d/Max2D.h"

namespace fs = std::filesystem;

std::string AssetsTest::ProjectDir() {
    const char* root = std::getenv("BK_SOURCE_DIR");
    return root ? root : "../../..";
}

namespace {

// The status is that of the link itself, so a dangling link also counts as present and is left
// alone. The target is made absolute because a relative one would be resolved from the link's own
// folder.
void Link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(link, ec)))
        fs::create_directory_symlink(fs::absolute(target), link);
}

} // namespace

// Without sounds, res is a real folder with an empty sfx beside the linked gfx and fonts.
void AssetsTest::LinkGameData(const std::string& dir, bool withSounds) {
    const fs::path root(ProjectDir());
    fs::create_directories(dir);
    Link(root / "config", fs::path(dir) / "config");
    if (withSounds) {
        Link(root / "res", fs::path(dir) / "res");
        return;
    }
    fs::create_directories(fs::path(dir) / "res" / "sfx");
    Link(root / "res" / "gfx", fs::path(dir) / "res" / "gfx");
    Link(root / "res" / "fonts", fs::path(dir) / "res" / "fonts");
}

size_t AssetsTest::LogLineCount() {
    auto& log = TLogFile::AppLogFile();
    return log ? log->Strings.size() : 0;
}

// Takes an earlier LogLineCount: after a count of 12, three new lines come back as entries 12 to
// 14. No log or nothing new gives an empty list.
std::vector<std::string> AssetsTest::LogLinesSince(size_t from) {
    auto& log = TLogFile::AppLogFile();
    if (!log || from >= log->Strings.size())
        return {};
    return std::vector<std::string>(log->Strings.begin() + static_cast<long>(from), log->Strings.end());
}

void AssetsTest::SetUpTestSuite() {
    InitializeModules();
    LinkGameData(".");
    // Graphics left by an earlier suite are used again.
    if (!max2d::CurrentGraphics()) {
        ASSERT_TRUE(max2d::Graphics(W, H)) << max2d::LastError();
    }
    // Loading needs no sound device; the silent engine keeps the test
    // server's sink free for the suites that listen to it.
    TSoundManager::ResetModule();
    TSoundManager::SetAudioEngine("NONE");
    GetAssets();
}

void AssetsTest::SetUp() {
    ASSERT_TRUE(max2d::CurrentGraphics());
    // The clock is changed before the time modules are reset, here and in TearDown.
    os::SetClock(&clock);
    Time::InitModule();
    GameTime::Reset();
    testsupport::ResetDrawState(static_cast<float>(W), static_cast<float>(H));
}

void AssetsTest::TearDown() {
    max2d::Flip(0);
    GameTime::Reset();
    os::SetClock(nullptr);
    Time::InitModule();
}
