/*
 * Tests how picture entries in a manifest become pixmaps in the registry, from flag words and node
 * settings up to complete loads with good, damaged, oversized and refused files. The fixture first
 * writes small PNG files under relative names, which the manifest test then refers to. The
 * configuration tests stop before any picture is decoded, whereas the manifest test runs the whole
 * path and looks at pixels, log lines and the failed count. Pictures that can't be loaded are
 * expected to resolve to the shared default pixmap, whose pixels are checked last.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ManifestTestSupport.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TRegistryImageLoader.h"

namespace {

// Gives null when the root has no child elements. The node lives inside the document, so callers
// keep h while they use it.
xmlNodePtr FirstChild(const std::shared_ptr<TXmlHelper>& h) {
    auto kids = TXmlHelper::GetNodeChildElements(h->GetRootNode());
    return kids.empty() ? nullptr : kids[0];
}

class ImageLoaderTest : public ManifestTest {
protected:
    void SetUp() override {
        ManifestTest::SetUp();
        auto grey = TPixmap::Create(2, 2, TPixmap::PF_RGBA8888);
        // Each colour channel is 0x64, or 100, so multiplying by a pure red tint gives 0xFF640000
        // later on.
        grey->ClearPixels(0xFF646464u);
        ASSERT_TRUE(max2d::SavePixmapPNG(*grey, "grey.png", 5));
        // One pixel wider than the largest texture, the smallest width that breaks the limit.
        auto wide = TPixmap::Create(TPixelUtils::MaxTextureSize() + 1, 1, TPixmap::PF_RGBA8888);
        ASSERT_TRUE(max2d::SavePixmapPNG(*wide, "wide.png", 9));
        // Starts with the real PNG signature, so it gets past a check of the first bytes and fails
        // in decoding. The temporary stream closes at the end of the statement, which puts the
        // bytes on disk before a test reads them.
        std::ofstream("broken.png") << "\x89PNG\r\n\x1a\n truncated";
    }
};

} // namespace

TEST_F(ImageLoaderTest, ImageFlagWords) {
    // The words are bits that add up: masked 1, filtered 2, dynamic 8, so all three give 11. Case
    // and surrounding spaces don't matter, and an unknown word adds nothing.
    struct Case {
        std::string flags;
        int expected;
    } cases[] = {{"maskedimage, filteredimage", 3},
                 {"DYNAMICIMAGE", 8},
                 {"", 0},
                 {"bogus,FilteredImage", 2},
                 {" , ", 0},
                 {"MASKEDIMAGE,DYNAMICIMAGE,FILTEREDIMAGE", 11}};
    for (const auto& c : cases) {
        auto h = TXmlHelper::CreateFromString("<r><p flags=\"" + c.flags + "\"/></r>");
        EXPECT_EQ(TRegistryImageLoader::GetImageFlags(FirstChild(h)), c.expected) << c.flags;
    }
}

TEST_F(ImageLoaderTest, NodeConfiguration) {
    TRegistryLoader walker;
    walker.SetBaseURI("base/");
    TRegistryImageLoader loader;
    // A tint needs r, g and b all present and not negative; a missing b or an r of -1 turns it
    // off. Script entries likewise need all three, and b="0" counts as present. Without a name
    // attribute the tag name is used, while the generic name "IMAGE" gives way to the resolved
    // url.
    struct Case {
        const char* xml;
        const char* name;
        bool tint;
        bool scripts;
    } cases[] = {
        {R"(<pixmap url="a.png" r="1" g="2"/>)", "pixmap", false, false},
        {R"(<p url="a.png" name="" r="1" g="2" b="3"/>)", "base/a.png", true, false},
        {R"(<p url="a.png" name="IMAGE"><scripts><s do="x" r="1" g="2"/></scripts></p>)", "base/a.png", false,
         false},
        {R"(<p url="a.png" name="Named"><scripts><s do="x" r="1" g="2" b="0"/></scripts></p>)", "Named",
         false, true},
        {R"(<p url="a.png" r="-1" g="2" b="3"/>)", "p", false, false},
    };
    for (const auto& c : cases) {
        auto h = TXmlHelper::CreateFromString(std::string("<r>") + c.xml + "</r>");
        auto config = loader.GetConfigFromXML(walker, FirstChild(h));
        ASSERT_NE(config, nullptr) << c.xml;
        // The walker's base is already joined to the url here, which is why url-derived names
        // carry "base/" too.
        EXPECT_EQ(config->GetString("url"), "base/a.png");
        EXPECT_EQ(loader.GetNameFromConfig(*config), c.name) << c.xml;
        TPixelUtils::Tint tint;
        EXPECT_EQ(TRegistryImageLoader::GetTint(*config, tint), c.tint) << c.xml;
        EXPECT_EQ(config->Has("scriptsData") == 1, c.scripts) << c.xml;
    }
    auto missing = TXmlHelper::CreateFromString("<r><thing/></r>");
    EXPECT_EQ(loader.GetConfigFromXML(walker, FirstChild(missing)), nullptr);
    EXPECT_NE(ResLog::TakeRecentLog().find("Node \"<thing>\" contained no or empty url field. Skipped."),
              std::string::npos);
}

TEST_F(ImageLoaderTest, PixmapsFromManifest) {
    std::ofstream("pixmaps.xml") << R"(<r>
        <pixmap name="plain" url="grey.png"/>
        <Sprite type="pixmap" name="red" url="grey.png" r="255" g="0" b="0"/>
        <pixmap name="broken" url="broken.png"/>
        <pixmap name="wide" url="wide.png"/>
        <pixmap name="escape" url="../grey.png"/>
    </r>)";
    TRegistryLoader walker;
    // The walk reports 1 even though several entries in it fail; those failures show up in the log
    // and the counts below.
    ASSERT_EQ(walker.LoadFromXML("pixmaps.xml", 1), 1);
    auto plain = GetPixmapFromRegistry("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ReadPixel(0, 0), 0xFF646464u);
    // Found despite the different case. Its node is a Sprite tag, so the type attribute chose the
    // loader.
    auto red = GetPixmapFromRegistry("RED");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->ReadPixel(1, 1), 0xFF640000u);
    const std::string log = ResLog::TakeRecentLog();
    EXPECT_NE(log.find("File \"broken.png\" is missing or corrupt."), std::string::npos);
    // Refused by the decoder's limits or by the texture limit, with a line either way.
    EXPECT_NE(log.find("File \"wide.png\" is"), std::string::npos);
    // Comparing pointers proves that the lookup returned the shared default object itself and not
    // a similar picture.
    EXPECT_EQ(GetPixmapFromRegistry("wide"), GetRegistry().GetDefault("pixmap").As<TPixmap>());
    EXPECT_NE(log.find("Url \"../grey.png\" refused"), std::string::npos);
    // Failed pictures fall back to the placeholder and are left for a retry.
    EXPECT_EQ(GetPixmapFromRegistry("broken"), GetRegistry().GetDefault("pixmap").As<TPixmap>());
    // Three entries yield no picture but two are counted: the refused url leaves nothing to retry.
    EXPECT_EQ(TRegistryUnloadedResourceCollection::GetInstance().GetFailedCount(), 2);
}

TEST_F(ImageLoaderTest, PlaceholderIsAValidNinePatchPicture) {
    auto p = TRegistryImageLoader::CreatePlaceholderPixmap();
    ASSERT_NE(p, nullptr);
    // The outer one-pixel ring holds the black nine-patch marks, with clear corners. Several
    // samples sit on either side of an edge, so a shift by one pixel is noticed: x = 18 is marked
    // and 19 is clear, and (10,10) is red while (11,11) is white.
    struct Case {
        int x, y;
        uint32_t argb;
    } cases[] = {{0, 0, 0},
                 {12, 0, 0xFF000000u},
                 {18, 31, 0xFF000000u},
                 {19, 0, 0},
                 {0, 15, 0xFF000000u},
                 {1, 1, 0xFFFF0000u},
                 {30, 30, 0xFFFF0000u},
                 {15, 15, 0xFFFFFFFFu},
                 {15, 1, 0xFFFFFFFFu},
                 {11, 11, 0xFFFFFFFFu},
                 {10, 10, 0xFFFF0000u},
                 {31, 31, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(p->ReadPixel(c.x, c.y), c.argb) << c.x << "," << c.y;
    // Both kinds need a default, since a failed lookup of either has to return something drawable.
    EXPECT_NE(GetRegistry().GetDefault("pixmap").As<TPixmap>(), nullptr);
    EXPECT_NE(GetRegistry().GetDefault("image").As<TImage>(), nullptr);
}
