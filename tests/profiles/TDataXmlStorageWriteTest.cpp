// What a saved file looks like, byte for byte.
#include <gtest/gtest.h>

#include <cmath>

#include "base/TData.h"
#include "profiles/StorageTestSupport.h"
#include "profiles/TDataXmlStorage.h"

namespace {

using storagetest::ReadBytes;
using storagetest::StorageTest;
using storagetest::WithoutStamp;

// Builds small TData trees, saves them through TDataXmlStorage into the fixture's scratch folder
// and compares the resulting text with stored files or literal strings. SaveAndRead carries the
// path from tree to bytes: it saves, reads the file and has the saved stamp replaced by a fixed
// word, so two runs compare equal. Several tests then load the file again with the same storage,
// to show that what was written can be read back.
TDataPtr LevelTwelveProfile() {
    auto d = TData::Create();
    // The ampersand, angle brackets and quotes have to be escaped inside an XML attribute, so this
    // name covers escaping.
    d->AddString("name", "Walter Sr. & <Co> \"W\"");
    d->AddNumber("coins", 57);
    // Too large for a 32-bit integer, yet it has to appear as plain digits.
    d->AddNumber("score", 5000000000.0);
    d->AddNumber("currentLevelNumber", 12);
    for (int k = 0; k < 9; ++k)
        d->AddNumber("introducedSweets_" + std::to_string(k), k == 0 ? 0 : 1);
    auto tree = TData::Create();
    // Added out of order: the file follows the key order, not the insertion.
    tree->AddNumber("sweetProductionTimesAll", 0.1);
    // Descending indices make insertion order the reverse of file order. Kind 3 gives a fraction,
    // kind 4 a negative number and the rest zero.
    for (int k = 8; k >= 0; --k)
        tree->AddNumber("sweetProductionTimes_" + std::to_string(k), k == 3 ? 2.5 : (k == 4 ? -7 : 0));
    d->Add("techtree", tree);
    return d;
}

// The checks here are EXPECTs, so a failed save still returns whatever bytes were read and the
// caller's comparison runs too. A file without a stamp fails here, not in the callers.
std::string SaveAndRead(TDataXmlStorage& storage, const std::string& path, const TDataPtr& data) {
    EXPECT_EQ(storage.Save(path, data), TDataXmlStorage::SAVE_OK);
    bool stamped = false;
    std::string bytes = WithoutStamp(ReadBytes(path), &stamped);
    EXPECT_TRUE(stamped) << bytes;
    return bytes;
}

class StorageWrite : public StorageTest {};

TEST_F(StorageWrite, ProfileFileHasTheExactLayout) {
    TDataXmlStorage storage;
    // The fixture is read raw, so it has to hold the replacement word where a real file has its
    // stamp.
    const std::string bytes = SaveAndRead(storage, Path("p.xml"), LevelTwelveProfile());
    EXPECT_EQ(bytes, ReadBytes(storagetest::Fixture("profile_level12.xml")));
}

// The numbers are added as strings, yet come out in the same value="960" form that numbers have.
TEST_F(StorageWrite, SettingsFileHasTheExactLayout) {
    auto d = TData::Create();
    d->AddString("screen_width", "960");
    d->AddString("screen_height", "540");
    d->AddString("renderer", "0");
    d->AddString("fullscreen", "0");
    d->AddString("muted", "0");
    d->AddString("currentProfile", "Old Joe");
    TDataXmlStorage storage;
    EXPECT_EQ(SaveAndRead(storage, Path("settings.xml"), d), ReadBytes(storagetest::Fixture("settings.xml")));
}

// The two roots differ by one blank line: an empty container still writes the line that follows
// the opening tag, a null one does not.
TEST_F(StorageWrite, EmptyAndNullContainersGiveAnEmptyRoot) {
    const std::string emptyRoot = "<?xml version=\"1.0\"?>\n<data saved=\"SAVED\">\n\n</data>\n";
    const std::string nullRoot = "<?xml version=\"1.0\"?>\n<data saved=\"SAVED\">\n</data>\n";
    TDataXmlStorage storage;
    EXPECT_EQ(SaveAndRead(storage, Path("empty.xml"), TData::Create()), emptyRoot);
    EXPECT_EQ(SaveAndRead(storage, Path("null.xml"), nullptr), nullRoot);
    // Both read back as an empty container, not as "missing".
    for (const char* name : {"empty.xml", "null.xml"}) {
        auto back = storage.Load(Path(name));
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->Count(), 0u) << name;
    }
}

// One tab is added per level, and the blank line follows the root tag alone. An empty container
// keeps separate opening and closing tags, while a leaf closes itself.
TEST_F(StorageWrite, NestedContainersIndentByDepth) {
    auto inner = TData::Create();
    inner->AddNumber("c", 1);
    auto mid = TData::Create();
    mid->Add("b", inner);
    mid->Add("empty", TData::Create());
    auto d = TData::Create();
    d->Add("a", mid);
    TDataXmlStorage storage;
    EXPECT_EQ(SaveAndRead(storage, Path("n.xml"), d), "<?xml version=\"1.0\"?>\n<data saved=\"SAVED\">\n\n"
                                                      "\t<a>\n"
                                                      "\t\t<b>\n"
                                                      "\t\t\t<c value=\"1\"/>\n"
                                                      "\t\t</b>\n"
                                                      "\t\t<empty>\n"
                                                      "\t\t</empty>\n"
                                                      "\t</a>\n"
                                                      "</data>\n");
}

// Whole values that fit a signed 64-bit integer print as plain digits, which also turns -0.0 into
// "0". Other values get 17 significant digits with trailing zeros kept, enough to restore the same
// double. The edge is 2^63: its negative still fits and prints in full, while the positive is one
// too large and becomes 9.2233720368547758e+18.
TEST_F(StorageWrite, NumberText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5000, "5000"},
        {-3, "-3"},
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483648.0, "2147483648"},
        {4294967296.0, "4294967296"},
        {-4294967296.0, "-4294967296"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9223372036854775808.0, "9.2233720368547758e+18"},
        {1e300, "1.0000000000000001e+300"},
        {2.5, "2.5000000000000000"},
        {-0.5, "-0.50000000000000000"},
        {0.1, "0.10000000000000001"},
        {1e-7, "9.9999999999999995e-08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDataXmlStorage::NumberText(c.value), c.text) << c.value;
    // Not finite: written in the printf form, never as a cast integer.
    EXPECT_EQ(TDataXmlStorage::NumberText(INFINITY), "inf");
    // Just the start is compared, because C lets printf follow nan with further characters in
    // parentheses.
    EXPECT_EQ(TDataXmlStorage::NumberText(NAN).find("nan"), 0u);
}

// The prefix is matched without regard to case and has to be complete and at the start: "dev" is
// too short, "devil" differs at the fourth character and "my_DEV_key" has it in the middle. An
// empty prefix switches the filter off instead of matching every key.
TEST_F(StorageWrite, DeveloperKeysStayOutOfTheFile) {
    struct Case {
        const char* prefix;
        const char* key;
        bool written;
    } cases[] = {
        {"DEV_", "DEV_cheats", false}, {"DEV_", "dev_godmode", false}, {"DEV_", "Dev_X", false},
        {"DEV_", "dev", true},         {"DEV_", "devil", true},        {"DEV_", "my_DEV_key", true},
        {"", "DEV_cheats", true},      {"tmp", "TmpCache", false},
    };
    for (const auto& c : cases) {
        auto d = TData::Create();
        d->AddString(c.key, "1");
        TDataXmlStorage storage;
        storage.SetIgnoreKeysStartingWith(c.prefix);
        const std::string bytes = SaveAndRead(storage, Path("dev.xml"), d);
        // The trailing space ends the element name, so "<dev " cannot be found inside a longer
        // key.
        EXPECT_EQ(bytes.find(std::string("<") + c.key + " ") != std::string::npos, c.written)
            << c.prefix << " / " << c.key << "\n"
            << bytes;
    }
    // The filter applies at every depth.
    auto nested = TData::Create();
    nested->AddString("DEV_inner", "1");
    nested->AddString("kept", "1");
    auto d = TData::Create();
    d->Add("group", nested);
    // No prefix is set on this storage, so its default has to be what filters the DEV_ key.
    TDataXmlStorage storage;
    const std::string bytes = SaveAndRead(storage, Path("dev.xml"), d);
    EXPECT_EQ(bytes.find("DEV_inner"), std::string::npos);
    EXPECT_NE(bytes.find("<kept value=\"1\"/>"), std::string::npos);
}

TEST_F(StorageWrite, KeysKeepTheirCapitalsAndOtherObjectsWriteEmpty) {
    auto d = TData::Create();
    d->AddNumber("currentLevelNumber", 3);
    d->Add("object", std::make_shared<TObject>());
    // A null entry leaves no element at all, unlike the plain TObject above, which keeps its key
    // with an empty value.
    d->Add("nothing", nullptr);
    TDataXmlStorage storage;
    const std::string bytes = SaveAndRead(storage, Path("caps.xml"), d);
    EXPECT_NE(bytes.find("\t<currentLevelNumber value=\"3\"/>\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\t<object value=\"\"/>\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("nothing"), std::string::npos) << bytes;
}

// The root name can be given as a std::string, a TLowerString or a string object. Even the
// TLowerString keeps its capital P in the tag.
TEST_F(StorageWrite, RootNameCanBeChanged) {
    struct Case {
        std::function<void(TDataXmlStorage&)> set;
        const char* openTag;
    } cases[] = {
        {[](TDataXmlStorage& s) { s.SetRootNodeKey(std::string("Settings")); }, "<Settings saved="},
        {[](TDataXmlStorage& s) { s.SetRootNodeKey(TLowerString(std::string("Profile"))); },
         "<Profile saved="},
        {[](TDataXmlStorage& s) { s.SetRootNodeKey(TStringObject::Create("store")); }, "<store saved="},
    };
    for (const auto& c : cases) {
        TDataXmlStorage storage;
        c.set(storage);
        auto d = TData::Create();
        d->AddString("k", "v");
        const std::string bytes = SaveAndRead(storage, Path("root.xml"), d);
        EXPECT_NE(bytes.find(c.openTag), std::string::npos) << bytes;
        // Loading goes through the storage that wrote the file, so it runs with the changed root
        // name.
        auto back = storage.Load(Path("root.xml"));
        ASSERT_NE(back, nullptr) << c.openTag;
        EXPECT_EQ(back->GetString("k"), "v");
    }
}

TEST_F(StorageWrite, AKeyNamedLikeTheRootOrLikeAnotherEntryGetsItsOwnElement) {
    // Keys repeated at different depths must not be merged into one element.
    auto inner = TData::Create();
    inner->AddNumber("coins", 1);
    auto d = TData::Create();
    d->Add("a", inner);
    d->AddNumber("coins", 2);
    // This key equals the default root name, so a reader looking for the root by name could
    // mistake it.
    d->AddString("data", "root-named");
    auto self = TData::Create();
    self->AddString("stats", "inner");
    d->Add("stats", self);
    TDataXmlStorage storage;
    // The returned bytes are not needed, but the save and stamp checks inside still run.
    SaveAndRead(storage, Path("dup.xml"), d);
    auto back = storage.Load(Path("dup.xml"));
    ASSERT_NE(back, nullptr);
    // The double colon steps into a container, so this reads the inner 1 and the next line the
    // outer 2.
    EXPECT_EQ(back->GetInt("a::coins"), 1);
    EXPECT_EQ(back->GetInt("coins"), 2);
    EXPECT_EQ(back->GetString("data"), "root-named");
    EXPECT_EQ(back->GetString("stats::stats"), "inner");
}

} // namespace
