// libasound's own error lines: once the handler is installed they reach the
// store for the main thread instead of standard error, from any thread, in
// order, cut to a line's room, and a full store drops (and counts) what does
// not fit rather than waiting or allocating.

#include "AudioTestSupport.h"

#include "platform/audio/TAlsaMessages.h"
#include "platform/audio/TAudioDriver.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace audiotest;

namespace {

// One libasound error line, as the library reports a name it does not know:
// "ALSA lib pcm.c:...:(snd_pcm_open_noupdate) Unknown PCM <name>".
void UnknownPcm(const std::string& name) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) == 0)
        snd_pcm_close(pcm);
}

class AlsaMessages : public ::testing::Test {
protected:
    void SetUp() override {
        TAlsaMessages::Install();
        TAlsaMessages::Take(); // what earlier cases left
    }
};

TEST_F(AlsaMessages, LinesGoToTheStoreInsteadOfStandardError) {
    ASSERT_TRUE(TAlsaMessages::IsInstalled());
    TStderrCapture capture;
    UnknownPcm("bk_no_such_pcm_a");
    UnknownPcm("bk_no_such_pcm_b");
    const std::string err = capture.Stop();
    EXPECT_EQ(err, "");
    int dropped = -1;
    const auto lines = TAudioDriver::TakeLibraryMessages(&dropped);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(dropped, 0);
    const char* names[] = {"bk_no_such_pcm_a", "bk_no_such_pcm_b"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& line = lines[i];
        const std::string name = names[i];
        EXPECT_EQ(line.rfind("ALSA lib pcm.c:", 0), 0u) << line;
        EXPECT_NE(line.find("Unknown PCM " + name), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(TAlsaMessages::Take().empty()) << "each line is handed over once";
}

TEST_F(AlsaMessages, ArriveFromManyThreadsEachInItsOrder) {
    constexpr int THREADS = 4, EACH = 12; // 48 lines: within the store
    static_assert(THREADS * EACH <= TAlsaMessages::SLOTS);
    TStderrCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < EACH; ++i)
                UnknownPcm("bk_thread" + std::to_string(t) + "_line" + std::to_string(100 + i));
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(capture.Stop(), "");
    int dropped = -1;
    const auto lines = TAlsaMessages::Take(&dropped);
    EXPECT_EQ(dropped, 0);
    ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * EACH));
    for (int t = 0; t < THREADS; ++t) {
        const std::string tag = "bk_thread" + std::to_string(t) + "_line";
        int last = 0, seen = 0;
        for (const std::string& line : lines) {
            const size_t at = line.find(tag);
            if (at == std::string::npos)
                continue;
            const int n = std::stoi(line.substr(at + tag.size(), 3));
            EXPECT_GT(n, last) << "thread " << t << " out of order";
            last = n;
            ++seen;
        }
        EXPECT_EQ(seen, EACH) << "thread " << t;
    }
}

TEST_F(AlsaMessages, AFullStoreKeepsTheOldestAndCountsTheRest) {
    const int extra = 10;
    {
        TStderrCapture capture;
        for (int i = 0; i < TAlsaMessages::SLOTS + extra; ++i)
            UnknownPcm("bk_flood_" + std::to_string(1000 + i));
        EXPECT_EQ(capture.Stop(), "");
    }
    int dropped = 0;
    auto lines = TAlsaMessages::Take(&dropped);
    ASSERT_EQ(lines.size(), static_cast<size_t>(TAlsaMessages::SLOTS));
    EXPECT_EQ(dropped, extra);
    EXPECT_NE(lines.front().find("bk_flood_1000"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("bk_flood_" + std::to_string(1000 + TAlsaMessages::SLOTS - 1)),
              std::string::npos);
    // room again, and the count starts over
    UnknownPcm("bk_after_flood");
    lines = TAlsaMessages::Take(&dropped);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(dropped, 0);
}

TEST_F(AlsaMessages, ALongLineIsCutToItsRoom) {
    const std::string name = "bk_" + std::string(600, 'x');
    TStderrCapture capture;
    UnknownPcm(name);
    EXPECT_EQ(capture.Stop(), "");
    const auto lines = TAlsaMessages::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), static_cast<size_t>(TAlsaMessages::LINE_BYTES - 1));
    EXPECT_NE(lines[0].find("Unknown PCM bk_xxx"), std::string::npos);
}

} // namespace
