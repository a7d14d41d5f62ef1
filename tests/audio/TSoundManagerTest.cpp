// Sound manager logic that needs no device: engine names, the sound table,
// playlists, random choice, missing files and what gets logged.

#include "AudioFixture.h"

#include "audio/TKexAudioStreamOgg.h"
#include "platform/audio/TSound.h"

#include <cstdio>
#include <set>

using namespace audiotest;

namespace {

class SoundManagerLogic : public AudioFixture {};

// The rows depend on their order, since each call starts from the engine the row before
// configured. "none" gives 0 because NONE is already set, and the second LINUX_ALSA gives 0 for
// the same reason, whatever the case of its letters. An unlisted name falls back to AUTOMATIC and
// returns 1 even if AUTOMATIC was already configured, as "bogus" right after "UNIX_JACK" shows.
TEST_F(SoundManagerLogic, SetAudioEngineMatchesListedNamesOnly) {
    StartManager("NONE");
    struct Case {
        const char* given;
        int result;
        const char* configured;
    } cases[] = {{"none", 0, "NONE"},
                 {"linux_alsa", 1, "LINUX_ALSA"},
                 {"LINUX_ALSA", 0, "LINUX_ALSA"},
                 {"windows_ds", 1, "WINDOWS_DS"},
                 {"UNIX_JACK", 1, "AUTOMATIC"},
                 {"bogus", 1, "AUTOMATIC"},
                 {"Linux_Pulse", 1, "LINUX_PULSE"},
                 {"", 1, "AUTOMATIC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(TSoundManager::SetAudioEngine(c.given), c.result);
        EXPECT_EQ(TSoundManager::GetAudioEngine(), c.configured);
    }
}

// The configured engine comes first, then AUTOMATIC, LINUX_PULSE, LINUX_ALSA and LINUX_OSS without
// repeating it. An engine outside that chain, such as WINDOWS_DS, therefore makes a list of five
// instead of four, and NONE makes an empty one.
TEST_F(SoundManagerLogic, EngineCandidatesFollowTheFallbackOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* configured;
        V order;
    } cases[] = {{"AUTOMATIC", V{"AUTOMATIC", "LINUX_PULSE", "LINUX_ALSA", "LINUX_OSS"}},
                 {"LINUX_ALSA", V{"LINUX_ALSA", "AUTOMATIC", "LINUX_PULSE", "LINUX_OSS"}},
                 {"LINUX_OSS", V{"LINUX_OSS", "AUTOMATIC", "LINUX_PULSE", "LINUX_ALSA"}},
                 {"WINDOWS_DS", V{"WINDOWS_DS", "AUTOMATIC", "LINUX_PULSE", "LINUX_ALSA", "LINUX_OSS"}},
                 {"NONE", V{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        // Keeps a row from building on the engine configured by the row before.
        TSoundManager::ResetModule();
        TSoundManager::SetAudioEngine(c.configured);
        EXPECT_EQ(TSoundManager::GetEngineCandidates(), c.order);
    }
}

TEST_F(SoundManagerLogic, EngineNoneTriesNothingAndRunsSilently) {
    TSoundManager* sm = StartManager("NONE");
    EXPECT_EQ(LogCount("No working audio engine found. Disabling sound."), 1);
    EXPECT_EQ(LogCount("failed."), 0) << "no candidate was tried";
    EXPECT_FALSE(TSoundManager::IsAudioEngineEnabled());
    // Channels exist and every call works.
    ASSERT_TRUE(sm->musicChannel1 && sm->musicChannel2 && sm->sfxChannel_Elevator &&
                sm->sfxChannel_Elevator2);
    ASSERT_TRUE(WriteToneOgg("quiet.ogg", 440, 0.2));
    sm->AddSound("quiet", TKexAudioStreamOgg::CreateWithFile("quiet.ogg", 1, 0), "default");
    sm->AddSound("fx", TSound::Load("quiet.ogg", 2), "fx");
    // Music calls report 0 here because nothing can be started, muted or faded, while Update below
    // still reports 1, so a game loop can go on calling it.
    EXPECT_EQ(sm->PlayMusicPlaylist("default"), 0);
    EXPECT_EQ(sm->MuteMusic(1), 0);
    EXPECT_EQ(sm->FadeOverToNextTitle(), 0);
    sm->PlaySfx(sm->GetSfx("fx"), sm->sfxChannel_Elevator);
    EXPECT_EQ(sm->Update(), 1);
    EXPECT_FALSE(sm->IsPlaying());
}

TEST_F(SoundManagerLogic, SoundsAreFoundByNameInAnyCaseAndPlaylistsAreSplit) {
    TSoundManager* sm = StartManager("NONE");
    auto knock = TSound::FromFrames(std::vector<float>(200, 0.1f));
    // The uneven spaces around the commas are deliberate input: the names must come out trimmed,
    // or the lookups of "extra" and "THIRD" below would miss.
    sm->AddSound("doorKnock1", knock, "doorKnocks , extra,  third ");
    for (const char* name : {"doorKnock1", "doorknock1", "DOORKNOCK1"})
        EXPECT_EQ(sm->GetSfx(name), knock) << name;
    for (const char* list : {"doorKnocks", "extra", "THIRD"}) {
        SCOPED_TRACE(list);
        // With an empty sound name the choice is made from the playlist. Each list holds a single
        // effect, so the random choice has only one outcome.
        EXPECT_EQ(sm->GetSfx("", list), knock);
    }
    EXPECT_EQ(sm->GetKexAudioStream("doorKnock1"), nullptr) << "an effect is no music title";
    // An empty list names the empty playlist.
    auto other = TSound::FromFrames(std::vector<float>(200, 0.1f));
    sm->AddSound("other", other, "");
    // Playlist keys are a kind prefix followed by the list name in lower case, so the empty name
    // leaves the bare prefix.
    ASSERT_TRUE(sm->GetPlaylist("SFX_"));
    EXPECT_EQ(sm->GetPlaylist("SFX_")->size(), 1u);
    // An effect and a music playlist may share a name.
    auto title = TKexAudioStream::Create("x.ogg", 1);
    sm->AddSound("title", title, "doorKnocks");
    EXPECT_EQ(sm->GetPlaylist("SFX_doorknocks")->size(), 1u);
    EXPECT_EQ(sm->GetPlaylist("MUSIC_doorknocks")->size(), 1u);
    EXPECT_EQ(sm->GetKexAudioStream("", "doorKnocks"), title);
    EXPECT_TRUE(sm->HasMusicStream("TITLE"));
    // "knock" is only a part of "doorKnock1" and names no title, so it must not match.
    EXPECT_FALSE(sm->HasMusicStream("knock"));
}

TEST_F(SoundManagerLogic, NullSoundsAreLoggedAndSkipped) {
    TSoundManager* sm = StartManager("NONE");
    sm->AddSound("ghost", std::shared_ptr<TSound>(), "list");
    sm->AddSound("ghostTitle", std::shared_ptr<TKexAudioStream>(), "default");
    sm->AddSoundToPlaylist("list", "ghost", TSoundFile{});
    // Two lines for "ghost": one from AddSound and one from the direct AddSoundToPlaylist with an
    // empty TSoundFile.
    EXPECT_EQ(LogCount("sound object is null. Cannot add sound \"ghost\"."), 2);
    EXPECT_EQ(LogCount("sound object is null. Cannot add sound \"ghostTitle\"."), 1);
    // A refused sound must not leave an empty playlist behind, which would change the later
    // warning from "not found" to "is empty".
    EXPECT_EQ(sm->GetPlaylist("SFX_list"), nullptr);
    EXPECT_TRUE(sm->soundFiles.empty());
}

TEST_F(SoundManagerLogic, MissingPlaylistsWarnAndGiveNothing) {
    TSoundManager* sm = StartManager("NONE");
    EXPECT_EQ(sm->GetRandomSfxFromPlaylist("NoSuch"), nullptr);
    EXPECT_EQ(LogCount("Playlist \"nosuch\" not found."), 1);
    // Indexing the table is enough to create the entry, giving a playlist that exists without any
    // sounds, a state the calls above did not produce.
    sm->playlists["SFX_empty"];
    EXPECT_EQ(sm->GetRandomSfxFromPlaylist("Empty"), nullptr);
    EXPECT_EQ(LogCount("Playlist \"empty\" is empty."), 1);
    EXPECT_EQ(sm->GetRandomMusicFromPlaylist("nosuch", nullptr), nullptr);
}

TEST_F(SoundManagerLogic, RandomMusicAvoidsTheCurrentTitle) {
    TSoundManager* sm = StartManager("NONE");
    auto a = TKexAudioStream::Create("a.ogg", 1), b = TKexAudioStream::Create("b.ogg", 1);
    sm->AddSound("a", a, "one");
    // Repeated because the choice is random; with one title in the list, avoiding the current one
    // has to give way.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sm->GetRandomMusicFromPlaylist("one", a), a) << "a single title keeps being chosen";
    sm->AddSound("b", b, "two");
    // The second member of TSoundFile is the music title, the first the effect. This puts "a" into
    // a second list without registering it again.
    sm->AddSoundToPlaylist("two", "a", TSoundFile{nullptr, a});
    std::set<TKexAudioStream*> seen;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sm->GetRandomMusicFromPlaylist("two", a), b);
        EXPECT_EQ(sm->GetRandomMusicFromPlaylist("two", b), a);
        // With nothing to avoid, both titles have to turn up. If they are equally likely, 50 draws
        // miss one of them with a chance of 2 in 2^50.
        seen.insert(sm->GetRandomMusicFromPlaylist("two", nullptr).get());
    }
    EXPECT_EQ(seen.size(), 2u);
    // The same title twice in a list, and it is the one to avoid: no endless draw.
    sm->AddSoundToPlaylist("same", "a", TSoundFile{nullptr, a});
    // Here the list has two entries but only one distinct title, so drawing again until the result
    // differs from "a" would never end.
    sm->AddSoundToPlaylist("same", "a", TSoundFile{nullptr, a});
    EXPECT_EQ(sm->GetRandomMusicFromPlaylist("same", a), a);
}

TEST_F(SoundManagerLogic, MusicFilesAreCheckedWhenCreated) {
    StartManager("NONE");
    ASSERT_TRUE(WriteToneOgg("fine.ogg", 440, 0.2));
    {
        std::FILE* f = std::fopen("broken.ogg", "wb");
        // Starts with the "OggS" mark of a real Ogg page, so the file can only be turned down by a
        // check that goes beyond its first four bytes.
        std::fputs("OggS but not really", f);
        std::fclose(f);
    }
    struct Case {
        const char* file;
        bool ok;
    } cases[] = {{"fine.ogg", true}, {"broken.ogg", false}, {"absent.ogg", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto s = TKexAudioStreamOgg::CreateWithFile(c.file, 1, 0);
        EXPECT_EQ(s != nullptr, c.ok);
        if (s) {
            EXPECT_EQ(s->url, c.file);
            EXPECT_EQ(s->loop, 1);
            EXPECT_TRUE(s->isValid());
            auto copy = s->Clone();
            EXPECT_EQ(copy->url, s->url);
            // The copy must keep the derived type; a plain TKexAudioStream would have the same url
            // and pass the check above.
            EXPECT_TRUE(std::dynamic_pointer_cast<TKexAudioStreamOgg>(copy));
        }
    }
    auto plain = TKexAudioStream::Create("", 0);
    EXPECT_EQ(plain->url, "unknown");
    EXPECT_EQ(plain->GetLoopedTimePlayed(), 0);
    // Create replaces an empty url by "unknown", so the url has to be cleared afterwards to reach
    // the "no url to play" case.
    plain->url = "";
    EXPECT_EQ(plain->GetChannel(1.0f), nullptr);
    EXPECT_EQ(LogCount("no url to play"), 1);
}

TEST_F(SoundManagerLogic, MuteStatesAreIndependent) {
    TSoundManager* sm = StartManager("NONE");
    // On the null engine music muting is refused (nothing could be paused).
    EXPECT_EQ(sm->MuteSfx(1), 1);
    EXPECT_EQ(sm->MuteSfx(1), 0);
    EXPECT_TRUE(sm->HasMutedSfx());
    EXPECT_FALSE(sm->HasMutedMusic());
    EXPECT_FALSE(sm->IsMuted()) << "only effects are muted";
    EXPECT_EQ(LogCount("Muting all sound effects"), 1);
    EXPECT_EQ(sm->MuteSfx(0), 1);
    EXPECT_FALSE(sm->HasMutedSfx());
}

} // namespace
