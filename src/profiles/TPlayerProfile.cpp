/*
 * Keeps a player's progress, turns it into a TData container and back, and decides which XML file
 * of the profile folder holds it. SaveToFile writes what ToData gives; LoadFromFile hands what was
 * read to FromData, which fills each gap with a default. Both set sourcePath, and StoragePath
 * returns that first, looking for an unused file only when it is empty. Names become files through
 * GetURI, and PathOfStem decides which stems are acceptable.
 */
#include "profiles/TPlayerProfile.h"

#include <algorithm>
#include <string>

#include "base/StringHelper.h"
#include "core/TLogger.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsRandom.h"
#include "profiles/TDataXmlStorage.h"

namespace {

// Far beyond real play; a damaged file must not make the game generate
// billions of waves.
constexpr int64_t MAX_LEVEL_NUMBER = 9999;
// Numbered names tried after all default names are taken ("Gramps 2" ...).
constexpr int MAX_NUMBERED_NAME = 100000;

bool ProfileFileExists(const std::string& name) {
    return os::FileType(TPlayerProfile::GetURI(name)) != os::FILETYPE_NONE;
}

} // namespace

const std::vector<std::string>& TPlayerProfile::DefaultNames() {
    // The first entry has a second use: GetRandomName builds its numbered names on it.
    static const std::vector<std::string> names = {"Gramps",  "Granddad",   "Gumpa",       "Walter Sr.",
                                                   "Old Joe", "Old George", "Joe Oldsome", "Ye olde man"};
    return names;
}

TPlayerProfile& TPlayerProfile::Initialize() {
    name = GetRandomName();
    introducedSweets.assign(KIND_COUNT, 0);
    return *this;
}

std::string TPlayerProfile::GetRandomName() {
    // A name whose file exists belongs to another player: the first finished
    // level would overwrite that player's progress.
    const auto& names = DefaultNames();
    // Free names are collected before the draw, so it cannot hit a taken one and needs no retry.
    std::vector<std::string> free;
    for (const auto& candidate : names)
        if (!ProfileFileExists(candidate))
            free.push_back(candidate);
    if (!free.empty())
        return free[os::Rand(0, static_cast<int>(free.size()) - 1)];
    for (int n = 2; n < MAX_NUMBERED_NAME; ++n) {
        std::string candidate = names[0] + " " + std::to_string(n);
        if (!ProfileFileExists(candidate))
            return candidate;
    }
    return names[0] + " " + std::to_string(MAX_NUMBERED_NAME);
}

TTechtreePtr TPlayerProfile::GetTechtree() {
    if (!techtree) {
        techtree = std::make_shared<TTechtree>();
        techtree->Initialize();
    }
    return techtree;
}

TDataPtr TPlayerProfile::ToData() {
    auto data = TData::Create();
    data->AddString("name", name);
    // Goes through GetTechtree rather than the field, so saving a profile without a tree creates
    // an initialised one instead of reading a null pointer.
    data->Add("techtree", GetTechtree()->ToData());
    for (size_t i = 0; i < introducedSweets.size(); ++i)
        data->AddNumber("introducedSweets_" + std::to_string(i), introducedSweets[i]);
    data->AddNumber("currentLevelNumber", currentLevelNumber);
    data->AddNumber("score", static_cast<double>(score));
    data->AddNumber("coins", coins);
    return data;
}

TPlayerProfile& TPlayerProfile::FromData(const TDataPtr& data) {
    // Stands in for null data, so a failed load takes the same path as a file without any keys.
    const TData empty;
    const TData& source = data ? *data : empty;
    nameRead = source.Has("name") ? 1 : 0;
    // The random name is drawn only when none is stored, since drawing one checks the profile
    // folder for taken names.
    name = nameRead ? source.GetString("name") : GetRandomName();

    techtree = std::make_shared<TTechtree>();
    techtree->FromData(AsData(source.Get("techtree")));

    introducedSweets.assign(KIND_COUNT, 0);
    for (int i = 0; i < KIND_COUNT; ++i)
        introducedSweets[i] = source.GetInt("introducedSweets_" + std::to_string(i), 0);

    // Read as 64 bits and clamped before the cast, so a stored 5000000000 becomes 9999 instead of
    // being cut to some other int, and -3 becomes 0.
    currentLevelNumber =
        static_cast<int>(std::clamp<int64_t>(source.GetLong("currentLevelNumber", 0), 0, MAX_LEVEL_NUMBER));
    score = source.GetLong("score", 0);
    coins = source.GetInt("coins", 0);
    return *this;
}

void TPlayerProfile::PrepareDirectories(const std::string& path, const std::string& what,
                                        const std::string& source) {
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const size_t last = normal.rfind('/');
    if (last == std::string::npos)
        return;
    const std::string directory = normal.substr(0, last);
    std::string prefix;
    size_t start = 0;
    while (start <= directory.size()) {
        size_t end = directory.find('/', start);
        if (end == std::string::npos)
            end = directory.size();
        // The prefix grows by one folder per round and keeps its trailing slash:
        // "config/profiles/gramps.xml" tests "config/" and then "config/profiles/". Parents come
        // first because a folder can only be created inside an existing one.
        prefix += directory.substr(start, end - start) + "/";
        // Advanced before the test below, because its continue would otherwise repeat the same
        // folder forever.
        start = end + 1;
        if (os::FileType(prefix) == os::FILETYPE_DIR)
            continue;
        const std::string folder = prefix.substr(0, prefix.size() - 1);
        TLogger::Log(source, what + " path contains missing directories. Creating \"" + folder + "\".",
                     LOG_SAVE);
        os::CreateDir(folder);
    }
}

TPlayerProfile& TPlayerProfile::SaveToFile(const std::string& path) {
    PrepareDirectories(path, "profile", "TPlayerProfile.SaveToFile()");
    TDataXmlStorage storage;
    // After a failed write sourcePath keeps its old value, so the profile is still tied to the
    // file it came from.
    lastSaveOk = storage.Save(path, ToData()) == TDataXmlStorage::SAVE_OK ? 1 : 0;
    if (lastSaveOk)
        sourcePath = path;
    return *this;
}

TPlayerProfile& TPlayerProfile::LoadFromFile(const std::string& path) {
    TDataXmlStorage storage;
    auto data = storage.Load(path);
    loadState = storage.lastLoad;
    // Cleared when nothing could be read, so the next save goes through the search in StoragePath
    // and not straight back to the unread file.
    sourcePath = data ? path : std::string();
    return FromData(data);
}

std::string TPlayerProfile::StoragePath() const {
    if (!sourcePath.empty())
        return sourcePath;
    const std::string own = GetURI(name);
    // Reached only by a profile without a file. An existing file of that name counts as another
    // player's, and a path that IsLeftAlone reports is passed over as well.
    if (os::FileType(own) == os::FILETYPE_NONE && !TDataXmlStorage::IsLeftAlone(own))
        return own;
    // For "Gramps" with gramps.xml present, the stem is "gramps" and the first path tried is
    // "config/profiles/gramps-2.xml".
    const std::string stem = FileStem(own);
    for (int n = 2; n < MAX_NUMBERED_NAME; ++n) {
        const std::string candidate = PathOfStem(stem + "-" + std::to_string(n));
        if (os::FileType(candidate) == os::FILETYPE_NONE)
            return candidate;
    }
    return PathOfStem(stem + "-" + std::to_string(MAX_NUMBERED_NAME));
}

std::string TPlayerProfile::FileStem(const std::string& path) {
    const std::string folder = FOLDER;
    // The length test comes first: it demands at least one character between folder and ".xml",
    // and keeps the subtractions below from wrapping around on short paths.
    if (path.size() <= folder.size() + 4 || path.compare(0, folder.size(), folder) != 0 ||
        path.compare(path.size() - 4, 4, ".xml") != 0)
        return {};
    const std::string stem = path.substr(folder.size(), path.size() - folder.size() - 4);
    // Passing the stem through PathOfStem rejects whatever it would not build a path from, such as
    // a stem with a slash or a dot.
    return PathOfStem(stem).empty() ? std::string() : stem;
}

std::string TPlayerProfile::PathOfStem(const std::string& stem) {
    // Lower-case letters and digits, optionally a dash and a number.
    const size_t dash = stem.find('-');
    // Without a dash, find gives npos and the head is the whole stem.
    const std::string head = stem.substr(0, dash);
    if (head.empty())
        return {};
    for (char c : head)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return {};
    if (dash != std::string::npos) {
        const std::string number = stem.substr(dash + 1);
        // At most nine digits and no leading zero, so "gramps-2" passes while "gramps-02" and
        // "gramps-" do not. A second dash, as in "gramps-2-3", fails the digit test below.
        if (number.empty() || number.size() > 9 || number[0] == '0')
            return {};
        for (char c : number)
            if (c < '0' || c > '9')
                return {};
    }
    return std::string(FOLDER) + stem + ".xml";
}

std::string TPlayerProfile::GetURI(const std::string& name) {
    std::string stem =
        StringHelper::ToLowerAscii(StringHelper::RemoveNonAlphaNum(StringHelper::RemoveUmlauts(name)));
    if (stem.empty())
        stem = "default";
    return std::string(FOLDER) + stem + ".xml";
}

int TPlayerProfile::GetIntroducedSweet(int sweetID) const {
    // KindIndex lets 9 through although the table ends at 8, so the size test is needed. It also
    // covers a profile whose table is still empty.
    const size_t index = static_cast<size_t>(KindIndex(sweetID));
    return index < introducedSweets.size() ? introducedSweets[index] : 0;
}

int TPlayerProfile::SetIntroducedSweet(int sweetID, int value) {
    const size_t index = static_cast<size_t>(KindIndex(sweetID));
    if (index >= introducedSweets.size())
        return 0;
    introducedSweets[index] = value;
    return 1;
}
