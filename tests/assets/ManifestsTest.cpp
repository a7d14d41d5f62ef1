// The two resource manifests: well-formed, defining every sprite the game
// looks up by name, pointing at pictures that exist, and marking as
// nine-patch exactly the sprites that are drawn stretched.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "TPngImage.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// libxml2 stores text as unsigned xmlChar, hence the cast. The result is a copy, so it outlives
// the document.
std::string Name(const xmlNode* n) {
    return reinterpret_cast<const char*>(n->name);
}

// A value given as an attribute, as a child element's text, or as an
// attribute of a child named "data"; names compare without case.
std::string FindValue(const xmlNode* node, const std::string& name, const std::string& fallback) {
    // Pass `name` in lower case, since only the document's side is lowered here. Attributes are
    // tried first and win over child elements; the first match ends the search, so an attribute
    // that is present but empty gives "" and not the fallback.
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (Lower(reinterpret_cast<const char*>(a->name)) != name)
            continue;
        // The returned string is a copy the caller must free, and it can be null for an empty
        // attribute, so null is read as "".
        xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
        std::string s = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        return s;
    }
    for (const xmlNode* c = node->children; c; c = c->next) {
        // White space between elements shows up as text nodes among the children; only elements
        // can carry a value.
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (Lower(Name(c)) == name) {
            xmlChar* v = xmlNodeGetContent(c);
            std::string s = v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
            return s;
        }
        // xmlGetProp compares exactly, so an attribute of a "data" child is found only when it is
        // spelled in lower case. A "data" child without it does not end the search; a later
        // sibling may still match.
        if (Lower(Name(c)) == "data")
            if (xmlChar* v = xmlGetProp(c, reinterpret_cast<const xmlChar*>(name.c_str()))) {
                std::string s = reinterpret_cast<const char*>(v);
                xmlFree(v);
                return s;
            }
    }
    return fallback;
}

// One manifest entry. The type is lower-cased when collected, while name and url keep their
// spelling; the url is relative to the project folder.
struct TResource {
    std::string type, name, url;
    bool ninePatch = false;
};

// Appends the resources below `parent` to `out` in document order. The parent itself is not looked
// at, so the root element may have any name. A node's type falls back to its element name: <sprite
// name="x"/> counts as type "sprite", and a type value overrides that.
void Collect(const xmlNode* parent, std::vector<TResource>& out) {
    for (const xmlNode* n = parent->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        const std::string type = Lower(FindValue(n, "type", Name(n)));
        // Groups may nest to any depth; their contents land in the same flat list and the group
        // leaves no entry of its own.
        if (type == "resources") {
            Collect(n, out);
            continue;
        }
        // The font list is recognised by its name, which is the element's own name when none is
        // given. Its fonts are taken from the direct children only, and one without a name is kept
        // with "" so that the font test can report it.
        if (Lower(FindValue(n, "name", Name(n))) == "bitmapfonts") {
            for (const xmlNode* f = n->children; f; f = f->next)
                if (f->type == XML_ELEMENT_NODE && Lower(Name(f)) == "bitmapfont")
                    out.push_back({"bitmapfont", FindValue(f, "name", ""), FindValue(f, "url", ""), false});
            continue;
        }
        // Only "1" and "true", in any case, switch nine-patch on; a missing or different value
        // leaves it off.
        const std::string np = Lower(FindValue(n, "ninepatch", "0"));
        out.push_back(
            {type, FindValue(n, "name", Name(n)), FindValue(n, "url", ""), np == "1" || np == "true"});
    }
}

// Parses a manifest the way the game does (no network, no entity loading).
bool ReadManifest(const std::string& path, std::vector<TResource>& out, std::string& error) {
    // The flags keep libxml2 from printing, so a parse failure is reported only through `error`
    // and the result.
    xmlDoc* doc =
        xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        error = "not well-formed XML: " + path;
        return false;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (root)
        Collect(root, out);
    // The collected strings are copies, so the tree can go before the caller reads them.
    xmlFreeDoc(doc);
    return root != nullptr;
}

// Both manifests are read once for the whole suite and shared by the tests through the static
// maps, keyed by file and then by lower-case name. If a name occurs twice in one file, the later
// entry replaces the earlier.
class ManifestsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* file : {"config/gui.xml", "config/hud.xml"}) {
            std::vector<TResource> list;
            std::string error;
            // A failed parse does not stop the set-up; it is noted in `parsed` for BothParse, and
            // the other tests then find no entries for that file.
            parsed[file] = ReadManifest(ProjectPath(file), list, error);
            for (auto& r : list)
                byName[file][Lower(r.name)] = r;
        }
    }
    // The pointer refers into the static map, so it stays valid between tests as long as the entry
    // is not erased. An unknown file or name gives null.
    static const TResource* Find(const std::string& file, const std::string& name) {
        auto it = byName[file].find(Lower(name));
        return it == byName[file].end() ? nullptr : &it->second;
    }
    static inline std::map<std::string, bool> parsed;
    static inline std::map<std::string, std::map<std::string, TResource>> byName;
};

// Names the GUI and the game look up in the registry.
const std::vector<std::string> kGuiSprites = {"gfx_gui_button.default",        "gfx_gui_button.default.hover",
                                              "gfx_gui_button.default.active", "gfx_gui_tooltip.bg",
                                              "gfx_gui_tooltip.arrow.up",      "gfx_gui_tooltip.arrow.down",
                                              "gfx_gui_tooltip.arrow.left",    "gfx_gui_tooltip.arrow.right"};
const std::vector<std::string> kHudSprites = {
    "hud_top_right",    "bag.left",          "bag.center",
    "bag.right",        "bag_slot_bg",       "bag_slot_bg.overlay",
    "bag_slot_counter", "bag_slot_progress", "bag_slot_progress.overlay"};
// Must stay a subset of the two lists above to have any effect. No HUD sprite is in it, so marking
// one as nine-patch fails the test.
const std::vector<std::string> kStretched = {"gfx_gui_button.default", "gfx_gui_button.default.hover",
                                             "gfx_gui_button.default.active", "gfx_gui_tooltip.bg"};

// A failed load is recorded without ending the test, and the image is returned regardless, so size
// checks after it may fail as well.
TPngImage LoadSpritePicture(const TResource& r) {
    TPngImage img;
    std::string error;
    EXPECT_TRUE(img.Load(ProjectPath(r.url), error)) << error;
    return img;
}

} // namespace

TEST_F(ManifestsTest, BothParse) {
    EXPECT_TRUE(parsed["config/gui.xml"]);
    EXPECT_TRUE(parsed["config/hud.xml"]);
}

TEST_F(ManifestsTest, DefineEverySpriteTheCodeLooksUp) {
    // The first entry spells out std::pair so that the list's type can be deduced; the second is
    // converted to it.
    for (const auto& [file, names] :
         {std::pair{"config/gui.xml", kGuiSprites}, {"config/hud.xml", kHudSprites}}) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(file) + ": " + name);
            const TResource* r = Find(file, name);
            ASSERT_NE(r, nullptr) << "missing; the game would draw the placeholder";
            EXPECT_TRUE(r->type == "sprite" || r->type == "image") << r->type;
            // A sprite whose picture cannot be loaded ends the program.
            EXPECT_TRUE(FileExists(ProjectPath(r->url))) << r->url;
            EXPECT_NE(r->name, "defaultsprite");
        }
    }
}

TEST_F(ManifestsTest, FontNodesPointAtTheGameFont) {
    int fonts = 0;
    for (const auto& [file, resources] : byName)
        for (const auto& [key, r] : resources)
            if (r.type == "bitmapfont") {
                ++fonts;
                SCOPED_TRACE(file + ": " + r.name);
                EXPECT_FALSE(r.name.empty());
                EXPECT_TRUE(FileExists(ProjectPath(r.url))) << r.url;
            }
    // Without this, manifests holding no font at all would pass, as the loop would check nothing.
    EXPECT_GE(fonts, 1);
}

TEST_F(ManifestsTest, NinePatchOnlyWhereDrawnStretched) {
    for (const auto& [file, names] :
         {std::pair{"config/gui.xml", kGuiSprites}, {"config/hud.xml", kHudSprites}}) {
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            const TResource* r = Find(file, name);
            ASSERT_NE(r, nullptr);
            const bool stretched = std::find(kStretched.begin(), kStretched.end(), name) != kStretched.end();
            // Checked both ways: a stretched sprite without the flag fails, and so does a flagged
            // one that is not stretched.
            EXPECT_EQ(r->ninePatch, stretched);
            // Loaded before the skip below, so the pictures of unstretched sprites are proven
            // readable too.
            const TPngImage img = LoadSpritePicture(*r);
            if (!stretched)
                continue;
            const TNinePatchBorders border = ReadNinePatchMarker(img, 0);
            const TNinePatchBorders content = ReadNinePatchMarker(img, 1);
            // All zero would switch nine-patch drawing off; a stretch range
            // reaching the frame's end would leave no fixed border.
            EXPECT_FALSE(border.AllZero());
            EXPECT_GT(border.left, 0);
            EXPECT_GT(border.right, 0);
            EXPECT_GT(border.top, 0);
            EXPECT_GT(border.bottom, 0);
            EXPECT_FALSE(content.AllZero()) << "tooltip padding comes from the content markers";
            for (auto [x, y] : {std::pair{0, 0},
                                {img.Width() - 1, 0},
                                {0, img.Height() - 1},
                                {img.Width() - 1, img.Height() - 1}})
                EXPECT_EQ(img.Alpha(x, y), 0) << "corner " << x << "," << y << " would shift a border";
        }
    }
}

TEST_F(ManifestsTest, ButtonBordersFitTheStartScreenButtons) {
    for (const char* name :
         {"gfx_gui_button.default", "gfx_gui_button.default.hover", "gfx_gui_button.default.active"}) {
        SCOPED_TRACE(name);
        const TResource* r = Find("config/gui.xml", name);
        ASSERT_NE(r, nullptr);
        const TPngImage img = LoadSpritePicture(*r);
        const TNinePatchBorders b = ReadNinePatchMarker(img, 0);
        // A button without a height takes the sprite's (width minus the
        // frame); the start screen's buttons are 50 high and 190 or 400 wide.
        EXPECT_EQ(img.Height() - 2, 50);
        // The fixed borders must fit into the smallest button, 50 high and 190 wide; the 400 wide
        // ones then have room as well.
        EXPECT_LE(b.top + b.bottom, 50);
        EXPECT_LE(b.left + b.right, 190);
        const TNinePatchBorders c = ReadNinePatchMarker(img, 1);
        EXPECT_GT(c.left, 0) << "captions keep clear of the rim";
        EXPECT_GT(c.top, 0);
    }
}

// The centre piece covers one stack, and the two ends together give the constant 40: three stacks
// make 40 + 3 * 120 = 400 px.
TEST_F(ManifestsTest, HudPiecesAddUpToTheBagLayout) {
    struct TCase {
        const char* name;
        int w, h;
    };
    // The bag is 40 + 120 n wide with stacks every 120 px; the stack parts
    // are drawn at fixed offsets from the stack corner.
    const TCase cases[] = {{"hud_top_right", 320, 260},   {"bag.center", 120, 110},
                           {"bag_slot_bg", 84, 80},       {"bag_slot_bg.overlay", 84, 80},
                           {"bag_slot_progress", 18, 80}, {"bag_slot_progress.overlay", 18, 80},
                           {"bag_slot_counter", 26, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TResource* r = Find("config/hud.xml", c.name);
        ASSERT_NE(r, nullptr);
        const TPngImage img = LoadSpritePicture(*r);
        EXPECT_EQ(img.Width(), c.w);
        EXPECT_EQ(img.Height(), c.h);
    }
    const TResource* left = Find("config/hud.xml", "bag.left");
    const TResource* right = Find("config/hud.xml", "bag.right");
    ASSERT_TRUE(left && right);
    const TPngImage l = LoadSpritePicture(*left), r = LoadSpritePicture(*right);
    // Only the sum is fixed, so the ends may differ in width, say 15 and 25. Their height has to
    // match the centre piece's 110.
    EXPECT_EQ(l.Width() + r.Width(), 40);
    EXPECT_EQ(l.Height(), 110);
    EXPECT_EQ(r.Height(), 110);
}

TEST_F(ManifestsTest, MalformedManifestIsRejected) {
    const std::string path = "broken_manifest.xml";
    // The sprite element is never closed, so the end tag does not match. The stream is a
    // temporary, closed at the end of this statement, which puts the text on disk before it is
    // parsed.
    std::ofstream(path) << "<resources><sprite name=\"x\" url=\"y.png\"></resources>";
    std::vector<TResource> list;
    std::string error;
    EXPECT_FALSE(ReadManifest(path, list, error));
    EXPECT_FALSE(error.empty());
    std::remove(path.c_str());
}
