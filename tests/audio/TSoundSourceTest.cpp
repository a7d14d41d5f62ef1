// Sound sources, effect channels and positional settings, checked through the
// volumes, pans and depths they give their channels.

#include "AudioFixture.h"

#include "audio/TDynamicSfxChannel.h"
#include "audio/TSfxChannel.h"
#include "audio/TSfxSettings.h"
#include "audio/TSimpleSoundSource.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"

#include <cmath>

namespace {

// A bare place in space, used as the listener and for measuring distances directly; it plays
// nothing itself.
class TPoint : public TSoundSourcePosition {
public:
    explicit TPoint(TVec3D at) : at_(at) {}
    TVec3D GetCenter() override { return at_; }
    int IsMovable() override { return 1; }
    std::string GetClassIdentifier() override { return "Point"; }
    TVec3D at_;
};

// A positional source: a dynamic channel per name, hearable unless told otherwise.
class TPointSource : public TSoundSourceElement {
public:
    TVec3D GetCenter() override { return at; }
    int IsMovable() override { return 1; }
    std::string GetClassIdentifier() override { return "PointSource"; }
    int GetIsHearable() override { return hearable; }
    std::shared_ptr<TSfxChannel> GetChannelForSfx(const std::string& name) override {
        // Reusing the channel stored under the name keeps repeated plays on one channel, which the
        // tests then look up by that same name.
        auto c = GetSfxChannelByName(name);
        return c ? c : AddDynamicSfxChannel(name, muteAfter);
    }
    // Fresh default settings on each call, so nothing set during one play carries over to the
    // next.
    std::shared_ptr<TSfxSettings> GetSfxSettings(const std::string&) override {
        return TSfxSettings::Create();
    }
    int OnPlaySfx(const std::string&) override { return 1; }
    TVec3D at;
    int hearable = 1;
    int muteAfter = 0;
};

class SoundSources : public AudioFixture {
protected:
    void SetUp() override {
        // The null engine still hands out channels whose volume, pan and depth can be read back,
        // which is all these tests look at.
        sm = StartManager("NONE");
        // Two sounds share the playlist "addCoins", so a random play has a real choice while each
        // sound can still be asked for by its own name.
        sm->AddSound("addCoins1", TSound::FromFrames(std::vector<float>(400, 0.1f)), "addCoins");
        sm->AddSound("addCoins2", TSound::FromFrames(std::vector<float>(400, 0.1f)), "addCoins");
    }
    TSoundManager* sm = nullptr;
};

TEST_F(SoundSources, SimpleSourceUsesOneChannelPerNameAtTheSettingsVolume) {
    auto src = TSimpleSoundSource::Create();
    EXPECT_EQ(src->GetGUID(), "SimpleSfx-" + std::to_string(src->ID));
    src->PlayRandomSfx("addCoins");
    auto first = src->GetSfxChannelByName("addCoins");
    ASSERT_TRUE(first);
    src->PlayRandomSfx("addCoins");
    // The channel is stored under the name asked for, here the playlist, not under the sound drawn
    // from it. Otherwise two plays could leave two channels.
    EXPECT_EQ(src->SfxChannels.size(), 1u);
    EXPECT_EQ(src->GetSfxChannelByName("addCoins"), first);
    EXPECT_EQ(first->CurrentSfx, "addCoins");
    ASSERT_TRUE(first->_Channel);
    // The middle factor is the manager's sfxVolume. The product is 1.125, so the channel must
    // report volumes above 1 unclamped; with sfxVolume at 0.5 below it is 0.5625.
    EXPECT_FLOAT_EQ(first->_Channel->GetVolume(), 1.5f * 1.0f * 0.75f);
    // Registered once under its GUID.
    EXPECT_EQ(sm->GetSoundSource(src->GetGUID()), src);
    src->SetGUID("door");
    EXPECT_EQ(src->GetGUID(), "door");
    sm->sfxVolume = 0.5f;
    src->PlaySfx("addCoins1");
    EXPECT_FLOAT_EQ(src->GetSfxChannelByName("addCoins1")->_Channel->GetVolume(), 1.5f * 0.5f * 0.75f);
}

TEST_F(SoundSources, MutingEffectsSilencesEveryRegisteredSourceAndUnmutingRestores) {
    auto a = TSimpleSoundSource::Create();
    auto b = std::make_shared<TPointSource>();
    sm->SetDefaultReceiver(std::make_shared<TPoint>(TVec3D(0, 0, 0)));
    a->PlaySfx("addCoins1");
    b->PlaySfx("addCoins2");
    // Changed after both sounds started, so the value found after unmuting can only come from the
    // manager and not from what the channels had when they began.
    sm->sfxVolume = 0.8f;
    sm->MuteSfx(1);
    for (auto* ch : {a->GetSfxChannelByName("addCoins1").get(), b->GetSfxChannelByName("addCoins2").get()})
        EXPECT_FLOAT_EQ(ch->_Channel->GetVolume(), 0.0f);
    // While muted, nothing new is played or set.
    a->PlaySfx("addCoins2");
    // The source keeps an entry for the name, but no platform channel was given to it because the
    // play was refused.
    EXPECT_EQ(a->GetSfxChannelByName("addCoins2")->_Channel, nullptr);
    sm->MuteSfx(0);
    // Unmuting gives the plain sfxVolume to both kinds of source. For the simple source that is
    // 0.8, not the 1.5 * 0.8 * 0.75 = 0.9 that a new play would set.
    for (auto* ch : {a->GetSfxChannelByName("addCoins1").get(), b->GetSfxChannelByName("addCoins2").get()})
        EXPECT_FLOAT_EQ(ch->_Channel->GetVolume(), 0.8f);
}

// Inside the range the volume is 0.8 * (1 - (distance / range)^2): at 500 of 1000 that is 0.8 *
// 0.75 = 0.6. It reaches 0 at the range itself. Within the nearby range it is 1.0 instead, and a
// nearby range of -1 takes in no distance, not even 0.
TEST_F(SoundSources, VolumeByDistance) {
    struct Case {
        const char* what;
        float distance;
        int nearby, maxRange;
        float expected;
    } cases[] = {{"default at 500", 500, -1, 1000, 0.6f},
                 {"right on top", 0, -1, 1000, 0.8f},
                 {"just past the range", 1001, -1, 1000, 0.0f},
                 {"at the range", 1000, -1, 1000, 0.0f},
                 {"inside the nearby range", 50, 100, 1000, 1.0f},
                 {"no range at all", 10, -1, 0, 0.0f},
                 {"negative range", 10, -1, -5, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSfxSettings s;
        s.nearbyDistanceRange = c.nearby;
        s.maxDistanceRange = c.maxRange;
        // Along a diagonal, so z counts in the distance.
        float d = c.distance / std::sqrt(2.0f);
        TPoint src(TVec3D(d, 0, d)), rcv(TVec3D(0, 0, 0));
        EXPECT_NEAR(s.GetVolumeByDistance(&src, &rcv), c.expected, 1e-3);
    }
}

// Volumes follow the same falloff with a range of 1000. On the plane z = 0 the pan is x / 170, so
// 85 gives 0.5 and -340 gives -2. Off the plane, pan and depth share the direction: straight
// behind is all depth, and 45 degrees gives half to each. In the row right above the listener both
// places coincide, yet the depth is 1 and not 0, so the plane is told by z itself and not by the
// difference.
TEST_F(SoundSources, PositionalChannelsPanAndDepthByPlace) {
    struct Case {
        const char* what;
        TVec3D source, receiver;
        float volume, pan, depth;
    } cases[] = {
        {"on the screen plane, right", TVec3D(85, 0, 0), TVec3D(0, 0, 0), 0.8f * (1 - 0.085f * 0.085f), 0.5f,
         0},
        {"on the plane, far left: pan is not clamped here", TVec3D(-340, 0, 0), TVec3D(0, 0, 0),
         0.8f * (1 - 0.34f * 0.34f), -1.0f /* the platform clamps -2 to -1 */, 0},
        {"behind the listener, straight on", TVec3D(0, 0, -100), TVec3D(0, 0, 0), 0.8f * (1 - 0.01f), 0,
         -1.0f},
        {"in front, at 45 degrees", TVec3D(170, 0, 170), TVec3D(0, 0, 0), 0.8f * (1 - 0.2404f * 0.2404f),
         0.5f, 0.5f},
        {"in front, right above the listener", TVec3D(0, 0, 0.001f), TVec3D(0, 0, 0.001f), 0.8f, 0, 1.0f},
        {"out of range", TVec3D(2000, 0, 0), TVec3D(0, 0, 0), 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = std::make_shared<TPointSource>();
        src->at = c.source;
        // Set before the play, because the channel is placed against the listener as the sound
        // starts.
        sm->SetDefaultReceiver(std::make_shared<TPoint>(c.receiver));
        src->PlaySfx("addCoins1");
        auto ch = src->GetSfxChannelByName("addCoins1");
        ASSERT_TRUE(ch && ch->_Channel);
        EXPECT_NEAR(ch->_Channel->GetVolume(), c.volume, 2e-3);
        // The channel returns the pan as it was set, so the limit is applied here before
        // comparing.
        EXPECT_NEAR(std::clamp(ch->_Channel->GetPan(), -1.0f, 1.0f), c.pan, 2e-3);
        EXPECT_NEAR(ch->_Channel->GetDepth(), c.depth, 2e-3);
    }
}

TEST_F(SoundSources, ForcedSettingsWinAndUpdatesFollowTheSource) {
    auto src = std::make_shared<TPointSource>();
    sm->SetDefaultReceiver(std::make_shared<TPoint>(TVec3D(0, 0, 0)));
    auto forced = TSfxSettings::Create();
    forced->forceVolume = 1;
    forced->defaultVolume = 0.33f;
    forced->forcePan = 1;
    forced->defaultPan = -0.25f;
    forced->forceDepth = 1;
    forced->defaultDepth = 0.4f;
    // Chosen so that no forced value could arise by itself: at a distance of about 583 the falloff
    // would give a volume near 0.53, and a source on the right would pan to the positive side.
    src->at = TVec3D(500, 0, 300);
    src->PlaySfx("addCoins1", forced);
    auto ch = src->GetSfxChannelByName("addCoins1");
    EXPECT_FLOAT_EQ(ch->_Channel->GetVolume(), 0.33f);
    EXPECT_FLOAT_EQ(ch->_Channel->GetPan(), -0.25f);
    EXPECT_FLOAT_EQ(ch->_Channel->GetDepth(), 0.4f);

    // Per-step updates recompute only active positional channels; a source that
    // cannot be heard mutes them.
    src->hearable = 0;
    src->Update();
    EXPECT_FLOAT_EQ(ch->_Channel->GetVolume(), 0.0f);
    EXPECT_EQ(src->GetSfxChannelByName("missing"), nullptr);
    src->Stop("missing"); // nothing to stop, nothing breaks
}

TEST_F(SoundSources, PositionalChannelWithoutListenerKeepsQuiet) {
    auto src = std::make_shared<TPointSource>();
    // Without a listener there is no distance to measure, so playing must cope with a null
    // receiver and still attach a platform channel.
    sm->SetDefaultReceiver(nullptr);
    src->at = TVec3D(10, 10, 10);
    src->PlaySfx("addCoins1");
    auto ch = src->GetSfxChannelByName("addCoins1");
    ASSERT_TRUE(ch);
    EXPECT_TRUE(ch->_Channel) << "the channel exists even when nothing places it";
}

} // namespace
