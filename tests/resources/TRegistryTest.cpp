/*
 * Checks how the registry resolves a name: first the entry itself, whatever its case, then the
 * fallback passed with the call, then the default of the requested type, and at last a null value.
 * The first test uses a registry of its own; the second uses the shared one behind GetRegistry()
 * and empties it before and after, so that its entries do not reach other tests.
 */
#include <gtest/gtest.h>

#include "resources/TRegistry.h"

TEST(TRegistry, LookupsWithFallbacks) {
    TRegistry reg;
    reg.Set("MixedCase", TRegistryValue::OfString("entry"));
    reg.Set("other", TRegistryValue::OfString("other entry"));
    reg.SetDefault("String", TRegistryValue::OfString("type default"));
    struct Case {
        const char* label;
        std::string name;
        TRegistryValue def;
        std::string type;
        std::string expected;
        bool null;
    } cases[] = {
        {"any case", "MIXEDCASE", {}, "", "entry", false},
        {"default names another entry", "missing", TRegistryValue::OfString("OTHER"), "string", "other entry",
         false},
        {"named entry missing: type default", "missing", TRegistryValue::OfString("nope"), "string",
         "type default", false},
        {"type default", "missing", {}, "STRING", "type default", false},
        {"nothing", "missing", {}, "", "", true},
        {"unknown type", "missing", {}, "sprite", "", true},
        {"empty string is returned as it is", "missing", TRegistryValue::OfString(""), "string", "", false},
    };
    for (const auto& c : cases) {
        TRegistryValue v = reg.Get(c.name, c.def, c.type);
        EXPECT_EQ(v.IsNull(), c.null) << c.label;
        EXPECT_EQ(v.AsString(), c.expected) << c.label;
    }
    // An object that is not a string is itself the fallback.
    auto block = TRegistryValue::Of(std::make_shared<TRegistryDataBlock>());
    EXPECT_TRUE(reg.Get("missing", block, "string").SameObject(block));
    // Type defaults are not counted: two Set calls and one SetDefault give 2.
    EXPECT_EQ(reg.ToString(), "TRegistry: 2 data elements.");
    // Differs from the first entry only in case, so it replaces that entry and the count stays 2.
    reg.Set("mixedcase", TRegistryValue::OfString("replaced"));
    EXPECT_EQ(reg.Get("MixedCase").AsString(), "replaced");
    EXPECT_EQ(reg.ToString(), "TRegistry: 2 data elements.");
    // Init drops the entries but keeps the type defaults, which is why "string" still has one
    // below.
    reg.Init();
    EXPECT_EQ(reg.ToString(), "TRegistry: 0 data elements.");
    EXPECT_FALSE(reg.GetDefault("string").IsNull());
}

TEST(TRegistry, TypedLookupsRefuseOtherKinds) {
    GetRegistry().Init();
    GetRegistry().Set("block", std::make_shared<TRegistryDataBlock>());
    GetRegistry().Set("text", TRegistryValue::OfString("hello"));
    EXPECT_NE(GetDataFromRegistry("block"), nullptr);
    // An entry of the wrong kind gives the same result as a missing one, null here and an empty
    // string below.
    EXPECT_EQ(GetDataFromRegistry("text"), nullptr);
    EXPECT_EQ(GetStringFromRegistry("block"), "");
    EXPECT_EQ(GetStringFromRegistry("TEXT"), "hello");
    EXPECT_EQ(GetStringFromRegistry("missing"), "");
    GetRegistry().Init();
}
