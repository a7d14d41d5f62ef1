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
    // file whole or not at all.
    virtual TPlayerProfile& SaveToFile(const std::string& path);
    // Defaults (with a random name) when the file is missing or unreadable.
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

    // Kind index rule of the sweet kinds: ids outside 0..9 count as 0.
    static int KindIndex(int sweetID) { return (sweetID >= 0 && sweetID <= 9) ? sweetID : 0; }
    // Creates every missing folder of `path`'s directory part, one at a time,
    // logging each with `what` ("profile", "config") under `source`.
    static void PrepareDirectories(const std::string& path, const std::string& what,
                                   const std::string& source);
};

using TPlayerProfilePtr = std::shared_ptr<TPlayerProfile>;
