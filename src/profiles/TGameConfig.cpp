#include "profiles/TGameConfig.h"

#include <algorithm>
#include <string>

#include "platform/os/OsProcess.h"
#include "profiles/TDataXmlStorage.h"

TGameConfig& TGameConfig::GetInstance() {
    static TGameConfig instance;
    return instance;
}

void TGameConfig::Reset() {
    playerProfile.reset();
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
    return FromData(storage.Load(path));
}

TGameConfig& TGameConfig::FromData(const TDataPtr& data) {
    const TData empty;
    const TData& source = data ? *data : empty;
    const std::string profileName = source.GetString("currentProfile", "default");

    auto profile = std::make_shared<TPlayerProfile>();
    profile->Initialize();
    profile->LoadFromFile(TPlayerProfile::GetURI(profileName));
    playerProfile = profile;
    os::Print("loaded profile: " + playerProfile->name);

    // Older settings have no such key: sound on.
    muted = source.GetInt("muted", 0) != 0 ? 1 : 0;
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
    if (playerProfile)
        data->AddString("currentProfile", playerProfile->name);
    data->AddString("muted", std::to_string(muted));
    // Like the language, only when chosen: the settings of a player who never
    // touched the volumes stay as they were.
    if (musicVolume != VOLUME_FULL)
        data->AddString("music_volume", std::to_string(musicVolume));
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

int TGameConfig::ToVolumeStep(int percent) {
    const int clamped = std::clamp(percent, 0, VOLUME_FULL);
    return (clamped + VOLUME_STEP / 2) / VOLUME_STEP * VOLUME_STEP;
}

std::string TGameConfig::GetPlayerName() const {
    return playerProfile ? playerProfile->name : std::string("unknown");
}

TPlayerProfilePtr TGameConfig::GetPlayerProfile() {
    if (!playerProfile) {
        playerProfile = std::make_shared<TPlayerProfile>();
        playerProfile->Initialize();
    }
    return playerProfile;
}

int TGameConfig::SavePlayerProfile() {
    if (!playerProfile) {
        os::Print("no playerprofile to save");
        return 0;
    }
    if (writesDisabled)
        return 0;
    playerProfile->SaveToFile(TPlayerProfile::GetURI(playerProfile->name));
    return playerProfile->lastSaveOk;
}
