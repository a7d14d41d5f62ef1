#pragma once
// The settings that outlive a run (window size, renderer, full screen, the
// active player's name) and the active player profile itself. One per process.
#include <memory>
#include <string>

#include "base/TData.h"
#include "profiles/TPlayerProfile.h"

class TGameConfig {
public:
    virtual ~TGameConfig() = default;

    static TGameConfig& GetInstance();

    // Null until loaded or first asked for.
    TPlayerProfilePtr playerProfile;
    int screenWidth = 0;
    int screenHeight = 0;
    int renderer = 0;
    int fullscreen = 0;
    // The language code of the texts ("de", "en"); "" chooses by the locale.
    // Stored only when set, so older files and the files it writes agree.
    std::string language;

    // The window size used when a stored value is below 1.
    static constexpr int FALLBACK_WIDTH = 960;
    static constexpr int FALLBACK_HEIGHT = 540;
    static constexpr const char* SETTINGS_PATH = "config/settings.xml";

    // Creates missing folders, then writes the settings (not the profile).
    virtual TGameConfig& SaveToFile(const std::string& path);
    virtual TGameConfig& LoadFromFile(const std::string& path);
    // Loads the profile named by "currentProfile" and the window settings.
    virtual TGameConfig& FromData(const TDataPtr& data);
    // Every value as a string.
    virtual TDataPtr ToData();
    // "unknown" without a profile.
    virtual std::string GetPlayerName() const;
    // Creates and keeps an initialised profile when there is none.
    virtual TPlayerProfilePtr GetPlayerProfile();
    // 1 when the profile's file now holds it; 0 without a profile or when
    // writing failed.
    virtual int SavePlayerProfile();

    // Window size to open: the stored size, 960 x 540 for values below 1.
    int GetWindowWidth() const { return screenWidth < 1 ? FALLBACK_WIDTH : screenWidth; }
    int GetWindowHeight() const { return screenHeight < 1 ? FALLBACK_HEIGHT : screenHeight; }

    // Music and effects muted by the player (the M key); 0 when the key is absent.
    int muted = 0;
    // Music and effects volume in per cent, in steps of VOLUME_STEP ("music_volume",
    // "sfx_volume"); full when the key is absent, and stored only when below full.
    // Muting leaves them as they are.
    static constexpr int VOLUME_STEP = 10;
    static constexpr int VOLUME_FULL = 100;
    int musicVolume = VOLUME_FULL;
    int sfxVolume = VOLUME_FULL;
    // A stored or asked-for volume on the scale: clamped, to the nearest step.
    static int ToVolumeStep(int percent);

    // Result of the last SaveToFile: 1 when the file now holds the settings.
    int lastSaveOk = 0;
    // Set for play that must leave the player's files alone (the demo):
    // SaveToFile and SavePlayerProfile then write nothing and report 0.
    int writesDisabled = 0;

    // Back to the empty state of program start (for tools and tests).
    void Reset();

    // The profile the player saved last: the newest file of the profile
    // folder whose stored name reads. "" when there is none.
    static std::string LastPlayedProfilePath();
    // Removes the temporaries a save that was cut short left in the folder of
    // `settingsPath` and in the profile folder (only ours, only stale).
    static void RemoveStaleTemporaries(const std::string& settingsPath);

private:
    // The settings gave no profile name: missing, unreadable or damaged.
    bool _settingsLost = false;
    bool _settingsMissing = false;
    // When the profile the settings name cannot be read, the player plays a
    // stand-in; as long as that was never saved, the settings keep naming
    // the unread profile, so the player finds it again once it reads.
    TPlayerProfilePtr _standIn;
    std::string _unreadName, _unreadStem;
};
