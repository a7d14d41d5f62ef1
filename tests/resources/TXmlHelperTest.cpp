/*
 * Checks lookups, typed reads, file loading, path writing and the conversion of XML into data
 * containers. Most tests parse a short text, take a node from the tree and hand it to the static
 * finders; such nodes are libxml2 pointers into the document held by the helper, so the helper is
 * kept while they are used. The loading test writes its own files and captures standard output,
 * because the reason for a refusal is printed there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/TData.h"
#include "resources/TResourceConfig.h"
#include "resources/TXmlHelper.h"

namespace {

// Records a failed parse but still returns the helper: gtest's ASSERT macros return without a
// value and cannot be used in a function that has to return one.
std::shared_ptr<TXmlHelper> Parse(const std::string& text) {
    auto h = TXmlHelper::CreateFromString(text);
    EXPECT_NE(h->xmlDoc, nullptr) << text;
    return h;
}

} // namespace

TEST(TXmlHelper, FindValueForms) {
    auto h = Parse(R"(<root>
        <a CellWidth="12"/>
        <b><frameW>7</frameW></b>
        <c><data cw="9"/></c>
        <d frameW="1"><frameW>2</frameW></d>
        <e><other x="5"/></e>
    </root>)");
    auto kids = TXmlHelper::GetNodeChildElements(h->GetRootNode());
    ASSERT_EQ(kids.size(), 5u);
    // The names are alternatives compared without case. In order, the value comes from an
    // attribute, a child element's text, an attribute of the nested data element, and the
    // attribute where a child has the same name. The last node has none of the names, so the
    // default is returned.
    struct Case {
        int node;
        std::string expected;
    } cases[] = {{0, "12"}, {1, "7"}, {2, "9"}, {3, "1"}, {4, "def"}};
    for (const auto& c : cases)
        EXPECT_EQ(TXmlHelper::FindValue(kids[c.node], "frameW|cellwidth|cw", "def"), c.expected) << c.node;
    EXPECT_EQ(TXmlHelper::HasValue(kids[4], "frameW|cellwidth|cw"), 0);
    EXPECT_EQ(TXmlHelper::HasValue(kids[0], "CW|CELLWIDTH"), 1);
    EXPECT_EQ(TXmlHelper::FindValue(nullptr, "x", "fallback"), "fallback");
}

TEST(TXmlHelper, ChildNodeNamesDescendAndFirstMatchDecides) {
    auto h = Parse(R"(<root><n><first/><second x="2"/></n><m><second x="3"/></m></root>)");
    auto kids = TXmlHelper::GetNodeChildElements(h->GetRootNode());
    // The "*" settles on the first child element, which has no x. The search does not move on to
    // the second one, so the default comes back.
    EXPECT_EQ(TXmlHelper::FindValue(kids[0], "x", "d", "", {"*"}), "d");
    EXPECT_EQ(TXmlHelper::FindValue(kids[0], "x", "d", "", {"SECOND"}), "2");
    EXPECT_EQ(TXmlHelper::FindValue(kids[1], "x", "d", "", {"second"}), "3");
}

TEST(TXmlHelper, TypedValues) {
    auto h = Parse(R"(<r i="42" f="2.5" t="TRUE" y="yes" z="0" n="abc" big="99999999999" e=""/>)");
    xmlNodePtr r = h->GetRootNode();
    EXPECT_EQ(TXmlHelper::FindValueInt(r, "i", 0), 42);
    EXPECT_EQ(TXmlHelper::FindValueInt(r, "missing", 7), 7);
    EXPECT_EQ(TXmlHelper::FindValueInt(r, "e", 7), 7);
    // The default replaces only a missing or empty value; text that is not a number reads as 0.
    EXPECT_EQ(TXmlHelper::FindValueInt(r, "n", 7), 0);
    // A number too large for int is held at the largest int instead of wrapping round.
    EXPECT_EQ(TXmlHelper::FindValueInt(r, "big", 0), 2147483647);
    EXPECT_FLOAT_EQ(TXmlHelper::FindValueFloat(r, "f", 0), 2.5f);
    EXPECT_FLOAT_EQ(TXmlHelper::FindValueBool(r, "t", 5), 1.0f);
    // "yes" is not recognised and gives the default. The default of 5 can be told apart from a
    // real true (1) or false (0).
    EXPECT_FLOAT_EQ(TXmlHelper::FindValueBool(r, "y", 5), 5.0f);
    EXPECT_FLOAT_EQ(TXmlHelper::FindValueBool(r, "z", 5), 0.0f);
    EXPECT_FLOAT_EQ(TXmlHelper::FindValueBool(r, "missing", 1), 1.0f);
}

TEST(TXmlHelper, LookupsIgnoreCase) {
    auto h = Parse(R"(<Root><Sprite Name="x"/><deep><Inner Value="v"/></deep></Root>)");
    EXPECT_NE(h->FindRootChild("SPRITE"), nullptr);
    EXPECT_EQ(TXmlHelper::GetAttribute(h->FindRootChild("sprite"), "NAME"), "x");
    EXPECT_EQ(TXmlHelper::GetAttribute(h->FindRootChild("sprite"), "missing"), "");
    EXPECT_EQ(TXmlHelper::FindAttribute(h->FindRootChild("sprite"), "missing", "dflt"), "dflt");
    EXPECT_EQ(TXmlHelper::HasAttribute(nullptr, "x"), 0);
    // With a null start node the whole document is searched, so an element below the root's
    // children is found too.
    xmlNodePtr inner = h->FindElementNodeLS(nullptr, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(TXmlHelper::GetAttribute(inner, "value"), "v");
    // The root counts as depth 0, "deep" as 1 and "Inner" as 2.
    EXPECT_EQ(TXmlHelper::GetNodeDepth(inner), 2);
    EXPECT_EQ(TXmlHelper::GetNodeDepth(h->GetRootNode()), 0);
}

TEST(TXmlHelper, MissingAndBrokenFilesGiveNoDocument) {
    { std::ofstream("broken.xml") << "<root><unclosed></root"; }
    { std::ofstream("empty.xml"); }
    // Names that open() would wait on or that lead nowhere: each is refused
    // at once with the system's reason.
    ::unlink("fifo.xml");
    // Leftovers of an earlier run are removed first, since mkfifo and symlink fail on an existing
    // name.
    ASSERT_EQ(::mkfifo("fifo.xml", 0644), 0);
    ::unlink("loop-a.xml");
    ::unlink("loop-b.xml");
    // The links point at each other, so resolving either one ends in ELOOP.
    ASSERT_EQ(::symlink("loop-b.xml", "loop-a.xml"), 0);
    ASSERT_EQ(::symlink("loop-a.xml", "loop-b.xml"), 0);
    // Messages are compared in full, including the newline. The last one is built with strerror
    // because its wording depends on the system.
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"does-not-exist.xml", "Document ~does-not-exist.xml~ not found.\n"},
        {"broken.xml", "Document ~broken.xml~ not parsed successfully.\n"},
        {"empty.xml", "Document ~empty.xml~ not parsed successfully.\n"},
        // A directory is not a document and must not be opened as a stream.
        {".", "Document ~.~ cannot be read: not a regular file (a directory).\n"},
        {"fifo.xml", "Document ~fifo.xml~ cannot be read: not a regular file.\n"},
        {"loop-a.xml", "Document ~loop-a.xml~ cannot be read: " + std::string(std::strerror(ELOOP)) + ".\n"},
    };
    for (const auto& c : cases) {
        // The capture spans only Create, so the text holds nothing but its message.
        testing::internal::CaptureStdout();
        auto h = TXmlHelper::Create(c.file);
        std::string out = testing::internal::GetCapturedStdout();
        // A refused file still gives a helper that knows its file name; callers have to test
        // xmlDoc, not the helper.
        EXPECT_EQ(h->xmlDoc, nullptr) << c.file;
        EXPECT_EQ(h->filename, c.file);
        EXPECT_EQ(out, c.message) << c.file;
    }
    // With a root name and 1 as the last argument, a missing file yields a new document with that
    // root.
    auto created = TXmlHelper::Create("does-not-exist.xml", "config", 1);
    ASSERT_NE(created->GetRootNode(), nullptr);
    EXPECT_EQ(TXmlHelper::GetNodeName(created->GetRootNode()), "config");
}

TEST(TXmlHelper, ExternalEntitiesAreNotExpanded) {
    { std::ofstream("secret.txt") << "SECRET"; }
    auto h = TXmlHelper::CreateFromString(
        R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "secret.txt">]><r><v>&x;</v></r>)");
    // Both outcomes pass: the parser may reject the text, or accept it without the file's content
    // appearing in the value.
    if (h->xmlDoc) {
        EXPECT_EQ(TXmlHelper::FindValue(h->GetRootNode(), "v", "").find("SECRET"), std::string::npos);
    }
}

TEST(TXmlHelper, GetNodeCreatesIndentedPath) {
    auto h = std::make_shared<TXmlHelper>();
    h->xmlDoc = TXmlHelper::CreateDocument("config");
    // Missing steps of the path are created in lower case, as the dump below shows, and later
    // calls reuse them whatever their case.
    ASSERT_EQ(h->_SetNodeContent("Settings/Volume", "0.5"), 1);
    // Values are passed as plain text. Escaping happens when writing, so "A&B" appears as
    // "A&amp;B" in the dump and reads back unescaped.
    ASSERT_EQ(h->_SetNodeAttribute("settings/name", "value", "A&B"), 1);
    ASSERT_EQ(h->_SetNodeContent("settings/text", "a<b & c"), 1);
    EXPECT_EQ(TXmlHelper::GetNodeContent(h->FindElementNodeLS(nullptr, "text")), "a<b & c");
    xmlNodePtr vol = h->FindElementNodeLS(nullptr, "volume");
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(TXmlHelper::GetNodeContent(vol), "0.5");
    // The existing step is found again, not duplicated.
    EXPECT_EQ(TXmlHelper::GetNodeChildElements(h->GetRootNode()).size(), 1u);
    // xmlDocDumpMemory allocates the buffer and the caller owns it, so it is copied into a string
    // before xmlFree.
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemory(h->xmlDoc, &mem, &size);
    std::string dump(reinterpret_cast<char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    EXPECT_NE(dump.find("<config>\n\t<settings>\n\t\t<volume>0.5</volume>\n\t\t<name "
                        "value=\"A&amp;B\"/>\n\t\t<text>a&lt;b &amp; c</text>\n\t</settings>\n</config>"),
              std::string::npos)
        << dump;
}

TEST(TXmlHelper, LoadValuesIntoContainers) {
    auto h = Parse(R"(<r frameW="5" f="3"><cw>9</cw><name>n</name></r>)");
    auto data =
        TXmlHelper::LoadValuesToData(h->GetRootNode(), TData::Create(), {"frameW|cw", "frames|f", "missing"});
    // The first name of each list becomes the key. Here both alternatives exist, 5 as frameW and 9
    // as cw, and the first listed wins; "f" is stored as "frames".
    EXPECT_EQ(data->GetInt("FRAMEW"), 5);
    EXPECT_EQ(data->GetInt("frames"), 3);
    EXPECT_FALSE(data->Has("missing"));
    // A null node adds nothing and returns the container it was given.
    EXPECT_EQ(TXmlHelper::LoadValuesToData(nullptr, data, {"x"}), data);
}

TEST(TXmlHelper, LoadAllValuesNestsStructuredChildren) {
    auto h = Parse(R"(<profile name="Ann" skip="1">
        <coins>12</coins>
        <stats level="3"><best>9</best></stats>
        <data volume="0.5"/>
        <coins>13</coins>
        <skip>x</skip>
    </profile>)");
    // The exclusion ignores case and covers both the attribute and the child element called
    // "skip".
    auto data = TXmlHelper::LoadAllValuesToData(h->GetRootNode(), TData::Create(), {"SKIP"});
    EXPECT_EQ(data->GetString("name"), "Ann");
    EXPECT_FALSE(data->Has("skip"));
    // Of two children with the same name, the later one remains.
    EXPECT_EQ(data->GetInt("coins"), 13);
    // An element with attributes or child elements becomes a container of its own, while "coins",
    // which has only text, becomes a plain value.
    auto stats = data->GetData("stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetInt("level"), 3);
    EXPECT_EQ(stats->GetInt("best"), 9);
    ASSERT_NE(data->GetData("data"), nullptr);
    EXPECT_EQ(data->GetData("data")->GetString("volume"), "0.5");
    // The loaders' own configuration type reads the same way.
    auto config = TXmlHelper::LoadAllValuesToData(h->GetRootNode(), TResourceConfig::Create(), {});
    // Nothing is excluded now. The attribute skip="1" and the child's "x" share a key, and the
    // child's text prevails.
    EXPECT_EQ(config->GetString("skip"), "x");
    // Nested containers take the type of the one passed in.
    EXPECT_NE(config->GetObject<TResourceConfig>("stats"), nullptr);
}
