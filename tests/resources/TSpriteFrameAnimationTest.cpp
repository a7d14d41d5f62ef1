/*
 * Feeds fixed time steps into sprite animations, and into the collection that keeps them by name,
 * and checks which entry is shown and whether playing has stopped. An animation pairs image frames
 * with times; Update takes seconds, while the Create functions take milliseconds. When an entry's
 * time runs out the next one follows, until the repeats are used up. The collection has one
 * current animation, which SetCurrent changes and GetCurrent returns.
 */
#include <gtest/gtest.h>

#include "resources/TSpriteFrameAnimationCollection.h"

TEST(TSpriteFrameAnimation, SimplePlaysOnceAndStopsOnLastEntry) {
    auto a = TSpriteFrameAnimation::CreateSimple("walk", 4, 100, 0, 0, 0);
    // The steps add up on one animation: 0.05 s is still entry 0, 0.10 s entry 1, 0.35 s entry 3,
    // and at 0.40 s the last entry's time is over and it pauses there.
    struct Step {
        int updates;
        int entry;
        int paused;
    } steps[] = {{1, 0, 0}, {1, 1, 0}, {5, 3, 0}, {1, 3, 1}};
    int total = 0;
    for (const auto& s : steps) {
        for (int i = 0; i < s.updates; ++i)
            a->Update(0.05f);
        total += s.updates;
        EXPECT_EQ(a->GetCurrentFrame(), s.entry) << "after " << total * 0.05 << " s";
        EXPECT_EQ(a->isPaused(), s.paused) << "after " << total * 0.05 << " s";
    }
    EXPECT_EQ(a->isFinished(), 1);
    // GetCurrentFrame is the position in the list, GetCurrentImageFrame the sprite frame stored
    // there. CreateSimple numbers the frames from 0, so here both are 3.
    EXPECT_EQ(a->GetCurrentImageFrame(), 3);
}

TEST(TSpriteFrameAnimation, RepeatCountAndEndlessLoop) {
    // Repeats come on top of the first pass: with two entries and one entry per update,
    // repeatTimes 2 plays (1 + 2) * 2 = 6 updates before pausing, and 0 pauses after 2. With -1 it
    // goes on, and 1000 updates, an even number, end on entry 0.
    struct Case {
        int repeatTimes;
        int updates;
        int paused;
        int entry;
    } cases[] = {{2, 6, 1, 1}, {2, 5, 0, 1}, {2, 4, 0, 0}, {-1, 1000, 0, 0}, {0, 2, 1, 1}};
    for (const auto& c : cases) {
        auto a = TSpriteFrameAnimation::CreateSimple("x", 2, 100, c.repeatTimes, 0, 0);
        for (int i = 0; i < c.updates; ++i)
            a->Update(0.1f);
        EXPECT_EQ(a->isPaused(), c.paused) << c.repeatTimes << "/" << c.updates;
        EXPECT_EQ(a->GetCurrentFrame(), c.entry) << c.repeatTimes << "/" << c.updates;
    }
}

TEST(TSpriteFrameAnimation, DegenerateAnimationsStayPut) {
    auto single = TSpriteFrameAnimation::CreateSimple("one", 1, 100, -1, 0, 0);
    single->Update(10.0f);
    EXPECT_EQ(single->GetCurrentFrame(), 0);

    // Times of zero would never let the timer rise above zero.
    auto zero = TSpriteFrameAnimation::Create("zero", {{0, 0}, {1, 0}, {2, -5}}, -1, 0, 0);
    zero->Update(0.0105f);
    EXPECT_GE(zero->GetCurrentFrame(), 0);

    TResourceConfig noTimes;
    noTimes.AddString("frames", "1::2::3");
    auto a = std::make_shared<TSpriteFrameAnimation>();
    // Frames without any times leave the animation on its first entry.
    a->InitFromData(noTimes);
    a->Update(1.0f);
    EXPECT_EQ(a->GetCurrentFrame(), 0);

    auto empty = std::make_shared<TSpriteFrameAnimation>();
    empty->Reset();
    // There is no entry 3 to select in an empty animation, so the position stays 0, and it does
    // not count as finished.
    empty->SetCurrentFrame(3);
    empty->Update(1.0f);
    EXPECT_EQ(empty->GetCurrentFrame(), 0);
    EXPECT_EQ(empty->isFinished(), 0);
}

TEST(TSpriteFrameAnimation, InitFromDataPadsTimesAndCopiesAreIndependent) {
    TResourceConfig c;
    // One time for three frames: it is repeated until each frame has one.
    c.AddString("name", "blink").AddString("frames", "4::5::6").AddString("framesTime", "0.1");
    c.AddString("repeatTimes", "3");
    auto a = std::make_shared<TSpriteFrameAnimation>();
    a->InitFromData(c);
    EXPECT_EQ(a->frames, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(a->framesTime.size(), 3u);
    for (float t : a->framesTime)
        EXPECT_FLOAT_EQ(t, 0.1f);
    EXPECT_EQ(a->repeatTimes, 3);
    // The copy has its own frame list, unlike a copied collection, which shares its animations.
    auto b = a->Copy();
    b->frames[0] = 9;
    EXPECT_EQ(a->frames[0], 4);

    TResourceConfig defaults;
    // Loading again without repeatTimes sets it to -1 rather than keeping the earlier 3.
    a->InitFromData(defaults);
    EXPECT_EQ(a->repeatTimes, -1);
}

TEST(TSpriteFrameAnimation, RandomnessStaysWithinItsBounds) {
    // A time of 100 ms with a randomness of 50 gives timers from 0.05 to 0.15 s; the 1e-6 allows
    // for float rounding.
    auto a = TSpriteFrameAnimation::CreateSimple("r", 2, 100, -1, 0, 50);
    for (int i = 0; i < 200; ++i) {
        a->ResetFrameTimer();
        EXPECT_GE(a->frameTimer, 0.05f - 1e-6f);
        EXPECT_LE(a->frameTimer, 0.15f + 1e-6f);
    }
}

TEST(TSpriteFrameAnimationCollection, CurrentAndDefaultAnimation) {
    TSpriteFrameAnimationCollection c;
    // The first animation becomes current even without being called "default", and its name is
    // kept in lower case.
    c.Set(TSpriteFrameAnimation::CreateSimple("Idle", 2, 100));
    EXPECT_EQ(c.getCurrentAnimationName(), "idle");
    c.Set(TSpriteFrameAnimation::CreateSimple("default", 3, 100));
    EXPECT_EQ(c.getCurrentAnimationName(), "default");
    // With a "default" present, new animations no longer become current.
    c.Set(TSpriteFrameAnimation::CreateSimple("run", 4, 100), "RUN");
    EXPECT_EQ(c.getCurrentAnimationName(), "default");
    // An unknown name falls back to the default animation instead of giving null.
    EXPECT_EQ(c.Get("unknown"), c.Get("default"));
    EXPECT_EQ(c.Get("RUN")->GetFrameCount(), 4);

    auto run = c.Get("run");
    run->SetCurrentFrame(2);
    run->Pause();
    // The first flag rewinds to entry 0; with 0, as below, the position is kept.
    c.SetCurrent("Run", 1, 1);
    EXPECT_EQ(run->GetCurrentFrame(), 0);
    EXPECT_EQ(run->isPaused(), 0);
    run->SetCurrentFrame(2);
    c.SetCurrent("run", 0, 1);
    EXPECT_EQ(run->GetCurrentFrame(), 2);

    auto copy = c.Copy();
    EXPECT_EQ(copy->Get("run"), run);
    c.Update(0.1f);
}

TEST(TSpriteFrameAnimationCollection, InitFromData) {
    auto first = TResourceConfig::Create();
    first->AddString("name", "a").AddString("frames", "0::1").AddString("framesTime", "0.1::0.2");
    auto second = TResourceConfig::Create();
    second->AddString("name", "b").AddString("frames", "2::3").AddString("framesTime", "0.1");
    auto list = std::make_shared<TResourceConfig::List>(TResourceConfig::List{first, second});
    TResourceConfig config;
    config.AddObject("animations", list).AddString("currentAnimationName", "B");
    TSpriteFrameAnimationCollection c;
    c.InitFromData(config);
    EXPECT_EQ(c.animations.size(), 2u);
    EXPECT_EQ(c.getCurrentAnimationName(), "b");
    // The position is entry 0 of "b", whose image frame is 2.
    EXPECT_EQ(c.GetCurrent()->GetCurrentImageFrame(), 2);
}
