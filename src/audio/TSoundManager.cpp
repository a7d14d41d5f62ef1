/*
 * Brings up the platform's audio engine, files effects and titles under lower-cased names and
 * playlist keys, and hands them out by name or at random. Start-up walks a list of candidate
 * engines and ends at the null engine, with the enabled flag cleared, if none runs. The configured
 * engine, that flag and the instance are file-level state shared by the static methods, so an
 * engine must be chosen before InitAudioEngine runs to count. After that, _WatchAudioEngine is
 * polled to notice a lost device and start the same candidates again.
 */
#include "audio/TSoundManager.h"

#include "audio/TKexAudioStream.h"
#include "audio/TSfxSettings.h"
#include "audio/TSoundSourceElement.h"

#include "base/StringHelper.h"
#include "core/TLogger.h"
#include "core/Time.h"
#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"
#include "platform/os/OsRandom.h"

#include <algorithm>
#include <unordered_set>

namespace {

// SetAudioEngine compares its upper-cased argument with these exactly, so a new entry must be in
// upper case to be matched.
const char* const ENGINE_NAMES[] = {"AUTOMATIC", "NONE",        "LINUX_ALSA",   "LINUX_PULSE",
                                    "LINUX_OSS", "MACOSX_CORE", "WINDOWS_ASIO", "WINDOWS_DS"};

std::string _configuredEngine = "AUTOMATIC";
bool _engineEnabled = true;
std::shared_ptr<TSoundManager> _instance;

// libasound's own lines, which no longer reach standard error: each text once
// a run, at debug level. While the server is away every reconnect attempt
// brings the same lines again, which would otherwise fill the log.
void LogLibraryMessages(const char* source) {
    // Once 256 different texts are held, new lines are skipped as well as repeated ones, which
    // bounds both the set and the log.
    constexpr size_t MAX_DISTINCT = 256;
    static std::unordered_set<std::string> seen;
    static bool toldDropped = false;
    int dropped = 0;
    for (std::string& line : TAudioDriver::TakeLibraryMessages(&dropped)) {
        if (seen.size() >= MAX_DISTINCT || seen.count(line))
            continue;
        TLogger::Log(source, line, LOG_DBG);
        // The set takes the text over, so this has to follow the log call that still reads it.
        seen.insert(std::move(line));
    }
    if (dropped > 0 && !toldDropped) {
        toldDropped = true;
        TLogger::Log(source, std::to_string(dropped) + " more lines of the sound library were left out.",
                     LOG_DBG);
    }
}

std::string Lower(const std::string& s) {
    return StringHelper::ToLowerUnicode(s);
}

// Only the ASCII letters change; other bytes, such as those of UTF-8 sequences, pass through.
// "linux_alsa" becomes "LINUX_ALSA".
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    // Cannot fail, since the first search found a character to keep. For " a b " the ends are 1
    // and 3, so three characters from 1 give "a b".
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

} // namespace

TSoundManager::TSoundManager() = default;

TSoundManager::~TSoundManager() = default;

std::shared_ptr<TSoundManager> TSoundManager::Create() {
    auto m = std::make_shared<TSoundManager>();
    // The engine comes up before the first channel is allocated. Its result can be ignored: a
    // failed start has already switched to the null engine and cleared the enabled flag, so the
    // manager is built either way.
    InitAudioEngine();
    m->musicChannel1 = TAudioDriver::AllocChannel();
    m->musicChannel2 = TAudioDriver::AllocChannel();
    m->sfxChannel_Elevator = TAudioDriver::AllocChannel();
    m->sfxChannel_Elevator2 = TAudioDriver::AllocChannel();
    m->defaulTSfxDynamicSettings = TSfxSettings::Create();
    return m;
}

// The first call also starts the audio engine. The plain pointer returned does not own the
// manager, so it must not be kept across ResetModule.
TSoundManager* TSoundManager::GetInstance() {
    if (!_instance)
        _instance = Create();
    return _instance.get();
}

void TSoundManager::ResetModule() {
    _instance.reset();
    _configuredEngine = "AUTOMATIC";
    _engineEnabled = true;
}

// Only records the choice; a running engine stays as it is until InitAudioEngine is called. With
// "LINUX_ALSA" configured, "linux_alsa" returns 0, while an unlisted "foo" configures "AUTOMATIC"
// and returns 1.
int TSoundManager::SetAudioEngine(const std::string& name) {
    std::string upper = Upper(name);
    if (upper == _configuredEngine)
        return 0;
    std::string chosen = "AUTOMATIC";
    for (const char* e : ENGINE_NAMES)
        if (upper == e)
            chosen = e;
    _configuredEngine = chosen;
    return 1;
}

std::string TSoundManager::GetAudioEngine() {
    return _configuredEngine;
}

void TSoundManager::DisableAudioEngine() {
    _engineEnabled = false;
}

int TSoundManager::IsAudioEngineEnabled() {
    return _engineEnabled ? 1 : 0;
}

// The configured engine goes first and is not repeated among the fallbacks: "LINUX_ALSA" gives
// LINUX_ALSA, AUTOMATIC, LINUX_PULSE, LINUX_OSS. "NONE" gives an empty list, which sends
// InitAudioEngine straight to the null engine.
std::vector<std::string> TSoundManager::GetEngineCandidates() {
    std::vector<std::string> list;
    if (_configuredEngine == "NONE")
        return list;
    list.push_back(_configuredEngine);
    for (const char* e : {"AUTOMATIC", "LINUX_PULSE", "LINUX_ALSA", "LINUX_OSS"})
        if (_configuredEngine != e)
            list.push_back(e);
    return list;
}

int TSoundManager::InitSpecificAudioEngine(const std::string& name) {
    // An engine counts as started only if it also reports running after Init succeeded.
    const bool started = TAudioDriver::Init(name) && TAudioDriver::IsRunning();
    // Drained before the outcome is judged, so the library's lines come ahead of the verdict on
    // this attempt.
    LogLibraryMessages("SoundManager.SetAudioEngine()");
    if (started)
        return 1;
    bool configured = name == _configuredEngine;
    TLogger::Log("SoundManager.SetAudioEngine()",
                 "audio engine \"" + name + "\"" + (configured ? " (configured)" : "") + " failed.", LOG_ERR);
    TLogger::Log("SoundManager.SetAudioEngine()", TAudioDriver::GetLastError(), LOG_DBG);
    return 0;
}

int TSoundManager::InitAudioEngine() {
    TAudioDriver::ShowWarnings(false);
    for (const std::string& name : GetEngineCandidates()) {
        if (InitSpecificAudioEngine(name)) {
            TAudioDriver::ShowWarnings(true);
            _engineEnabled = true;
            TLogger::Log("SoundManager.SetAudioEngine()", "initialized with engine \"" + name + "\".",
                         LOG_DBG);
            return 1;
        }
    }
    // The null engine keeps channels and sounds working in silence.
    TAudioDriver::Init("NONE");
    TLogger::Log("SoundManager.SetAudioEngine()", "No working audio engine found. Disabling sound.", LOG_ERR);
    // With the flag cleared, PlaySfx and the music methods return early instead of working on the
    // silent engine.
    DisableAudioEngine();
    return 0;
}

void TSoundManager::_WatchAudioEngine() {
    // from the reconnect attempts and the audio thread
    LogLibraryMessages("TSoundManager.Update()");
    int64_t now = Time::MilliSecsLong();
    if (TAudioDriver::TakeDeviceLoss()) {
        // The driver keeps the mixer going in silence, so every channel, title
        // and fade carries on as if heard; one line says why it is quiet.
        TLogger::Log("TSoundManager.Update()",
                     TAudioDriver::GetLastError() + ". Going on without sound; trying again every " +
                         std::to_string(ENGINE_RETRY_MS / 1000) + " s.",
                     LOG_WRN);
        // Makes the first attempt due at once, in this same call. A loss at 10000 ms is tried
        // then, and the next attempt waits until at least 13000.
        _nextEngineRetry = now;
    }
    if (!TAudioDriver::IsDeviceLost())
        return;
    // Asked before another attempt may start, so one that has succeeded ends the matter here.
    if (TAudioDriver::FinishReconnect()) {
        TLogger::Log("TSoundManager.Update()",
                     "audio engine \"" + TAudioDriver::GetEngineName() + "\" is back.", LOG_INFO);
        return;
    }
    // Each attempt runs off the main thread; a failed one is not logged, or a
    // long absence would fill the log.
    if (!TAudioDriver::IsReconnecting() && now >= _nextEngineRetry) {
        TAudioDriver::BeginReconnect(GetEngineCandidates());
        // Counted from the start of the attempt. One that takes longer than the interval holds
        // back the next through IsReconnecting, which then follows as soon as it ends.
        _nextEngineRetry = now + ENGINE_RETRY_MS;
    }
}

std::shared_ptr<TSoundSourcePosition> TSoundManager::GetDefaultReceiver() {
    return receiver;
}

void TSoundManager::SetDefaultReceiver(std::shared_ptr<TSoundSourcePosition> r) {
    receiver = std::move(r);
}

void TSoundManager::AddSound(const std::string& name, std::shared_ptr<TSound> sound,
                             const std::string& lists) {
    if (!sound) {
        TLogger::Log("TSoundManager.AddSound()", "sound object is null. Cannot add sound \"" + name + "\".",
                     LOG_ERR);
        return;
    }
    _AddEntry(name, TSoundFile{std::move(sound), nullptr}, lists);
}

void TSoundManager::AddSound(const std::string& name, std::shared_ptr<TKexAudioStream> stream,
                             const std::string& lists) {
    if (!stream) {
        TLogger::Log("TSoundManager.AddSound()", "sound object is null. Cannot add sound \"" + name + "\".",
                     LOG_ERR);
        return;
    }
    _AddEntry(name, TSoundFile{nullptr, std::move(stream)}, lists);
}

void TSoundManager::_AddEntry(const std::string& name, const TSoundFile& entry, const std::string& lists) {
    // Adding a known name replaces its entry here, but the playlists below gain a further entry
    // and keep the old one.
    soundFiles[Lower(name)] = entry;
    // An empty list still names one playlist: the empty one.
    size_t start = 0;
    for (;;) {
        size_t comma = lists.find(',', start);
        // The part runs up to the comma, or to the end if there is none. "day, Night" yields "day"
        // and "Night"; "day," yields "day" and the empty playlist.
        std::string part =
            Trim(lists.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        AddSoundToPlaylist(part, name, entry);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void TSoundManager::AddSoundToPlaylist(const std::string& playlist, const std::string& name,
                                       const TSoundFile& sound) {
    if (sound.IsNull()) {
        TLogger::Log("TSoundManager.AddSoundToPlaylist()",
                     "sound object is null. Cannot add sound \"" + name + "\".", LOG_ERR);
        return;
    }
    // The prefix keeps effects and titles of one playlist name apart: an effect in "Birds" goes to
    // "SFX_birds". Duplicates are kept, so a sound added twice is drawn twice as often.
    std::string key = (sound.sound ? "SFX_" : "MUSIC_") + Lower(playlist);
    playlists[key].push_back(sound);
}

// The key is used as given, so the caller supplies the prefix and the lower-case name. The pointer
// leads into the live table and shows later additions and removals.
const std::vector<TSoundFile>* TSoundManager::GetPlaylist(const std::string& key) const {
    auto it = playlists.find(key);
    return it == playlists.end() ? nullptr : &it->second;
}

std::shared_ptr<TSound> TSoundManager::GetRandomSfxFromPlaylist(const std::string& name) {
    std::string lower = Lower(name);
    auto it = playlists.find("SFX_" + lower);
    if (it == playlists.end()) {
        TLogger::Log("SoundManager.GetRandomSfxFromPlaylist()", "Playlist \"" + lower + "\" not found.",
                     LOG_WRN);
        return nullptr;
    }
    if (it->second.empty()) {
        TLogger::Log("SoundManager.GetRandomSfxFromPlaylist()", "Playlist \"" + lower + "\" is empty.",
                     LOG_WRN);
        return nullptr;
    }
    // The upper bound is the last index, and the empty check above keeps it from becoming -1.
    int i = os::Rand(0, static_cast<int>(it->second.size()) - 1);
    return it->second[static_cast<size_t>(i)].sound;
}

std::shared_ptr<TKexAudioStream>
TSoundManager::GetRandomMusicFromPlaylist(const std::string& name,
                                          const std::shared_ptr<TKexAudioStream>& avoid) {
    auto it = playlists.find("MUSIC_" + Lower(name));
    if (it == playlists.end() || it->second.empty())
        return nullptr;
    const auto& list = it->second;
    // With nothing to avoid, or a single title, each entry is eligible; a one-title playlist
    // therefore repeats itself.
    if (!avoid || list.size() == 1)
        return list[static_cast<size_t>(os::Rand(0, static_cast<int>(list.size()) - 1))].stream;
    // Draw among the others at once: a list that repeats one title would
    // otherwise make "draw until different" run for ever.
    size_t others = 0;
    for (const auto& e : list)
        if (e.stream != avoid)
            ++others;
    if (others == 0)
        return avoid;
    // Picks the nth entry that differs from the avoided one. For A, B, A, C avoiding A there are 2
    // others; a pick of 1 passes B, drops to 0 and returns C. The stream test must come first so
    // that avoided entries do not use up the count.
    int pick = os::Rand(0, static_cast<int>(others) - 1);
    for (const auto& e : list)
        if (e.stream != avoid && pick-- == 0)
            return e.stream;
    return avoid;
}

// A playlist takes precedence and the name is then ignored. A name that belongs to a music title
// gives null, because its entry has no effect.
std::shared_ptr<TSound> TSoundManager::GetSfx(const std::string& name, const std::string& playlist) {
    if (!playlist.empty())
        return GetRandomSfxFromPlaylist(playlist);
    auto it = soundFiles.find(Lower(name));
    return it == soundFiles.end() ? nullptr : it->second.sound;
}

std::shared_ptr<TKexAudioStream> TSoundManager::_LookupStream(const std::string& name,
                                                              const std::string& playlist) {
    // Passing the current title keeps a playlist from choosing it twice running while it has
    // another to offer.
    if (!playlist.empty())
        return GetRandomMusicFromPlaylist(playlist, currentMusicStream);
    auto it = soundFiles.find(Lower(name));
    return it == soundFiles.end() ? nullptr : it->second.stream;
}

std::shared_ptr<TKexAudioStream> TSoundManager::GetKexAudioStream(const std::string& name,
                                                                  const std::string& playlist) {
    if (playlist.empty())
        TLogger::Log("TSoundManager.GetKexAudioStream()", "Play music: " + name, LOG_DBG);
    return _LookupStream(name, playlist);
}

int TSoundManager::HasMusicStream(const std::string& name, const std::string& playlist) {
    // Answered from the table rather than by a lookup, which would make a random draw just to see
    // whether one is possible.
    if (!playlist.empty()) {
        auto it = playlists.find("MUSIC_" + Lower(playlist));
        return it != playlists.end() && !it->second.empty() ? 1 : 0;
    }
    return _LookupStream(name, playlist) ? 1 : 0;
}

float TSoundManager::GetSfxVolume(const std::string&) const {
    return 0.2f;
}

float TSoundManager::GetMusicVolume(const std::string&) const {
    return defaultMusicVolume;
}

void TSoundManager::RegisterSoundSource(std::shared_ptr<TSoundSourceElement> source) {
    if (!source)
        return;
    std::string guid = source->GetGUID();
    // Sources register on each play, and emplace leaves an existing entry alone, so the first
    // source under a GUID stays.
    soundSources.emplace(guid, std::move(source));
}

std::shared_ptr<TSoundSourceElement> TSoundManager::GetSoundSource(const std::string& guid) {
    auto it = soundSources.find(guid);
    return it == soundSources.end() ? nullptr : it->second;
}

void TSoundManager::PlaySfx(const std::shared_ptr<TSound>& sound, const std::shared_ptr<TChannel>& channel) {
    if (!_engineEnabled || !sfxOn || !sound)
        return;
    sound->Play(channel);
}

void TSoundManager::_DropBrokenTitle(const std::shared_ptr<TKexAudioStream>& stream) {
    // Effect entries carry a null stream, so without this check a null argument would match and
    // erase them all.
    if (!stream)
        return;
    // Removes repeated entries too. The playlist itself remains, perhaps empty, which is why the
    // random draws test for that.
    for (auto& [key, list] : playlists)
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const TSoundFile& e) { return e.stream == stream; }),
            list.end());
    for (auto it = soundFiles.begin(); it != soundFiles.end();) {
        if (it->second.stream == stream)
            it = soundFiles.erase(it);
        else
            ++it;
    }
}
