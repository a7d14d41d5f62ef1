/*
 * Tests lookups across languages: choosing the current and the fallback language, filling
 * placeholders, drawing random variants and collecting a text in several languages at once. A
 * language has to be added and then chosen before plain lookups use it, and both the languages and
 * the choice are static state that LocalizationTest clears around each test. Some tests load the
 * shipped files, others build tiny languages in memory and register them directly. Random results
 * are gathered over many draws and compared as sets.
 */
#include "localization/LocalizationShortcuts.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizedString.h"

#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using l10ntest::Fixture;
using l10ntest::LocalizationTest;

// Takes the code first, the reverse of CreateFromBytes. The language is not registered yet, so a
// test can still change its map before AddLanguage.
std::shared_ptr<TLocalizationLanguage> Lang(const std::string& code, const std::string& text) {
    return TLocalizationLanguage::CreateFromBytes(text, code);
}

// Comparing the set of results proves two things: nothing unexpected was drawn, and each expected
// text can be reached. The second needs enough draws; if three variants are equally likely, the
// chance of 300 draws missing a given one is (2/3)^300. Reset seeds the generator with a fixed
// number, so a run can be repeated.
template <typename Draw> std::set<std::string> DrawMany(Draw draw, int times = 300) {
    std::set<std::string> seen;
    for (int i = 0; i < times; ++i) {
        seen.insert(draw());
    }
    return seen;
}

using TLocalizationLookup = LocalizationTest;

TEST_F(TLocalizationLookup, FallsBackToTheOtherLanguage) {
    LoadGameLanguages();
    const struct {
        // The fallback is asked for the full key before anything else is tried. "en" has a plain
        // "start" but no "menu::start", and the answer is the German "Los geht's", not the English
        // plain text.
        const char* current;  // "" leaves unset
        const char* fallback; // "" leaves unset
        const char* key;
        const char* group;
        const char* text;
    } cases[] = {
        {"en", "de", "title", "", "Sweets"},
        {"en", "de", "only_de", "", "Nur auf Deutsch"}, // current lacks it
        {"en", "de", "start", "menu", "Los geht's"},    // ... also inside a group
        {"en", "de", "QUIT", "Menu", "Quit"},
        {"en", "de", "neither", "", "neither"}, // the key comes back
        {"en", "de", "neither", "menu", "menu::neither"},
        {"de", "en", "farewell", "", "Good night"},
        {"de", "de", "farewell", "", "farewell"}, // fallback equals current
        {"de", "", "farewell", "", "farewell"},   // no fallback
        {"", "en", "title", "", "Sweets"},        // only a fallback
        {"", "", "title", "", "title"},           // nothing chosen
    };
    for (const auto& c : cases) {
        // Without this, a row with an empty code would keep the language chosen by the row before.
        // Reset also drops the languages, so they are loaded again before any is chosen.
        Reset();
        LoadGameLanguages();
        if (*c.current) {
            ASSERT_EQ(TLocalization::SetCurrentLanguage(c.current), 1);
        }
        if (*c.fallback) {
            ASSERT_EQ(TLocalization::SetFallbackLanguage(c.fallback), 1);
        }
        EXPECT_EQ(TLocalization::GetString(c.key, c.group), c.text)
            << c.current << "/" << c.fallback << " " << c.group << "::" << c.key;
    }
}

TEST_F(TLocalizationLookup, UnknownLanguageCodeChangesNothing) {
    LoadGameLanguages();
    ASSERT_EQ(TLocalization::SetCurrentLanguage("en"), 1);
    ASSERT_EQ(TLocalization::SetFallbackLanguage("de"), 1);
    // A rejected code returns 0 and keeps the earlier choice in both places, here and in
    // TLocalizedString.
    EXPECT_EQ(TLocalization::SetCurrentLanguage("fr"), 0);
    EXPECT_EQ(TLocalization::SetFallbackLanguage("EN"), 0); // codes are exact
    EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), "en");
    EXPECT_EQ(TLocalization::GetFallbackLanguageCode(), "de");
    // The localized-string codes follow the chosen languages.
    EXPECT_EQ(TLocalizedString::GetCurrentLanguage(), "en");
    EXPECT_EQ(TLocalizedString::GetFallbackLanguage(), "de");
}

TEST_F(TLocalizationLookup, CodesAreEmptyUntilChosenAndAfterDispose) {
    EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), "");
    EXPECT_EQ(TLocalization::GetFallbackLanguageCode(), "");
    LoadGameLanguages();
    TLocalization::SetCurrentLanguage("de");
    TLocalization::SetFallbackLanguage("en");
    // After this, lookups still answer: a text lookup returns its key, and the localized string is
    // an object without values instead of a null pointer.
    TLocalization::Dispose();
    EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), "");
    EXPECT_EQ(TLocalization::GetLanguage("de"), nullptr);
    EXPECT_EQ(TLocalization::GetString("title"), "title");
    EXPECT_EQ(TLocalization::GetRandomString("greeting"), "greeting");
    EXPECT_TRUE(TLocalization::GetLocalizedString("title")->values.empty());
    // Loading works again afterwards.
    ASSERT_EQ(TLocalization::LoadLanguageFile(Fixture("game_en.txt")), 1);
    // The choice went with the languages, so it has to be made again after loading.
    TLocalization::SetCurrentLanguage("en");
    EXPECT_EQ(TLocalization::GetString("title"), "Sweets");
}

// A language added under a code in use takes over that code, and the chosen current and fallback
// languages switch to the new object with no further call. "other" exists in the new "de" alone,
// so finding it shows that the fallback was switched as well.
TEST_F(TLocalizationLookup, ReloadedLanguageReplacesTheChosenOne) {
    TLocalization::AddLanguage(Lang("en", "title = Old"));
    TLocalization::AddLanguage(Lang("de", "title = Alt"));
    TLocalization::SetCurrentLanguage("en");
    TLocalization::SetFallbackLanguage("de");
    TLocalization::AddLanguage(Lang("en", "title = New"));
    TLocalization::AddLanguage(Lang("de", "other = Neu"));
    EXPECT_EQ(TLocalization::GetString("title"), "New");
    EXPECT_EQ(TLocalization::GetString("other"), "Neu");
    EXPECT_EQ(TLocalization::GetLanguageCodes(), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(TLocalization::AddLanguage(nullptr), 0);
}

TEST_F(TLocalizationLookup, LookedUpTextsTurnBackslashNIntoCarriageReturn) {
    // Reading already turns every backslash-n of a file into a line feed, so
    // only texts added by code and returned keys still hold one.
    auto en = Lang("en", "line = a\\nb\nodd = one\\\\\\ntwo");
    // Writing into the map goes past the escape handling of the parser, so the text keeps its
    // backslash and "n" until it is looked up.
    en->map["k"] = "one\\ntwo";
    TLocalization::AddLanguage(en);
    TLocalization::SetCurrentLanguage("en");
    EXPECT_EQ(TLocalization::GetString("k"), "one\rtwo");
    EXPECT_EQ(TLocalization::GetString("line"), "a\nb");
    // The file line has three backslashes and an "n". Reducing the first pair leaves two, the
    // second of which forms a line feed with the "n". The remaining backslash stands before a line
    // feed, not an "n", so the lookup leaves it alone.
    EXPECT_EQ(TLocalization::GetString("odd"), "one\\\ntwo");
    EXPECT_EQ(TLocalization::GetRandomString("k"), "one\rtwo");
    EXPECT_EQ(TLocalization::GetLocalizedString("k")->Get("en"), "one\rtwo");
    EXPECT_EQ(TLocalization::GetString("missing\\nkey"), "missing\rkey");
}

// Numbers are handled from %1 upwards, and text that was put in is not searched again. In "%12"
// with the parameters "%" and "x", the %1 becomes "%", and the "%2" this forms with the following
// digit is left as it is. Parameters are matched by position, so "gap" skips its second one.
TEST_F(TLocalizationLookup, FillsPlaceholdersInOrder) {
    TLocalization::AddLanguage(Lang("en", "score = Score: %1 of %2\n"
                                          "twice = %1-%1\n"
                                          "ten = [%10] [%1] [%11]\n"
                                          "none = no placeholders\n"
                                          "gap = %1 %3 %9\n"
                                          "joined = %12\n"));
    TLocalization::SetCurrentLanguage("en");
    // Long enough to hold an argument for %10 and %11, which shows that "[%10]" becomes "[a0]"
    // because %1 goes first and not because the tenth parameter is absent.
    const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    const struct {
        const char* key;
        std::vector<std::string> params;
        const char* text;
    } cases[] = {
        {"score", {"250", "1000"}, "Score: 250 of 1000"},
        {"score", {"250"}, "Score: 250 of %2"}, // no argument: stays as written
        {"score", {}, "Score: %1 of %2"},
        {"twice", {"x"}, "x-x"},
        {"ten", twelve, "[a0] [a] [a1]"}, // %1 is replaced before %10 gets its turn
        {"none", {"a"}, "no placeholders"},
        {"gap", {"1", "2", "3"}, "1 3 %9"},
        {"score", {"%2", "1000"}, "Score: %2 of 1000"}, // a parameter is never searched
        {"joined", {"%", "x"}, "%2"},                   // "%" put in plus the text's "2" is no placeholder
        {"ten", {"%1", "b"}, "[%10] [%1] [%11]"},
        {"missing %1", {"key"}, "missing key"}, // the returned key gets them too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalization::GetStringWithParams(c.key, "", c.params), c.text) << c.key;
    }
}

TEST_F(TLocalizationLookup, RandomVariantIsOneOfTheNumberedTexts) {
    LoadGameLanguages();
    TLocalization::SetCurrentLanguage("de");
    const std::set<std::string> greetings = {"Hallo!", "Guten Abend!",
                                             "S\xC3\xBC\xC3\x9F"
                                             "es oder Saures!"};
    EXPECT_EQ(DrawMany([] { return TLocalization::GetRandomString("greeting"); }), greetings);
    // The capital letter shows that the case of the key does not matter for variants either.
    EXPECT_EQ(DrawMany([] { return GetRandomLocale("Greeting"); }), greetings);
    // A key without variants gives its own text; an unknown key itself.
    EXPECT_EQ(TLocalization::GetRandomString("title"), "S\xC3\xBC\xC3\x9Figkeiten");
    EXPECT_EQ(TLocalization::GetRandomString("unknown"), "unknown");
}

// Once v1 exists, the plain text of "v" is no longer drawn, and v4 is out of reach because v3 is
// absent. For "self" the search ends at the first variant, so "later" is not found and the key
// itself comes back.
TEST_F(TLocalizationLookup, RandomVariantsStopAtTheFirstGap) {
    TLocalization::AddLanguage(Lang("en", "v = plain\nv1 = one\nv2 = two\nv4 = four\n"
                                          "self1 = self1\nself2 = later\n"));
    TLocalization::SetCurrentLanguage("en");
    EXPECT_EQ(DrawMany([] { return TLocalization::GetRandomString("v"); }),
              (std::set<std::string>{"one", "two"}));
    // A variant whose text is its own name counts as missing.
    EXPECT_EQ(TLocalization::GetRandomString("self"), "self");
}

// "Hello" must not turn up, although the fallback has a hi1 of its own: variants found in the
// current language are not mixed with those of the fallback. "bye", which "de" lacks, still comes
// from the fallback.
TEST_F(TLocalizationLookup, RandomVariantsOnlyInCurrentLanguageAreUsed) {
    TLocalization::AddLanguage(Lang("de", "hi1 = Hallo\nhi2 = Servus\n"));
    TLocalization::AddLanguage(Lang("en", "hi1 = Hello\nbye = Bye\n"));
    TLocalization::SetCurrentLanguage("de");
    TLocalization::SetFallbackLanguage("en");
    EXPECT_EQ(DrawMany([] { return TLocalization::GetRandomString("hi"); }),
              (std::set<std::string>{"Hallo", "Servus"}));
    EXPECT_EQ(TLocalization::GetRandomString("bye"), "Bye");
    EXPECT_EQ(DrawMany([] { return TLocalization::GetRandomString2({"hi"}); }),
              (std::set<std::string>{"Hallo", "Servus"}));
}

// The draw runs over one pool made of the texts and variants of all given keys. Unlike
// GetRandomString, the plain text stays in the pool beside its variants, so "c" can give "C" or
// "C1". Unknown keys add nothing; if the pool stays empty, the first key is returned, or an empty
// string when there are no keys.
TEST_F(TLocalizationLookup, RandomAmongSeveralKeys) {
    auto en = Lang("en", "a = A\nb1 = B1\nb2 = B2\nc = C\nc1 = C1\n");
    en->map["nl"] = "x\\ny";
    TLocalization::AddLanguage(en);
    TLocalization::SetCurrentLanguage("en");
    const struct {
        std::vector<std::string> keys;
        std::set<std::string> results;
    } cases[] = {
        {{"a"}, {"A"}},       {{"a", "b"}, {"A", "B1", "B2"}},
        {{"c"}, {"C", "C1"}},                         // the key itself and its variants
        {{"zz", "a"}, {"A"}}, {{"zz", "yy"}, {"zz"}}, // none: the first key
        {{}, {""}},           {{"nl"}, {"x\ry"}},
    };
    for (const auto& c : cases) {
        // The message checks for an empty list first, because front() on an empty vector is
        // undefined.
        EXPECT_EQ(DrawMany([&] { return TLocalization::GetRandomString2(c.keys); }), c.results)
            << (c.keys.empty() ? "(none)" : c.keys.front());
    }
    TLocalization::Dispose();
    EXPECT_EQ(TLocalization::GetRandomString2({"a", "b"}), "a");
    EXPECT_EQ(GetRandomLocale2({}), "");
}

// The object collects a text from each loaded language, whichever one is chosen.
TEST_F(TLocalizationLookup, LocalizedStringHoldsEveryLanguage) {
    LoadGameLanguages();
    TLocalization::SetCurrentLanguage("de");
    const auto title = TLocalization::GetLocalizedString("title");
    EXPECT_EQ(title->values,
              (std::map<std::string, std::string>{{"de", "S\xC3\xBC\xC3\x9Figkeiten"}, {"en", "Sweets"}}));
    // Each language answers on its own, a missing key with the key.
    const auto quit = GetLocalizedLocale("only_de");
    EXPECT_EQ(quit->Get("de"), "Nur auf Deutsch");
    // There is no fallback inside a localized string: "en" answers with the key although "de" has
    // a text.
    EXPECT_EQ(quit->Get("en"), "only_de");
    EXPECT_EQ(TLocalization::GetLocalizedString("start", "menu")->Get("en"), "menu::start");

    // The random form leaves out the languages that do not know the key.
    const auto greeting = GetRandomLocalizedLocale("greeting");
    // "en" has no numbered greetings, so it gets no value at all, where the plain form above would
    // have stored the key.
    EXPECT_EQ(greeting->GetLanguageKeys(), std::vector<std::string>{"de"});
    EXPECT_TRUE(TLocalization::GetRandomLocalizedString("unknown")->values.empty());
}

// "only_de" is absent from the current language, so the first comparison also covers the way
// through the fallback.
TEST_F(TLocalizationLookup, ShortcutsMatchTheFullCalls) {
    LoadGameLanguages();
    TLocalization::SetCurrentLanguage("en");
    TLocalization::SetFallbackLanguage("de");
    EXPECT_EQ(GetLocale("only_de"), TLocalization::GetString("only_de", ""));
    EXPECT_EQ(GetLocale("title"), "Sweets");
}

} // namespace
