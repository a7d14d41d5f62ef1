// Reading stored files: round trips, hand-written and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "base/TData.h"
#include "profiles/StorageTestSupport.h"
#include "profiles/TDataXmlStorage.h"
#include "resources/TXmlHelper.h"

namespace {

using storagetest::Fixture;
using storagetest::ReadBytes;
using storagetest::StorageTest;
using storagetest::WriteBytes;

// Feeds TDataXmlStorage with trees, fixtures and bytes written by the tests, then checks the tree
// that comes back, the log text and what is left on disk. The first test goes full circle: save,
// load, compare through ExpectSameAsWritten, save again. The others start from a given file, so
// they pin the reading rules without help from the writer. Fixtures expected to be refused or
// damaged are first copied to the scratch folder, because a load may put a ".damaged" copy beside
// the file it reads.
class StorageRead : public StorageTest {};

// Every leaf comes back as its written text; containers compare entry by entry.
void ExpectSameAsWritten(const TData& written, const TData& read, const std::string& where) {
    // Equal counts plus a hit for each written key rule out extra entries in the read tree, so
    // looping over the written side is enough. A failed ASSERT leaves this call only; the level
    // above goes on with its next entry.
    ASSERT_EQ(read.Count(), written.Count()) << where << "\n" << read.ToString();
    for (const auto& [key, value] : written.Entries()) {
        const std::string at = where + "/" + key.ToString();
        auto got = read.Get(key.ToString());
        ASSERT_NE(got, nullptr) << at;
        if (auto nested = AsData(value)) {
            auto gotNested = AsData(got);
            ASSERT_NE(gotNested, nullptr) << at;
            ExpectSameAsWritten(*nested, *gotNested, at);
        } else if (const auto* n = AsNumber(value.get())) {
            // The file holds text, so the number must first come back in exactly the spelling
            // NumberText gives it. The check below then asks that this text parses to the very
            // same double.
            EXPECT_EQ(read.GetString(key.ToString()), TDataXmlStorage::NumberText(n->value)) << at;
            // NaN is not equal even to itself, so values that are not finite are compared by their
            // text alone.
            if (std::isfinite(n->value)) {
                EXPECT_EQ(read.GetDouble(key.ToString()), n->value) << at;
            }
        } else if (const auto* s = AsString(value.get())) {
            EXPECT_EQ(read.GetString(key.ToString()), *s) << at;
        }
    }
}

TEST_F(StorageRead, RoundTrips) {
    struct Case {
        const char* name;
        std::function<TDataPtr()> make;
    } cases[] = {
        {"empty", [] { return TData::Create(); }},
        {"name and stats",
         [] {
             auto stats = TData::Create();
             stats->AddNumber("coins", 3);
             auto d = TData::Create();
             d->AddString("name", "Ann");
             d->Add("stats", stats);
             return d;
         }},
        {"numbers",
         [] {
             auto d = TData::Create();
             // Values at the edges of number formatting. 1.0 / 3.0 comes back as the same double
             // only if more than 15 digits are written, 4294967296 is 2^32 and so past 32-bit
             // integers, and the last literal is 2^53 + 1, which a double cannot hold: what is
             // stored is 9007199254740992.
             const double values[] = {0,
                                      -7,
                                      2.5,
                                      1.0 / 3.0,
                                      4294967296.0,
                                      -1e-300,
                                      1e300,
                                      123456789012345.0,
                                      0.1,
                                      9007199254740993.0};
             for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
                 d->AddNumber("n" + std::to_string(i), values[i]);
             return d;
         }},
        {"awkward strings",
         [] {
             auto d = TData::Create();
             d->AddString("markup", "<b>&amp;</b> \"quoted\" 'single' > <");
             d->AddString("spaces", "  leading and trailing  ");
             // An XML parser turns a literal line break or tab inside an attribute into a space,
             // so this string survives only if those characters are written as character
             // references.
             d->AddString("lines", "one\ntwo\r\nthree\tcolumn");
             // UTF-8 sequences of two, three and four bytes.
             d->AddString("unicode", "Gro\xC3\x9F"
                                     "vater \xE2\x98\x95 \xF0\x9F\x8D\xAD");
             d->AddString("empty", "");
             // Text that looks escaped already. Its ampersands must be escaped once more on
             // writing, or "&lt;" would be read as "<" and "&unknown;" as an undeclared entity.
             d->AddString("entityish", "&lt; &#10; &unknown;");
             return d;
         }},
        {"deep nesting",
         [] {
             auto d = TData::Create();
             // cur steps into the container just added, so child1 goes into the container of
             // child0, child2 into that of child1, and so on for 20 levels.
             auto cur = d;
             for (int i = 0; i < 20; ++i) {
                 auto next = TData::Create();
                 next->AddNumber("level", i);
                 cur->Add("child" + std::to_string(i), next);
                 cur = next;
             }
             return d;
         }},
        {"case and sort order",
         [] {
             // Keys of mixed case, added out of alphabetical order. If reading changed their
             // spelling or the order in which they are written, the byte comparison of the two
             // saves below would show it.
             auto d = TData::Create();
             d->AddString("Zeta", "z");
             d->AddString("alpha", "a");
             d->AddString("Alpha_2", "a2");
             d->AddString("MIDDLE", "m");
             return d;
         }},
    };
    for (const auto& c : cases) {
        auto written = c.make();
        TDataXmlStorage storage;
        ASSERT_EQ(storage.Save(Path("rt.xml"), written), TDataXmlStorage::SAVE_OK) << c.name;
        const std::string first = ReadBytes(Path("rt.xml"));
        // A fresh storage object does the reading, so nothing the writing one may remember can
        // help it.
        auto read = TDataXmlStorage().Load(Path("rt.xml"));
        ASSERT_NE(read, nullptr) << c.name;
        ExpectSameAsWritten(*written, *read, c.name);
        // What was read saves to the same bytes (apart from the time stamp, which
        // may have moved on by a minute).
        ASSERT_EQ(TDataXmlStorage().Save(Path("rt2.xml"), read), TDataXmlStorage::SAVE_OK);
        bool a = false, b = false;
        EXPECT_EQ(storagetest::WithoutStamp(ReadBytes(Path("rt2.xml")), &b),
                  storagetest::WithoutStamp(first, &a))
            << c.name;
    }
}

TEST_F(StorageRead, ProfileFixture) {
    auto d = TDataXmlStorage().Load(Fixture("profile_level12.xml"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetString("name"), "Walter Sr. & <Co> \"W\"");
    EXPECT_EQ(d->GetInt("currentLevelNumber"), 12);
    // Five billion does not fit in 32 bits, hence GetLong.
    EXPECT_EQ(d->GetLong("score"), 5000000000LL);
    EXPECT_EQ(d->GetInt("introducedSweets_0"), 0);
    EXPECT_EQ(d->GetInt("introducedSweets_8"), 1);
    // "::" in a key steps into a container: this reads sweetProductionTimes_3 inside techtree.
    EXPECT_DOUBLE_EQ(d->GetDouble("techtree::sweetProductionTimes_3"), 2.5);
    EXPECT_EQ(d->GetInt("techtree::sweetProductionTimes_4"), -7);
    EXPECT_EQ(d->GetData("techtree")->Count(), 10u);
}

TEST_F(StorageRead, HandWrittenFileIsReadLeniently) {
    auto d = TDataXmlStorage().Load(Fixture("handwritten.xml"));
    ASSERT_NE(d, nullptr);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"name", "  Old George "},                   // text, untrimmed
        {"coins", "13"},                             // a later element of the same name wins
        {"empty", ""},                               // no value and no text
        {"score", ""},                               // an empty attribute beats nothing
        {"techtree::sweetProductionTimesAll", "4<5"} // CDATA text
    };
    // The fallback "MISSING" tells a key stored with an empty value from a key that is absent,
    // which matters for "empty" and "score".
    for (const auto& c : cases)
        EXPECT_EQ(d->GetString(c.key, "MISSING"), c.value) << c.key;
    // An element with children is a container; its "value" attribute is dropped.
    ASSERT_NE(d->GetData("techtree"), nullptr);
    // A count of one shows that the container's own attribute did not become an entry.
    EXPECT_EQ(d->GetData("techtree")->Count(), 1u);
    // The key keeps the spelling of the first element of that name.
    bool spelledAsWritten = false;
    // The lookup of "name" above succeeds although the key is spelled "Name", so only the entries
    // themselves can show the spelling.
    for (const auto& entry : d->Entries())
        spelledAsWritten = spelledAsWritten || entry.first.ToString() == "Name";
    EXPECT_TRUE(spelledAsWritten);
}

TEST_F(StorageRead, AttributeBeatsText) {
    WriteBytes(Path("both.xml"), "<data><a value=\"attr\">text</a><b>text only</b></data>");
    auto d = TDataXmlStorage().Load(Path("both.xml"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetString("a"), "attr");
    EXPECT_EQ(d->GetString("b"), "text only");
}

TEST_F(StorageRead, RootIsFoundDepthFirst) {
    auto d = TDataXmlStorage().Load(Fixture("other_root.xml"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetString("name"), "Gumpa");
    EXPECT_EQ(d->GetInt("level"), 3);
    EXPECT_EQ(d->Has("info"), 0);
}

TEST_F(StorageRead, UnusableFilesGiveNullAndALogLine) {
    struct Case {
        std::string name;    // in the scratch folder
        std::string fixture; // copied there first; "" for none
        const char* logText;
        bool keepsCopy;
    } cases[] = {
        {"missing.xml", "", "yet", false},
        // Nothing in it to lose.
        {"empty.xml", "empty.xml", "is empty", false},
        // Well-formed, but not ours: replacing it would lose someone's file.
        {"no_data_root.xml", "no_data_root.xml", "holds no element", true},
        {"folder", "", "not a regular file", false},
    };
    std::filesystem::create_directory(Path("folder"));
    // The folder is made by the test itself, so it is expected from the start. missing.xml is
    // never added: a load must not create the file it looks for.
    std::vector<std::string> expected = {"folder"};
    for (const auto& c : cases) {
        if (!c.fixture.empty()) {
            WriteBytes(Path(c.name), ReadBytes(Fixture(c.fixture)));
            expected.push_back(c.name);
        }
        if (c.keepsCopy)
            expected.push_back(c.name + ".damaged");
        EXPECT_EQ(TDataXmlStorage().Load(Path(c.name)), nullptr) << c.name;
        // The log grows from case to case, so each case needs a fragment that no earlier case
        // logs.
        EXPECT_NE(Log().find(c.logText), std::string::npos) << c.name << "\n" << Log();
        if (c.keepsCopy) {
            EXPECT_EQ(ReadBytes(Path(c.name + ".damaged")), ReadBytes(Fixture(c.fixture))) << c.name;
        }
    }
    // Reading created nothing but the copies.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST_F(StorageRead, DamagedFilesKeepWhatCanBeReadAndACopy) {
    struct Case {
        const char* fixture;
        std::function<void(const TDataPtr&)> check;
    } cases[] = {
        {"truncated.xml",
         [](const TDataPtr& d) {
             // This leaves the lambda only; the loop below still checks the file, its copy and the
             // log.
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->GetInt("coins"), 57);
             EXPECT_EQ(d->GetInt("currentLevelNumber"), 12);
             EXPECT_EQ(d->GetInt("introducedSweets_5"), 1);
             EXPECT_EQ(d->Has("name"), 0);
         }},
        {"garbage.xml", [](const TDataPtr& d) { EXPECT_EQ(d, nullptr); }},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.fixture);
        // The reference bytes come from the fixture, not from the scratch file, so a load that
        // altered the scratch file cannot go unnoticed.
        const std::string original = ReadBytes(Fixture(c.fixture));
        WriteBytes(path, original);
        c.check(TDataXmlStorage().Load(path));
        // The damaged file is not touched, and a copy survives the next save.
        EXPECT_EQ(ReadBytes(path), original) << c.fixture;
        EXPECT_EQ(ReadBytes(path + ".damaged"), original) << c.fixture;
        EXPECT_NE(Log().find(c.fixture), std::string::npos) << Log();
    }
}

TEST_F(StorageRead, EntitiesAreNotExpandedAndNothingOutsideIsRead) {
    auto d = TDataXmlStorage().Load(Fixture("entities.xml"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetString("name"), "plain");
    EXPECT_EQ(d->GetString("inner"), "xy");
    EXPECT_EQ(d->GetString("outside"), "");
    EXPECT_EQ(d->GetString("attr"), "ab");
    // Character references and the predefined entities are ordinary text.
    EXPECT_EQ(d->GetString("amp"), "a&b\nc");

    // Nested declarations that would grow to gigabytes give nothing large.
    const std::string bomb = Path("entity_bomb.xml");
    WriteBytes(bomb, ReadBytes(Fixture("entity_bomb.xml")));
    auto b = TDataXmlStorage().Load(bomb);
    // Null and a tree are both accepted here; what counts is that the value, if there is one,
    // stays under 100 bytes.
    if (b) {
        EXPECT_LT(b->GetString("bomb").size(), 100u);
    }
}

TEST_F(StorageRead, OversizedFileIsNotRead) {
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // loaded.
        std::ofstream out(Path("big.xml"), std::ios::binary);
        out << "<data>";
        const std::string filler(1 << 20, ' ');
        // The "<=" gives one block of 1 MiB more than fit in the cap. Were the cap 16 MiB, i would
        // run from 0 to 16 and write 17 MiB. The filler is white space in a well-formed document,
        // so size is the only ground for refusing it.
        for (long i = 0; i <= TXmlHelper::MAX_DOCUMENT_BYTES >> 20; ++i)
            out << filler;
        out << "<a value=\"1\"/></data>";
    }
    EXPECT_EQ(TDataXmlStorage().Load(Path("big.xml")), nullptr);
    EXPECT_NE(Log().find("too large"), std::string::npos);
}

TEST_F(StorageRead, ElementWithTooManyAttributesIsRefusedAndKept) {
    // About 1.4 MB: far below the size cap, but quadratic work for the parser.
    std::string doc = "<data><coins value=\"1\"";
    // The names a0 to a99999 all differ. A repeated attribute would make the document ill-formed,
    // and the refusal would no longer prove anything about their number.
    for (int i = 0; i < 100000; ++i)
        doc += " a" + std::to_string(i) + "=\"\"";
    doc += "/></data>";
    const std::string path = Path("wide.xml");
    WriteBytes(path, doc);
    // The message with the limit is looked for on standard output, the general one in the log. The
    // load is checked with EXPECT, since an ASSERT that returned here would leave the capture
    // running.
    testing::internal::CaptureStdout();
    EXPECT_EQ(TDataXmlStorage().Load(path), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("more than " + std::to_string(TXmlHelper::MAX_ATTRIBUTES) + " attributes"),
              std::string::npos)
        << out;
    EXPECT_NE(Log().find("could not be parsed"), std::string::npos) << Log();
    EXPECT_EQ(ReadBytes(path), doc);
    EXPECT_EQ(ReadBytes(path + ".damaged"), doc);
}

} // namespace
