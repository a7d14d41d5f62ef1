// With no sound server to be reached, the engine chain goes through ALSA, and
// libasound reports every device it cannot find on standard error (and RtAudio
// the sound server it cannot reach), which to a player starting the game from
// a terminal looks like a crash. Those lines go
// to the log at debug level instead, each text once. A program of its own:
// which lines were already logged is process-wide.

#include "AudioFixture.h"

#include "core/TLogger.h"
#include "support/LogLines.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace audiotest;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class QuietAlsa : public AudioFixture {
protected:
    void SetUp() override {
        const char* server = std::getenv("PULSE_SERVER");
        hadServer_ = server != nullptr;
        savedServer_ = server ? server : "";
        setenv("PULSE_SERVER", "unix:/nonexistent/brimkettle-no-server", 1);
    }
    void TearDown() override {
        AudioFixture::TearDown();
        if (hadServer_)
            setenv("PULSE_SERVER", savedServer_.c_str(), 1);
        else
            unsetenv("PULSE_SERVER");
    }
    bool hadServer_ = false;
    std::string savedServer_;
};

// The log lines that carry a line of libasound, each cut to what follows the
// type column.
std::vector<std::string> AlsaLogLines(const std::string& log) {
    std::vector<std::string> found;
    for (const std::string& line : testlog::SplitLines(log, "\n"))
        if (line.find("ALSA lib ") != std::string::npos)
            found.push_back(line.size() > 11 ? line.substr(11) : line);
    return found;
}

TEST_F(QuietAlsa, TheEngineChainWritesNothingOfAlsaOnStandardErrorAndLogsItsLinesOnce) {
    TStderrCapture capture;
    StartManager("AUTOMATIC");
    const bool enabled = TSoundManager::IsAudioEngineEnabled() != 0;
    std::string err = capture.Stop();
    if (enabled) {
        GTEST_SKIP() << "this machine has a sound device of its own";
    }
    EXPECT_EQ(Count(err, "ALSA lib"), 0) << err;
    // nor of RtAudio's own device probing
    EXPECT_EQ(Count(err, "RtApi"), 0) << err;
    ASSERT_EQ(LogCount("No working audio engine found. Disabling sound."), 1) << LogText();
    // in the log instead: at debug level, from the engine start, each text once
    const auto lines = AlsaLogLines(LogText());
    ASSERT_FALSE(lines.empty()) << LogText();
    EXPECT_NE(LogText().find("SOUNDMANAGER.SETAUDIOENGINE(): ALSA lib "), std::string::npos);
    std::set<std::string> texts;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind(TLogger::TypeText(LOG_DBG) + " | ", 0), 0u) << line;
        const std::string text = line.substr(line.find("ALSA lib "));
        EXPECT_TRUE(texts.insert(text).second) << "logged twice: " << text;
    }

    // The chain again, as every reconnect attempt runs it: still quiet, and
    // the same lines are not logged again.
    TStderrCapture again;
    TSoundManager::InitAudioEngine();
    err = again.Stop();
    EXPECT_EQ(Count(err, "ALSA lib"), 0) << err;
    EXPECT_EQ(Count(err, "RtApi"), 0) << err;
    EXPECT_EQ(LogCount("No working audio engine found. Disabling sound."), 2);
    EXPECT_EQ(AlsaLogLines(LogText()).size(), lines.size()) << LogText();
}

} // namespace
