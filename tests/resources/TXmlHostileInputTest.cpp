// Manifests and stored data come from files anyone can edit. These cases are
// built to make a careless reader expand, or work quadratically; each must
// load in bounded memory and give a plain result.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "ManifestTestSupport.h"
#include "resources/TXmlHelper.h"

namespace {

// The largest resident size so far, in kilobytes on Linux. It never falls, so a difference between
// two calls shows how far the peak has risen, not what is in use now.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// 50 000 references to one 20 KB entity: a reader that expands them builds
// about a gigabyte of text for each element or attribute holding them.
std::string EntityBomb(bool inAttribute) {
    // Letters stand on both sides of the references, so a reader that drops them must arrive at
    // exactly "ab".
    std::string refs;
    for (int i = 0; i < 50000; ++i)
        refs += "&e;";
    std::string doc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE m [<!ENTITY e \"" + std::string(20000, 'x') + "\">]>\n<m>\n";
    doc += "<data name=\"bomb\"><plain>kept</plain>";
    if (inAttribute)
        doc += "<entry name=\"big\" value=\"a" + refs + "b\"/>";
    else
        doc += "<big>a" + refs + "b</big>";
    doc += "</data>\n</m>\n";
    return doc;
}

// The name attribute counts as well, so an element gets count + 1 attributes. The child k gives a
// value to look for after loading.
std::string ManyAttributes(int count) {
    std::string doc = "<m><data name=\"wide\"";
    for (int i = 0; i < count; ++i)
        doc += " a" + std::to_string(i) + "=\"1\"";
    doc += "><k>v</k></data></m>";
    return doc;
}

} // namespace

TEST_F(ManifestTest, EntityReferencesAreReadLiterallyNotExpanded) {
    for (bool inAttribute : {false, true}) {
        SCOPED_TRACE(inAttribute ? "attribute value" : "element text");
        // Both passes register a block called "bomb", so the registry is set up again before each
        // one.
        GetRegistry().Init();
        const std::string doc = EntityBomb(inAttribute);
        // 50 000 references of three bytes and the 20 000 byte entity come to about 170 000 bytes,
        // below the 204 800 allowed here. This keeps the file small, so a high peak can come only
        // from reading it.
        ASSERT_LT(doc.size(), 200u * 1024);
        WriteText("bomb.xml", doc);
        // Taken after the document has been built, so the test's own strings do not count as
        // growth.
        const long before = PeakKilobytes();
        TRegistryLoader loader;
        loader.SetBaseURI("./");
        testing::internal::CaptureStdout();
        const int loaded = loader.LoadFromXML("bomb.xml", 1);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded, 1);
        auto block = GetDataFromRegistry("bomb");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetString("plain"), "kept");
        // The text around the references is kept; the references add nothing.
        EXPECT_EQ(block->GetString("big"), "ab");
        // A single expansion would cost 1 GB; the document itself is 170 KB.
        EXPECT_LT(PeakKilobytes() - before, 256L * 1024);
    }
}

TEST(TXmlHelperLiteral, TextsKeepCharacterReferencesAndCdataButNoEntities) {
    auto h =
        TXmlHelper::CreateFromString("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"EXPANDED\">]>"
                                     "<r a=\"x&amp;&#65;&e;y\"><t>1&lt;2&e;<![CDATA[<c>]]><i>in</i></t></r>");
    ASSERT_NE(h->GetRootNode(), nullptr);
    xmlNodePtr r = h->GetRootNode();
    // "&amp;" gives "&" and "&#65;" gives "A", while "&e;" disappears, which leaves x&Ay.
    EXPECT_EQ(TXmlHelper::GetAttribute(r, "a"), "x&Ay");
    // The CDATA text is taken as it stands, and the text of the nested element is included.
    EXPECT_EQ(TXmlHelper::FindValue(r, "t", ""), "1<2<c>in");
    EXPECT_EQ(TXmlHelper::GetNodeContent(r), "1<2<c>in");
}

TEST_F(ManifestTest, ElementsWithTooManyAttributesAreRefused) {
    // Within the document size cap, yet quadratic for the parser if let through.
    WriteText("wide.xml", ManyAttributes(100000));
    // With the name attribute this makes exactly MAX_ATTRIBUTES, the largest number still
    // accepted.
    WriteText("fine.xml", ManyAttributes(TXmlHelper::MAX_ATTRIBUTES - 1));
    TRegistryLoader loader;
    loader.SetBaseURI("./");
    testing::internal::CaptureStdout();
    EXPECT_EQ(loader.LoadFromXML("wide.xml", 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("more than " + std::to_string(TXmlHelper::MAX_ATTRIBUTES) + " attributes"),
              std::string::npos)
        << out;
    // This must come before fine.xml is loaded, because that file registers a block of the same
    // name.
    EXPECT_EQ(GetDataFromRegistry("wide"), nullptr);

    ASSERT_EQ(loader.LoadFromXML("fine.xml", 1), 1);
    ASSERT_NE(GetDataFromRegistry("wide"), nullptr);
    EXPECT_EQ(GetDataFromRegistry("wide")->GetString("k"), "v");
}

TEST(TXmlHelperLiteral, AttributeCountIgnoresMarkupThatHoldsNoAttributes) {
    const int limit = TXmlHelper::MAX_ATTRIBUTES;
    // Twice the limit, so a check that counted every equals sign would refuse the harmless cases
    // below.
    std::string manyEquals(static_cast<size_t>(limit) * 2, '=');
    struct Case {
        std::string name;
        std::string doc;
        bool accepted;
    } cases[] = {
        {"equals in text", "<r>" + manyEquals + "</r>", true},
        {"equals in a comment", "<r><!-- " + manyEquals + " --></r>", true},
        {"equals in CDATA", "<r><![CDATA[" + manyEquals + "]]></r>", true},
        {"equals inside a value", "<r a=\"" + manyEquals + "\" b='" + manyEquals + "'/>", true},
        {"equals in a processing instruction", "<?pi " + manyEquals + "?><r/>", true},
        {"attributes over many elements",
         [&] {
             // The limit holds for each element, not for the document: 4 * limit elements with two
             // attributes each are accepted.
             std::string d = "<r>";
             for (int i = 0; i < limit * 4; ++i)
                 d += "<e a=\"1\" b=\"2\"/>";
             return d + "</r>";
         }(),
         true},
        {"one too many",
         [&] {
             std::string d = "<r";
             // Running up to and including the limit gives limit + 1 attributes.
             for (int i = 0; i <= limit; ++i)
                 d += " a" + std::to_string(i) + "='1'";
             return d + "/>";
         }(),
         false},
        {"a stray quote in the internal subset's comment hides nothing",
         [&] {
             // The comment holds a single quote and the entity's value holds "]>". Taking the
             // quote as the start of a string, or that "]>" as the end of the subset, would lose
             // track of where the r element starts and miss its attributes.
             std::string d = "<!DOCTYPE r [<!-- ' --><!ENTITY q \"]>\">]><r";
             for (int i = 0; i <= limit; ++i)
                 d += " a" + std::to_string(i) + "='1'";
             return d + "/>";
         }(),
         false},
        {"unquoted flood in a broken tag", "<r " + manyEquals + "/>", false},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        auto h = TXmlHelper::CreateFromString(c.doc);
        testing::internal::GetCapturedStdout();
        // The limit check is asked directly as well, since a null document alone could also come
        // from a syntax error.
        EXPECT_EQ(TXmlHelper::WithinParseLimits(c.doc), c.accepted ? 1 : 0) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(h->xmlDoc, nullptr) << c.name;
        }
    }
}
