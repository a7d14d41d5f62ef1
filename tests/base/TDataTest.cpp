/*
 * Exercises a container that maps text keys, compared without case, to shared objects such as
 * strings, numbers, booleans and further containers. The tests cover key folding and order, typed
 * reads with defaults, lookups through a group::name path, text dumps, copying, merging and
 * differences. Values are held by shared pointer, so several checks turn on whether two containers
 * hold the same object or separate ones.
 */
#include <gtest/gtest.h>

#include "base/TData.h"

namespace {

TEST(TDataTest, KeysIgnoreCaseAndKeepFirstSpelling) {
    TData d;
    d.AddString("Volume", "1");
    // Replaces the value in place while the stored key stays Volume, which is the spelling the
    // dump shows.
    d.AddString("VOLUME", "2");
    EXPECT_EQ(d.Has("volume"), 1);
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d.GetString("vOlUmE"), "2");
    EXPECT_EQ(d.ToString(), "TData\n|- Volume = 2\n'-------\n");
}

TEST(TDataTest, KeyOrderIsLowerCaseCodeUnitOrder) {
    TData d;
    for (const char* k : {"b", "Ab", "a", "", "B1", "ä"})
        d.AddString(k, "x");
    std::string order;
    for (const auto& [k, v] : d.Entries())
        order += "[" + k.ToString() + "]";
    // Keys sort by their lower-case form, and a prefix comes before the longer key: a, ab, b, b1.
    // Sorting by the original spelling would put Ab and B1 before a. The ä lies beyond ASCII and
    // comes last.
    EXPECT_EQ(order, "[][a][Ab][b][B1][ä]");
}

TEST(TDataTest, LongAndAstralKeys) {
    TData d;
    // 102 characters, well past the 64 that the third key below fills exactly, with letters
    // outside ASCII at the far end, so folding has to work beyond that length too.
    const std::string longKey = std::string(100, 'K').append("ÄÖ");
    std::string longLower = std::string(100, 'k').append("äö");
    d.AddString(longKey, "long");
    // The emoji needs two UTF-16 units, and the Ä behind it must still be folded.
    d.AddString("Key😀Ä", "astral");
    d.AddString(std::string(64, 'x'), "exactly the buffer");
    EXPECT_EQ(d.GetString(longLower), "long");
    // One prefix of the long key must not match it; a comparison cut short would find it.
    EXPECT_EQ(d.GetString(longLower.substr(0, 99)), "");
    EXPECT_EQ(d.GetString("kEY😀ä"), "astral");
    EXPECT_EQ(d.GetString(std::string(64, 'X')), "exactly the buffer");
    EXPECT_EQ(d.Has(std::string(65, 'X')), 0);
    EXPECT_NE(d.Remove(longLower), nullptr);
    EXPECT_EQ(d.Count(), 2u);
}

TEST(TDataTest, TypedGetters) {
    TData d;
    d.AddBool("t", 1).AddBool("f", 0).AddString("two", "2").AddString("zero", "0").AddString("no", "no");
    d.AddString("yes", "YES").AddNumber("num", 2.7).AddString("twelve", "12").AddString("junk", "abc");
    d.AddBoolString("bs1", "Yes").AddBoolString("bs2", "1").AddBoolString("bs3", "on");
    d.AddNumber("one", 1.0).AddNumber("huge", 1e300).AddNumber("neg", -2.7);
    d.Add("child", TData::Create());
    struct TCase {
        const char* key;
        int asBool;
        int asInt;
        double asDouble;
        const char* asString;
    };
    // A key that exists with an unsuitable type yields 0, not the default, which is why the loop
    // passes 7. Texts count as true when they are yes or a non-zero number. Conversion to int cuts
    // towards zero, so -2.7 gives -2, and it saturates, so 1e300 gives the largest int. Numbers
    // print with 17 significant digits, hence 2.7000000000000002.
    const TCase cases[] = {
        {"t", 1, 0, 0.0, "TRUE"},
        {"f", 0, 0, 0.0, "FALSE"},
        {"two", 1, 2, 2.0, "2"},
        {"zero", 0, 0, 0.0, "0"},
        {"no", 0, 0, 0.0, "no"},
        {"yes", 1, 0, 0.0, "YES"},
        {"num", 0, 2, 2.7, "2.7000000000000002"},
        {"neg", 0, -2, -2.7, "-2.7000000000000002"},
        {"one", 0, 1, 1.0, "1.0000000000000000"}, // numbers are not texts for GetBool
        {"twelve", 1, 12, 12.0, "12"},
        {"junk", 0, 0, 0.0, "abc"},
        {"bs1", 1, 0, 0.0, "TRUE"},
        {"bs2", 1, 0, 0.0, "TRUE"},
        {"bs3", 0, 0, 0.0, "FALSE"},
        {"huge", 0, 2147483647, 1e300, "1.0000000000000001e+300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.GetBool(c.key, 7), c.asBool) << c.key;
        EXPECT_EQ(d.GetInt(c.key, 7), c.asInt) << c.key;
        EXPECT_DOUBLE_EQ(d.GetDouble(c.key, 7), c.asDouble) << c.key;
        EXPECT_EQ(d.GetString(c.key, "dflt"), c.asString) << c.key;
    }
    EXPECT_EQ(d.GetLong("huge", 0), INT64_MAX);
    EXPECT_EQ(d.GetBool("missing", 1), 1);
    EXPECT_EQ(d.GetInt("missing", 42), 42);
    EXPECT_EQ(d.GetLong("missing", -5), -5);
    EXPECT_FLOAT_EQ(d.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(d.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(d.GetData("junk"), nullptr);
    EXPECT_NE(d.GetData("child"), nullptr);
}

TEST(TDataTest, GroupLookups) {
    auto group = TData::Create();
    group->AddString("name", "inner");
    TData d;
    d.Add("group", group);
    d.AddString("plain", "x");
    d.AddString("plain::name", "whole key");
    d.AddString("::name", "leading");
    EXPECT_EQ(d.GetString("group::name"), "inner");
    EXPECT_EQ(d.GetString("GROUP::NAME"), "inner");
    // A missing name inside a group gives null, not the default.
    EXPECT_EQ(d.Get("group::missing", TStringObject::Create("dflt")), nullptr);
    // Not a container: the whole text is the key.
    EXPECT_EQ(d.GetString("plain::name"), "whole key");
    EXPECT_EQ(d.GetString("::name"), "leading");
    // With no such group the whole text is tried as a key, and that lookup does honour the
    // default, unlike a name missing inside an existing group.
    EXPECT_EQ(d.GetString("nogroup::name", "dflt"), "dflt");
}

TEST(TDataTest, DumpOfNestedContainer) {
    auto stats = TData::Create();
    stats->AddNumber("coins", 3);
    TData d;
    d.AddString("name", "Ann").Add("stats", stats);
    // Each nesting level puts one more bar in front of its lines, the closing line included.
    EXPECT_EQ(d.ToString(),
              "TData\n|- name = Ann\n|- stats = TData\n|  |- coins = 3.0000000000000000\n|  '-------\n"
              "'-------\n");
}

TEST(TDataTest, CopyIsDeepForContainersOnly) {
    auto inner = TData::Create();
    inner->AddString("v", "old");
    auto shared = TStringObject::Create("shared");
    TData d;
    d.Add("inner", inner).Add("s", shared);
    auto copy = d.Copy();
    copy->GetData("inner")->AddString("v", "new");
    EXPECT_EQ(d.GetString("inner::v"), "old");
    EXPECT_EQ(copy->GetString("inner::v"), "new");
    // Compares pointers: values that are not containers are shared between original and copy.
    EXPECT_EQ(copy->Get("s"), shared);
}

TEST(TDataTest, ContainerHoldingItselfDoesNotRecurseForever) {
    auto d = TData::Create();
    d->Add("self", d);
    EXPECT_NE(d->ToString().find("nested too deep"), std::string::npos);
    auto copy = d->Copy();
    EXPECT_NE(copy, nullptr);
    d->Remove("self"); // break the cycle so nothing leaks
    // Copying a self-containing object stops at a depth limit, which leaves a chain of containers.
    // The next one is fetched before the link is removed, since that link may be all that keeps it
    // alive. The walk ends if it arrives at the original, already unlinked above.
    for (auto cur = copy; cur;) {
        auto next = cur->GetData("self");
        cur->Remove("self");
        cur = (next == d) ? nullptr : next;
    }
}

TEST(TDataTest, MergingAndRemoval) {
    auto a = TData::Create();
    a->AddString("k", "a").AddString("onlyA", "1");
    auto b = TData::Create();
    b->AddString("K", "b").AddString("onlyB", "2");
    EXPECT_EQ(TData::JoinData(nullptr, a.get()), 0);
    EXPECT_EQ(TData::JoinData(b.get(), nullptr), 0);
    // The appended side wins for equal keys: k and K are one entry and now hold b, so two plus two
    // keys make three.
    a->Append(b.get());
    EXPECT_EQ(a->GetString("k"), "b");
    EXPECT_EQ(a->Count(), 3u);
    auto c = TData::Create();
    c->AppendDataSets({nullptr, b, a});
    EXPECT_EQ(c->Count(), 3u);
    EXPECT_EQ(TStringObject::Create("x")->ToString(), "x");
    // Remove hands back the value it took out, so it stays usable; a second call finds nothing and
    // returns null.
    auto old = a->Remove("ONLYA");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->ToString(), "1");
    EXPECT_EQ(a->Remove("ONLYA"), nullptr);
    std::map<std::string, TObjectPtr> plain{{"P", TStringObject::Create("q")}};
    // Replaces the previous contents instead of merging, so one entry is left. Passing null, as
    // below, keeps the contents as they are.
    a->Init(&plain);
    EXPECT_EQ(a->Count(), 1u);
    a->Init(nullptr);
    EXPECT_EQ(a->GetString("p"), "q");
}

TEST(TDataTest, Difference) {
    auto a = TData::Create();
    auto b = TData::Create();
    auto num = TDoubleData::Create(1);
    a->AddString("same", "x").AddString("changed", "old").AddNumber("n", 1).Add("sharedNum", num);
    b->AddString("same", "x").AddString("changed", "new").AddNumber("n", 2).Add("sharedNum", num);
    b->AddString("added", "y");
    auto na = TData::Create();
    na->AddString("v", "1");
    auto nb = TData::Create();
    nb->AddString("v", "1").AddString("w", "2");
    a->AddString("nested", "text");
    b->Add("nested", nb);
    // The first argument is the old state and the second the new one; reported values come from
    // the second. Equal texts in separate objects count as unchanged.
    auto diff = TData::GetDataDifference(a.get(), b.get());
    EXPECT_EQ(diff->Has("same"), 0);
    EXPECT_EQ(diff->GetString("changed"), "new");
    EXPECT_EQ(diff->Has("n"), 0); // numbers only differ against a text
    EXPECT_EQ(diff->GetString("added"), "y");
    ASSERT_NE(diff->GetData("nested"), nullptr);
    EXPECT_EQ(diff->GetData("nested")->Count(), 2u); // a held no container: all of b's
    // Two null inputs give an empty container, not null.
    EXPECT_EQ(TData::GetDataDifference(nullptr, nullptr)->Count(), 0u);
    // The object the method is called on is the newer side, so b reports its own value.
    EXPECT_EQ(b->GetDifferenceTo(a.get())->GetString("changed"), "new");
}

} // namespace
