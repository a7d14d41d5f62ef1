#pragma once
// One player's progress: name, coins, score, the next level, the kinds of
// sweet already introduced and the tech tree. Each profile is one XML file
// named after the player (GetURI).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/TData.h"
#include "profiles/TTechtree.h"

class TPlayerProfile {
public:
    virtual ~TPlayerProfile() = default;

    std::string name;
    int coins = 0;
    int64_t score = 0;
    // The level to be played next; 0 for a profile that has never played.
    int currentLevelNumber = 0;
    // Null until first needed.
    TTechtreePtr techtree;
    // Empty until Initialize or FromData, then one entry per kind (9); entry
    // k is 1 once kind k has been introduced. Entry 0 (no kind) stays 0.
    std::vector<int> introducedSweets;

    static constexpr int KIND_COUNT = 9;
    static constexpr const char* FOLDER = "config/profiles/";
    // The names new profiles are given, in table order.
    static const std::vector<std::string>& DefaultNames();

    // A random free name and nothing introduced; coins, score and level stay.
    virtual TPlayerProfile& Initialize();
    // A default name whose profile file does not exist yet; when all are
    // taken, the first free of "Gramps 2", "Gramps 3", ...
    virtual std::string GetRandomName();
    // Created with Initialize on first use.
    virtual TTechtreePtr GetTechtree();
    virtual TDataPtr ToData();
    // A null container counts as empty; absent keys take their defaults.
    virtual TPlayerProfile& FromData(const TDataPtr& data);
    // Creates the missing folders of `path` one at a time, then writes the
    // file whole or not at all. Once written, the profile lives in `path`.
    virtual TPlayerProfile& SaveToFile(const std::string& path);
    // Defaults (with a random name) when the file is missing or unreadable;
    // the profile then lives in no file yet. A damaged file that gave some
    // values stays the profile's file (a copy of it is kept).
    virtual TPlayerProfile& LoadFromFile(const std::string& path);
    // "config/profiles/<stem>.xml": the name transliterated, stripped to ASCII
    // letters and digits, lower-cased; "default" when nothing is left.
    static std::string GetURI(const std::string& name);
    // 0 when the kind's index lies beyond the table (kind 9).
    virtual int GetIntroducedSweet(int sweetID) const;
    // 1 when stored, 0 (nothing changed) when the index lies beyond the table.
    virtual int SetIntroducedSweet(int sweetID, int value);

    // Result of the last SaveToFile: 1 when the file now holds the profile.
    int lastSaveOk = 0;
    // The file this profile was read from or last saved to; "" for a new
    // profile. Saves go back there, whatever the stored name maps to.
    std::string sourcePath;
    // How the last LoadFromFile went (TDataXmlStorage::LOAD_*).
    int loadState = 0;
    // The last FromData found a stored name (else a random one was drawn).
    int nameRead = 0;

    // Where the next save goes: the file the profile came from; for a new
    // profile the file of its name, unless that belongs to another player
    // already, then the first free "config/profiles/<stem>-N.xml" (a name
    // never maps to a file with a dash, so no player can own it).
    virtual std::string StoragePath() const;
    // The stem of a profile file ("gramps" for config/profiles/gramps.xml);
    // "" when `path` is no file of the profile folder.
    static std::string FileStem(const std::string& path);
    // The profile file of a stem, "" when the stem could not come from
    // GetURI or StoragePath (so stored text never names a file elsewhere).
    static std::string PathOfStem(const std::string& stem);

    // Kind index rule of the sweet kinds: ids outside 0..9 count as 0.
    static int KindIndex(int sweetID) { return (sweetID >= 0 && sweetID <= 9) ? sweetID : 0; }
    // Creates every missing folder of `path`'s directory part, one at a time,
    // logging each with `what` ("profile", "config") under `source`.
    static void PrepareDirectories(const std::string& path, const std::string& what,
                                   const std::string& source);
};

using TPlayerProfilePtr = std::shared_ptr<TPlayerProfile>;
