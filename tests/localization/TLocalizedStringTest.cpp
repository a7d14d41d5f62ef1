/*
 * Checks a text kept per language code in the map values: lookup with fallback, storing, the
 * serialized form, and replacing or appending whole sets of texts. The fallback language is static
 * and so shared by all strings; tests that rely on another one set it first, and the rest expect
 * en at their start. Serializing joins codes and texts with a double colon and escapes colons and
 * backslashes, and reading must undo exactly that.
 */
#include "localization/TLocalizedString.h"

#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using l10ntest::LocalizationTest;
using Values = std::map<std::string, std::string>;

// Fills the map directly instead of through Set, so a case holds just the codes it lists. The
// result is a shared pointer because ReplaceLocalized and Append take their argument that way.
std::shared_ptr<TLocalizedString> Make(const Values& values) {
    auto s = std::make_shared<TLocalizedString>();
    s->values = values;
    return s;
}

using TLocalizedStringTest = LocalizationTest;

// The order is the requested code, then the fallback code, then de as the base. A text in some
// other language is not used: with only it stored, a request for fr gives an empty result.
TEST_F(TLocalizedStringTest, GetFallsBackThroughFallbackAndBase) {
    const struct {
        const char* name;
        Values values;
        const char* fallbackCode;
        const char* code;
        int useFallback;
        const char* text;
    } cases[] = {
        {"own code", {{"fr", "Bonjour"}, {"en", "Hello"}}, "en", "fr", 1, "Bonjour"},
        {"empty code is the current one", {{"de", "Hallo"}, {"en", "Hello"}}, "en", "", 0, "Hallo"},
        {"missing without fallback", {{"en", "Hello"}}, "en", "fr", 0, ""},
        {"fallback code", {{"en", "Hello"}, {"de", "Hallo"}}, "en", "fr", 1, "Hello"},
        {"base after fallback", {{"de", "Hallo"}}, "en", "fr", 1, "Hallo"},
        {"base equals fallback", {{"it", "Ciao"}}, "de", "fr", 1, ""},
        {"nothing at all", {}, "en", "fr", 1, ""},
        {"stored empty text counts", {{"fr", ""}, {"en", "Hello"}}, "en", "fr", 1, ""},
    };
    for (const auto& c : cases) {
        // Set anew for each row, as the static value would otherwise carry over from the row
        // before.
        TLocalizedString::SetFallbackLanguage(c.fallbackCode);
        EXPECT_EQ(Make(c.values)->Get(c.code, c.useFallback), c.text) << c.name;
    }
}

// The fallback code is looked up at the moment of the call: Hello is filed under en, and switching
// to fr afterwards does not move it but sends Bonjour to fr.
TEST_F(TLocalizedStringTest, SetWithoutCodeUsesTheFallbackCode) {
    TLocalizedString s;
    s.Set("Hello").Set("Hallo", "de");
    TLocalizedString::SetFallbackLanguage("fr");
    s.Set("Bonjour", "");
    EXPECT_EQ(s.values, (Values{{"de", "Hallo"}, {"en", "Hello"}, {"fr", "Bonjour"}}));
    // The map sorts by code, so de comes first although en was stored before it.
    EXPECT_EQ(s.GetFirstLanguageKey(), "de");
    EXPECT_EQ(s.GetLanguageKeys(), (std::vector<std::string>{"de", "en", "fr"}));
    EXPECT_EQ(s.HasLanguageKey("en"), 1);
    EXPECT_EQ(s.HasLanguageKey("it"), 0);
    EXPECT_EQ(TLocalizedString().GetFirstLanguageKey(), "");
    EXPECT_EQ(s.ToString(), "de: Hallo\nen: Hello\nfr: Bonjour\n");
}

TEST_F(TLocalizedStringTest, SerializedFormReadsBackEqual) {
    // Rows where unescaped text would be ambiguous: Time: followed by the separator would give
    // three colons in a row, and the reader would split after the first two.
    const Values cases[] = {
        {{"de", "Hallo"}, {"en", "Hello"}},
        {{"en", "Time:"}, {"fr", ":start"}},      // colons at the ends of a text
        {{"en", "a::b:::c"}},                     // the separator inside a text
        {{"en", "back\\slash\\"}, {"it", "\\:"}}, // backslashes, also before a colon
        {{"en", ""}, {"fr", "empty next door"}},
        {{"de", "Zeile\nzwei\tTab \xC3\xBC"}},
        {{"x:y", "code with colon"}},
        {},
    };
    for (const auto& values : cases) {
        const auto original = Make(values);
        const std::string serialized = original->SerializeTLocalizedStringToString();
        // A fresh string per row, so nothing left from an earlier one can hide a lost entry.
        TLocalizedString back;
        back.DeSerializeTLocalizedStringFromString(serialized);
        EXPECT_EQ(back.values, values) << serialized;
    }
}

TEST_F(TLocalizedStringTest, SerializedFormIsStable) {
    // Stored texts depend on these exact bytes.
    EXPECT_EQ(Make({{"de", "Hallo"}, {"en", "Hello"}})->SerializeTLocalizedStringToString(),
              "de::Hallo::en::Hello");
    // The colon and the backslash each gain one backslash, so a:b\c is stored as a\:b\\c.
    EXPECT_EQ(Make({{"en", "a:b\\c"}})->SerializeTLocalizedStringToString(), "en::a\\:b\\\\c");
    // A colon at the very end is escaped too, even with no further pair behind it.
    EXPECT_EQ(Make({{"en", "x:"}})->SerializeTLocalizedStringToString(), "en::x\\:");
    EXPECT_EQ(TLocalizedString().SerializeTLocalizedStringToString(), "");
}

TEST_F(TLocalizedStringTest, DeserializingOddInputNeverBreaks) {
    // Reading goes from left to right: in de:::y the first two colons separate and the third
    // belongs to the text. A backslash is dropped only before a colon or another backslash. The
    // lone separator yields one pair of empty code and empty text, whereas an empty input yields
    // none.
    const struct {
        const char* text;
        Values values;
    } cases[] = {
        {"de::Hallo::en", {{"de", "Hallo"}}}, // a code without its text
        {"de", {}},
        {"", {}},
        {"::", {{"en", ""}}},             // empty code: the fallback code
        {"de::a\\qb", {{"de", "a\\qb"}}}, // unknown escape kept
        {"de::end\\", {{"de", "end\\"}}}, // lone trailing backslash kept
        {"de::x:y", {{"de", "x:y"}}},     // a single colon is no separator
        {"de:::y", {{"de", ":y"}}},
        {"de::1::de::2", {{"de", "2"}}}, // a later pair replaces
    };
    for (const auto& c : cases) {
        TLocalizedString s;
        s.DeSerializeTLocalizedStringFromString(c.text);
        EXPECT_EQ(s.values, c.values) << c.text;
    }
}

TEST_F(TLocalizedStringTest, ReplaceAndAppend) {
    auto s = Make({{"de", "%name% kommt"}, {"en", "%name% comes"}});
    // Taken before the replacement, so a map shared between the two would show up in the check on
    // copy.
    auto copy = s->Copy();
    s->Replace("%name%", "Ann");
    EXPECT_EQ(s->values, (Values{{"de", "Ann kommt"}, {"en", "Ann comes"}}));
    EXPECT_EQ(copy->values, (Values{{"de", "%name% kommt"}, {"en", "%name% comes"}})); // copies are apart
    // An empty search text matches nothing and leaves every language as it was.
    s->Replace("", "x");
    EXPECT_EQ(s->Get("en"), "Ann comes");

    // Each language gets the replacement's text for the same code, with fallback.
    TLocalizedString::SetFallbackLanguage("en");
    // There is no fr text here, so the French line below receives the en one, the witch.
    auto who = Make({{"de", "die Hexe"}, {"en", "the witch"}});
    auto line = Make({{"de", "Da ist WHO"}, {"en", "There is WHO"}, {"fr", "Voici WHO"}});
    line->ReplaceLocalized("WHO", who);
    EXPECT_EQ(line->values,
              (Values{{"de", "Da ist die Hexe"}, {"en", "There is the witch"}, {"fr", "Voici the witch"}}));
    // A null replacement changes nothing; it does not erase the matched Da.
    line->ReplaceLocalized("Da", std::shared_ptr<TLocalizedString>());
    EXPECT_EQ(line->Get("de"), "Da ist die Hexe");
    // The replacement may be the string itself.
    auto self = Make({{"en", "ab"}});
    // The b in ab becomes the old text ab, giving aab. Reading the replacement must not pick up a
    // half-changed value.
    self->ReplaceLocalized("b", self);
    EXPECT_EQ(self->Get("en"), "aab");

    auto more = Make({{"en", "new"}, {"it", "nuovo"}});
    auto base = Make({{"en", "old"}, {"de", "alt"}});
    // For a code in both, the appended text wins: en turns from old to new, de stays and it is
    // added. A null argument is ignored.
    base->Append(more).Append(std::shared_ptr<TLocalizedString>());
    EXPECT_EQ(base->values, (Values{{"de", "alt"}, {"en", "new"}, {"it", "nuovo"}}));
}

} // namespace
