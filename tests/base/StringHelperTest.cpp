/*
 * Checks the text helpers and the case-insensitive string type on UTF-8 input, including malformed
 * bytes. The free helpers convert, search and parse without reporting errors by exception: they
 * fall back to 0, -1 or an unchanged array. TLowerString compares by a lower-case form while
 * giving back the text as written, and its tests demand that comparing with another key and
 * comparing with plain text agree. Map lookups rely on that agreement, since an inconsistent order
 * would lose entries.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "base/StringHelper.h"
#include "base/TLowerString.h"

namespace {

TEST(StringHelperTest, RemoveUmlauts) {
    struct TCase {
        const char* in;
        const char* out;
    };
    // German umlauts and ß become two letters, listed accented vowels lose their accent, and
    // typographic quotes become plain ones. Other letters such as ñ and ç pass through.
    const TCase cases[] = {
        {"Größe", "Groesse"},
        {"ÄÖÜäöüß", "AeOeUeaeoeuess"},
        {"„quoted“ ”x” «y»", "\"quoted\" \"x\" \"y\""},
        {"éèêÉÈÊáàâÁÀÂóòôÓÒÔúùûÚÙÛ", "eeeEEEaaaAAAoooOOOuuuUUU"},
        {"plain ñ ç", "plain ñ ç"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::RemoveUmlauts(c.in), c.out) << c.in;
}

TEST(StringHelperTest, Arrays) {
    std::vector<std::string> a{"foo", "Bar", "baz"};
    // The last argument turns on case sensitivity: "Foo" matches "foo" with 0 but not with 1.
    EXPECT_EQ(StringHelper::InArray("Foo", a, 0), 1);
    EXPECT_EQ(StringHelper::InArray("Foo", a, 1), 0);
    EXPECT_EQ(StringHelper::GetArrayIndex("bar", a), 1);
    EXPECT_EQ(StringHelper::GetArrayIndex("nope", a), -1);
    // A bad index returns 0 and leaves the array alone; a removal returns 1.
    EXPECT_EQ(StringHelper::RemoveArrayIndex(5, a), 0);
    EXPECT_EQ(StringHelper::RemoveArrayIndex(-1, a), 0);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(StringHelper::RemoveArrayEntry("BAR", a), 1);
    EXPECT_EQ(a, (std::vector<std::string>{"foo", "baz"}));
    EXPECT_EQ(StringHelper::RemoveArrayEntry("BAR", a), 0);
    std::vector<std::string> one{"x"};
    EXPECT_EQ(StringHelper::RemoveArrayIndex(0, one), 1);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(StringHelper::RemoveArrayIndex(0, one), 0);
    EXPECT_EQ(StringHelper::IntArrayToString({1, -2, 30}, ", "), "1, -2, 30");
    EXPECT_EQ(StringHelper::IntArrayToString({}, ","), "");
    // Only ASCII letters and digits survive, so ä is dropped along with the punctuation and the
    // space.
    EXPECT_EQ(StringHelper::RemoveNonAlphaNum("Jo-hn 3/ä!"), "John3");
}

TEST(StringHelperTest, NumbersFromTextNeverThrow) {
    struct TCase {
        const char* text;
        int64_t asLong;
        int asInt;
        double asDouble;
    };
    // Parsing skips leading blanks and stops at the first character that doesn't fit, so "  -7xyz"
    // gives -7. Results clamp to the target type: 3000000000 fits the 64-bit reader but becomes
    // INT_MAX as an int. The word "nan" gives 0, although strtod would accept it.
    const TCase cases[] = {
        {"42", 42, 42, 42.0},
        {"  -7xyz", -7, -7, -7.0},
        {"abc", 0, 0, 0.0},
        {"", 0, 0, 0.0},
        {"12.75", 12, 12, 12.75},
        {"99999999999999999999999", INT64_MAX, INT_MAX, 1e23},
        {"-99999999999999999999999", INT64_MIN, INT_MIN, -1e23},
        {"3000000000", 3000000000LL, INT_MAX, 3e9},
        {"nan", 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::ToLong(c.text), c.asLong) << c.text;
        EXPECT_EQ(StringHelper::ToInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(StringHelper::ToDouble(c.text), c.asDouble) << c.text;
    }
}

TEST(StringHelperTest, SimpleCasing) {
    struct TCase {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // Simple casing maps one character to exactly one other, so the number of characters never
    // changes. That is why İ lowers to a bare i, without the combining dot of full Unicode casing.
    const TCase cases[] = {
        {"Game.Größe()", "GAME.GRÖßE()", "game.größe()"}, // ß has no simple upper case
        {"ÿäöü", "ŸÄÖÜ", "ÿäöü"},
        {"iİ", "Iİ", "ii"},
        {"σασ", "ΣΑΣ", "σασ"},
        {"123 -_", "123 -_", "123 -_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::ToUpperUnicode(c.text), c.upper) << c.text;
        EXPECT_EQ(StringHelper::ToLowerUnicode(c.text), c.lower) << c.text;
    }
    // The ASCII variant leaves the bytes of ä untouched.
    EXPECT_EQ(StringHelper::ToUpperAscii("äbc"), "äBC");
}

TEST(StringHelperTest, Utf8DecodingIsTotal) {
    // Valid text round-trips; stray bytes stand for themselves.
    EXPECT_EQ(StringHelper::DecodeUtf8("aä€😀"), (std::vector<uint32_t>{'a', 0xE4, 0x20AC, 0x1F600}));
    EXPECT_EQ(StringHelper::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xC3}));
    // 0xE4 announces a three-byte sequence, but x can't continue it, so the byte stands alone and
    // x is still decoded.
    EXPECT_EQ(StringHelper::DecodeUtf8("\xE4x"), (std::vector<uint32_t>{0xE4, 'x'}));
    EXPECT_EQ(StringHelper::DecodeUtf8("\xC0\x80"), (std::vector<uint32_t>{0xC0, 0x80})); // overlong
    // Each character is cut to its low byte: 0xE4 stays, while the euro sign 0x20AC becomes 0xAC.
    // The conversion loses information above 0xFF.
    EXPECT_EQ(StringHelper::ToLatin1Bytes("ä€"), std::string("\xE4\xAC"));
    // Code points are counted, not bytes; this word takes seven bytes.
    EXPECT_EQ(StringHelper::CountCharacters("Größe"), 5u);
}

TEST(TLowerStringTest, CaseFolding) {
    struct TCase {
        const char* a;
        const char* b;
        bool equal;
    };
    // Folding goes character by character, so ß never equals SS. A capital Σ folds to σ even at
    // the end of a word.
    const TCase cases[] = {
        {"ÄPFEL", "äpfel", true}, {"Straße", "STRASSE", false}, {"Key", "kEY", true},
        {"İ", "i", true},         {"ΣΑΣ", "σασ", true},         {"", "", true},
        {"", "a", false},         {"abc", "abd", false},        {"Ǆ", "ǆ", true},
    };
    for (const auto& c : cases) {
        TLowerString a(c.a);
        TLowerString b(c.b);
        // The three ways to compare have to give the same verdict in every row.
        EXPECT_EQ(a.Compare(b) == 0, c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(a.Compare(std::string(c.b)) == 0, c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(a.EqualsLower(c.b) == 1, c.equal) << c.a << " / " << c.b;
    }
}

TEST(TLowerStringTest, OrderingIsConsistentForMaps) {
    std::map<TLowerString, int, TLowerLess> m;
    m[TLowerString("Beta")] = 1;
    m[TLowerString("alpha")] = 2;
    m[TLowerString("")] = 3;
    m[TLowerString("BETA")] = 4; // same key as "Beta"
    ASSERT_EQ(m.size(), 3u);
    auto it = m.begin();
    EXPECT_EQ(it->first.ToString(), "");
    ++it;
    EXPECT_EQ(it->first.ToString(), "alpha");
    ++it;
    EXPECT_EQ(it->first.ToString(), "Beta"); // keeps the text as first written
    EXPECT_EQ(it->second, 4);
    EXPECT_LT(TLowerString("a").Compare(TLowerString("ab")), 0);
    // Against plain text the ordering is the same as between two keys.
    const char* texts[] = {"", "a", "AB", "ab😀", "abc", "Ä", "😀", "\xFF", "b"};
    // Every text meets every other in both directions, and itself. Only the sign is compared,
    // since the size of a Compare result carries no meaning.
    for (const char* x : texts) {
        for (const char* y : texts) {
            const int keys = TLowerString(x).Compare(TLowerString(y));
            const int text = TLowerString(x).Compare(std::string(y));
            EXPECT_EQ(keys < 0, text < 0) << x << " / " << y;
            EXPECT_EQ(keys == 0, text == 0) << x << " / " << y;
        }
    }
    EXPECT_GT(TLowerString("b").Compare(std::string("A")), 0);
}

TEST(TLowerStringTest, FindAndStartsWith) {
    TLowerString s("Hello WORLD");
    EXPECT_EQ(s.Find("world", 0), 6);
    // The search starts at index 5 and so passes over the o at 4; the next one is the O of WORLD
    // at 7.
    EXPECT_EQ(s.Find("o", 5), 7);
    // A negative start counts as 0.
    EXPECT_EQ(s.Find("o", -3), 4);
    EXPECT_EQ(s.Find("zzz", 0), -1);
    // An empty search text is found right at the start position.
    EXPECT_EQ(s.Find("", 3), 3);
    EXPECT_EQ(s.Find("o", 100), -1);
    EXPECT_EQ(s.StartsWithLower("HELLO"), 1);
    EXPECT_EQ(s.StartsWithLower("world"), 0);
    // Loading new text must also renew the lower-case form, or the next comparison would still see
    // the old one.
    s.DeSerializeTLowerStringFromString("Other");
    EXPECT_EQ(s.EqualsLower("OTHER"), 1);
    EXPECT_EQ(s.SerializeTLowerStringToString(), "Other");
}

TEST(TLowerStringTest, SplitFields) {
    struct TCase {
        const char* fields;
        const char* text;
        int match;
    };
    // One shared field is enough, compared whole and without regard to case, so "menu" doesn't
    // match "menus". Empty fields never match: "a|" and "|b" both hold one, yet the result is 0.
    const TCase cases[] = {
        {"MainMenu|Settings", "settings", 1},
        {"MainMenu", "InGame|MAINMENU", 1},
        {"a|b", "c|d", 0},
        {"", "", 0},
        {"a|", "|b", 0},
        {"ä", "Ä", 1},
        {"menu", "menus", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLowerString::HasSplitFieldInSplitText(c.fields, c.text), c.match)
            << c.fields << " / " << c.text;
    }
}

} // namespace
