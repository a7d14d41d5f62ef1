#include "profiles/TGameConfig.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/TLogger.h"
#include "platform/os/OsFiles.h"

#include "platform/os/OsProcess.h"
#include "profiles/TDataXmlStorage.h"

// Built on the first call and shared by every caller afterwards.
TGameConfig& TGameConfig::GetInstance() {
    static TGameConfig instance;
    return instance;
}

// Puts the fields back to their defaults in memory only; no file is written, so unsaved changes
// are dropped.
void TGameConfig::Reset() {
    playerProfile.reset();
    _settingsLost = _settingsMissing = false;
    _standIn.reset();
    _unreadName.clear();
    _unreadStem.clear();
    muted = 0;
    musicVolume = VOLUME_FULL;
    sfxVolume = VOLUME_FULL;
    screenWidth = 0;
    screenHeight = 0;
    renderer = 0;
    fullscreen = 0;
    language.clear();
    lastSaveOk = 0;
    writesDisabled = 0;
}

TGameConfig& TGameConfig::SaveToFile(const std::string& path) {
    // Reported as a failed save, so lastSaveOk never keeps the result of an earlier one.
    if (writesDisabled) {
        lastSaveOk = 0;
        return *this;
    }
    TPlayerProfile::PrepareDirectories(path, "config", "TGameConfig.SaveToFile()");
    TDataXmlStorage storage;
    lastSaveOk = storage.Save(path, ToData()) == TDataXmlStorage::SAVE_OK ? 1 : 0;
    return *this;
}

TGameConfig& TGameConfig::LoadFromFile(const std::string& path) {
    TDataXmlStorage storage;
    // May be null, or partly filled from a damaged file. Settings that still name a profile do not
    // count as lost, whatever else is missing from them.
    auto data = storage.Load(path);
    // Missing too: a run killed before its first exit stored a profile but
    // no settings yet. A first start has no profile to go back to.
    _settingsLost = storage.lastLoad != TDataXmlStorage::LOAD_OK && !(data && data->Has("currentProfile"));
    _settingsMissing = storage.lastLoad == TDataXmlStorage::LOAD_MISSING;
    FromData(data);
    // The flags matter only during the FromData call above. Cleared, they keep a later direct call
    // from switching to the profile saved last.
    _settingsLost = _settingsMissing = false;
    return *this;
}

// Gives the most recently written profile that still yields a player name, or an empty string when
// there is none.
std::string TGameConfig::LastPlayedProfilePath() {
    const std::string folder = TPlayerProfile::FOLDER;
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> files;
    for (const std::string& name : os::ListDir(folder)) {
        const std::string path = folder + name;
        std::error_code ec;
        // Does not follow links, so a symbolic link is no regular file here and is passed over.
        const auto status = std::filesystem::symlink_status(path, ec);
        if (ec || TPlayerProfile::FileStem(path).empty() || !std::filesystem::is_regular_file(status))
            continue;
        const auto time = std::filesystem::last_write_time(path, ec);
        if (!ec)
            files.emplace_back(time, path);
    }
    // Newest first; equal times are ordered by path, so the choice does not depend on the order of
    // the folder listing.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& file : files) {
        TDataXmlStorage probe;
        // These files are only candidates: without this, looking at a broken one would log errors,
        // make copies or bar it from being saved. A damaged file whose name survived still
        // qualifies.
        probe.probeOnly = 1;
        auto data = probe.Load(file.second);
        if (data && !data->GetString("name").empty())
            return file.second;
    }
    return {};
}

void TGameConfig::RemoveStaleTemporaries(const std::string& settingsPath) {
    // The folder is the part before the last slash: "config/a.xml" gives "config", and a bare
    // "a.xml" gives the current folder.
    const size_t slash = settingsPath.rfind('/');
    const std::string folders[] = {slash == std::string::npos ? std::string(".")
                                                              : settingsPath.substr(0, slash),
                                   std::string(TPlayerProfile::FOLDER)};
    for (const std::string& folder : folders) {
        for (const std::string& name : os::RemoveStaleTemporaries(folder))
            TLogger::Log("TGameConfig",
                         "Removed ~" + folder + "/" + name + "~, left by a save that was cut short.",
                         LOG_SAVE | LOG_INFO);
    }
}

TGameConfig& TGameConfig::FromData(const TDataPtr& data) {
    // Null data is treated as an empty container, so every setting below falls back to its
    // default.
    const TData empty;
    const TData& source = data ? *data : empty;
    const std::string profileName = source.GetString("currentProfile", "default");
    // A profile whose stored name maps to another file than its own.
    const std::string storedFile = TPlayerProfile::PathOfStem(source.GetString("currentProfileFile", ""));
    std::string path = TPlayerProfile::GetURI(profileName);
    // The order of choice is the stored file if it exists, then the profile saved last if the
    // settings were lost, else the file derived from the name.
    if (!storedFile.empty() && os::FileType(storedFile) == os::FILETYPE_FILE) {
        path = storedFile;
    } else if (_settingsLost) {
        const std::string last = LastPlayedProfilePath();
        if (!last.empty()) {
            path = last;
            TLogger::Log("TGameConfig",
                         std::string(_settingsMissing ? "No settings file" : "The settings gave no profile") +
                             "; playing on with the one saved last, ~" + path + "~.",
                         LOG_SAVE | LOG_WRN);
        }
    }

    auto profile = std::make_shared<TPlayerProfile>();
    profile->Initialize();
    profile->LoadFromFile(path);
    // A damaged file that lost the name but kept the progress: the player
    // is still the one the settings name.
    if (!profile->sourcePath.empty() && !profile->nameRead && source.Has("currentProfile") &&
        path == TPlayerProfile::GetURI(profileName))
        profile->name = profileName;
    playerProfile = profile;
    _standIn.reset();
    _unreadName.clear();
    _unreadStem.clear();
    if (profile->loadState == TDataXmlStorage::LOAD_UNREAD && profile->sourcePath.empty()) {
        _standIn = profile;
        // Left empty when the settings named nobody, so that ToData does not store "default" as if
        // it had been chosen.
        _unreadName = source.Has("currentProfile") ? profileName : std::string();
        _unreadStem = TPlayerProfile::FileStem(path);
        TLogger::Log("TGameConfig",
                     "The profile ~" + path + "~ cannot be read; playing as " + profile->name +
                         " until it can. The settings keep naming it.",
                     LOG_SAVE | LOG_WRN);
    }
    os::Print("loaded profile: " + playerProfile->name);

    // Older settings have no such key: sound on.
    muted = source.GetInt("muted", 0) != 0 ? 1 : 0;
    // A hand-edited value is brought into range and onto a step here, so 250 or -5 does no harm.
    musicVolume = ToVolumeStep(source.GetInt("music_volume", VOLUME_FULL));
    sfxVolume = ToVolumeStep(source.GetInt("sfx_volume", VOLUME_FULL));
    screenWidth = source.GetInt("screen_width", 0);
    screenHeight = source.GetInt("screen_height", 0);
    renderer = source.GetInt("renderer", 0);
    // Written on every save, so read it too: a hand-edited "1" opens the
    // window in full screen.
    fullscreen = source.GetInt("fullscreen", 0);
    language = source.GetString("language", "");
    return *this;
}

TDataPtr TGameConfig::ToData() {
    auto data = TData::Create();
    if (playerProfile && playerProfile == _standIn && playerProfile->sourcePath.empty()) {
        if (!_unreadName.empty())
            data->AddString("currentProfile", _unreadName);
        if (!_unreadStem.empty() &&
            TPlayerProfile::GetURI(_unreadName) != TPlayerProfile::PathOfStem(_unreadStem))
            data->AddString("currentProfileFile", _unreadStem);
    } else if (playerProfile) {
        data->AddString("currentProfile", playerProfile->name);
        // Only where the name does not lead back to the file, so the
        // settings of every other player stay as they were.
        const std::string file = playerProfile->StoragePath();
        if (file != TPlayerProfile::GetURI(playerProfile->name) && !TPlayerProfile::FileStem(file).empty())
            data->AddString("currentProfileFile", TPlayerProfile::FileStem(file));
    }
    data->AddString("muted", std::to_string(muted));
    // Like the language, only when chosen: the settings of a player who never
    // touched the volumes stay as they were.
    if (musicVolume != VOLUME_FULL)
        data->AddString("music_volume", std::to_string(musicVolume));
    // Leaving out a full volume loses nothing, because FromData reads a missing key as
    // VOLUME_FULL.
    if (sfxVolume != VOLUME_FULL)
        data->AddString("sfx_volume", std::to_string(sfxVolume));
    data->AddString("screen_width", std::to_string(screenWidth));
    data->AddString("screen_height", std::to_string(screenHeight));
    data->AddString("fullscreen", std::to_string(fullscreen));
    data->AddString("renderer", std::to_string(renderer));
    if (!language.empty())
        data->AddString("language", language);
    return data;
}

// Clamps first, so the addition cannot overflow, then rounds to the nearest step. If the step were
// 10, 44 would give 49 / 10 * 10 = 40 and 45 would give 50. VOLUME_FULL must be a multiple of the
// step to map to itself.
int TGameConfig::ToVolumeStep(int percent) {
    const int clamped = std::clamp(percent, 0, VOLUME_FULL);
    return (clamped + VOLUME_STEP / 2) / VOLUME_STEP * VOLUME_STEP;
}

std::string TGameConfig::GetPlayerName() const {
    return playerProfile ? playerProfile->name : std::string("unknown");
}

// Unlike GetPlayerName, this creates a profile when there is none. It is initialized but not
// loaded from a file, and it becomes the current profile that later saves use.
TPlayerProfilePtr TGameConfig::GetPlayerProfile() {
    if (!playerProfile) {
        playerProfile = std::make_shared<TPlayerProfile>();
        playerProfile->Initialize();
    }
    return playerProfile;
}

// Returns 1 only when the profile was written; no profile, disabled writes and a failed save all
// give 0. The config's own lastSaveOk is not changed.
int TGameConfig::SavePlayerProfile() {
    if (!playerProfile) {
        os::Print("no playerprofile to save");
        return 0;
    }
    if (writesDisabled)
        return 0;
    // Back to the file it came from: the stored name may map to another
    // player's file.
    playerProfile->SaveToFile(playerProfile->StoragePath());
    return playerProfile->lastSaveOk;
}
