/*
 * Loads XML text into a libxml2 tree, looks values up in it with case ignored, and adds nodes
 * along slash-separated paths. Bytes pass a size bound and the attribute scan before libxml2
 * parses them, and the resulting tree is kept in xmlDoc. Lookups turn the wanted name to lower
 * case once and compare it with lowered node names; the typed FindValue variants and HasValue
 * share one recursive search. Writers go through GetNode, which finds or creates the target first.
 * Returned nodes are borrowed from the tree, so they die when the helper is destroyed or loads
 * again.
 */
#include "resources/TXmlHelper.h"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/os/OsFiles.h"
#include "resources/ResourceText.h"
#include "resources/XmlAccess.h"

namespace {

using namespace XmlAccess;

// Parse options for every document: no network, no entity expansion, no
// external DTD, and libxml2's own error printing silenced (failures are
// reported by this layer).
constexpr int PARSE_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Reads a plain file whole; false when it is missing, not a regular file,
// unreadable or too large, with the reason in `reason`.
int ReadWholeFile(const std::string& file, std::string& out, bool& exists, std::string& reason) {
    std::string why;
    const int result = os::ReadRegularFile(file, out, TXmlHelper::MAX_DOCUMENT_BYTES, &why);
    exists = result != os::READ_MISSING;
    // A missing file leaves the reason empty; LoadDocument relies on this to tell "not found" from
    // "cannot be read".
    reason = result == os::READ_OK || result == os::READ_MISSING ? std::string() : why;
    return result == os::READ_OK ? 1 : 0;
}

// `at` must not exceed the text's size, or compare throws. A prefix running past the end simply
// compares unequal.
bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Parses bytes that passed the limits check; null otherwise, with the reason
// printed.
xmlDocPtr ReadChecked(const std::string& bytes, const std::string& name, int options) {
    // The caller must already have bounded the size, since it is narrowed to int for the parser.
    std::string reason;
    if (!TXmlHelper::WithinParseLimits(bytes, &reason)) {
        std::cout << "Document ~" << name << "~ is refused: " << reason << "." << std::endl;
        return nullptr;
    }
    return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), nullptr, options);
}

} // namespace

// This judges the number of attributes, not well-formedness: an unclosed comment, quote or tag
// just runs the scan to the end and passes, leaving the verdict to the parser.
int TXmlHelper::WithinParseLimits(std::string_view bytes, std::string* reason) {
    // Follows the markup only as far as needed to tell attributes from text:
    // comments, CDATA, processing instructions and declarations (with their
    // internal subset) are skipped whole; inside a tag every '=' outside a
    // quoted value starts one attribute. Each byte is looked at a bounded
    // number of times.
    enum class State { Text, Tag, Subset };
    State state = State::Text;
    int attributes = 0;
    const size_t n = bytes.size();
    size_t i = 0;
    // Moves behind the next `end`, or to the end of the input when there is none, which ends the
    // main loop.
    auto skipPast = [&](std::string_view end) {
        const size_t at = bytes.find(end, i);
        i = at == std::string_view::npos ? n : at + end.size();
    };
    // Expects i to stand on the opening quote. The search starts one byte later so that this quote
    // is not taken for the closing one, and the other kind of quote inside the value is passed
    // over.
    auto skipQuoted = [&]() {
        const size_t at = bytes.find(bytes[i], i + 1);
        i = at == std::string_view::npos ? n : at + 1;
    };
    while (i < n) {
        const char c = bytes[i];
        if (state == State::Text) {
            if (c != '<') {
                const size_t at = bytes.find('<', i);
                i = at == std::string_view::npos ? n : at;
            } else if (StartsWith(bytes, i, "<!--")) {
                // The opener is stepped over before the search so that its own dashes cannot count
                // as the end: in "<!-->" a search from the start would find "-->" at offset 2.
                i += 4;
                skipPast("-->");
            } else if (StartsWith(bytes, i, "<![CDATA[")) {
                i += 9;
                skipPast("]]>");
            } else if (StartsWith(bytes, i, "<?")) {
                i += 2;
                // The order of these tests matters: comments and CDATA also begin with "<!", so
                // they have to be recognised before the general declaration case.
                skipPast("?>");
            } else if (StartsWith(bytes, i, "<!")) {
                // A declaration: quoted parts and an internal subset may hold
                // '>' of their own.
                i += 2;
                while (i < n && bytes[i] != '>') {
                    if (bytes[i] == '"' || bytes[i] == '\'')
                        skipQuoted();
                    else if (bytes[i] == '[') {
                        state = State::Subset;
                        ++i;
                        break;
                    } else
                        ++i;
                }
                // The loop stops on '>', on '[' or at the end of input. Only the first needs a
                // step here; after '[' the index already stands inside the subset.
                if (state == State::Text && i < n)
                    ++i;
            } else {
                state = State::Tag;
                // The count is per tag, so it restarts here. End tags come this way too and
                // normally add nothing to it.
                attributes = 0;
                ++i;
            }
        } else if (state == State::Subset) {
            if (c == ']') {
                // Back in the declaration: its end follows.
                state = State::Text;
                skipPast(">");
            } else if (StartsWith(bytes, i, "<!--")) {
                i += 4;
                skipPast("-->");
            } else if (StartsWith(bytes, i, "<?")) {
                i += 2;
                skipPast("?>");
            } else if (c == '"' || c == '\'') {
                // Quoted values in the subset may contain ']' or '<', which must not end the
                // subset or open a comment.
                skipQuoted();
            } else {
                ++i;
            }
        } else {
            if (c == '>') {
                state = State::Text;
                ++i;
            } else if (c == '"' || c == '\'') {
                // Skipping the value whole keeps an '=' or '>' within it from being counted or
                // from closing the tag: a="x=1>2" is one attribute.
                skipQuoted();
            } else if (c == '<') {
                // A broken tag; the parser will refuse it, the count starts anew.
                state = State::Text;
            } else {
                // With the limit of 256, the 256th '=' still passes and the 257th makes the scan
                // return 0.
                if (c == '=' && ++attributes > MAX_ATTRIBUTES) {
                    if (reason)
                        *reason =
                            "an element has more than " + std::to_string(MAX_ATTRIBUTES) + " attributes";
                    return 0;
                }
                ++i;
            }
        }
    }
    return 1;
}

TXmlHelper::~TXmlHelper() {
    _Free();
}

// Frees the whole tree, including nodes that callers still point to. Resetting the pointer makes a
// repeated call harmless and lets LoadDocument reuse the helper.
void TXmlHelper::_Free() {
    if (xmlDoc)
        xmlFreeDoc(xmlDoc);
    xmlDoc = nullptr;
}

// The helper is returned even when loading fails, so callers have to check xmlDoc. Recovery is off
// here because loading happens before a caller could set allowRecovery; to use it, construct a
// helper, set the flag and call LoadDocument.
std::shared_ptr<TXmlHelper> TXmlHelper::Create(const std::string& file, const std::string& rootName,
                                               int createIfMissing) {
    auto helper = std::make_shared<TXmlHelper>();
    helper->LoadDocument(file, rootName, createIfMissing);
    return helper;
}

std::shared_ptr<TXmlHelper> TXmlHelper::CreateFromString(const std::string& text) {
    auto helper = std::make_shared<TXmlHelper>();
    helper->filename = "memory";
    // Text over the size bound is not parsed and leaves xmlDoc null without a message.
    if (text.size() <= static_cast<size_t>(MAX_DOCUMENT_BYTES)) {
        helper->xmlDoc = ReadChecked(text, "memory", PARSE_OPTIONS);
    }
    return helper;
}

xmlDocPtr TXmlHelper::LoadDocument(const std::string& file, const std::string& rootName,
                                   int createIfMissing) {
    // The old tree goes first, so a failed load never leaves the previous document behind.
    _Free();
    filename = file;
    std::string bytes;
    bool exists = false;
    std::string refusal;
    // Only plain files are read: a name that is no file is not handed to the
    // parser as a stream or URL.
    damaged = 0;
    readError.clear();
    // The scan runs only after a successful read, so readError and refusal are never both set.
    if (ReadWholeFile(file, bytes, exists, readError) && WithinParseLimits(bytes, &refusal)) {
        xmlDoc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, PARSE_OPTIONS);
        // The strict parse comes first, so `damaged` is set only for documents that it rejected.
        if (!xmlDoc && allowRecovery && !bytes.empty()) {
            xmlDoc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   PARSE_OPTIONS | XML_PARSE_RECOVER);
            // Recovery can yield a document without any root element. It is dropped so that it
            // counts as a failed load.
            if (xmlDoc && !xmlDocGetRootElement(xmlDoc)) {
                xmlFreeDoc(xmlDoc);
                xmlDoc = nullptr;
            }
            if (xmlDoc) {
                damaged = 1;
                std::cout << "Document ~" << file << "~ is damaged; using what could be read." << std::endl;
            }
        }
    }
    if (!refusal.empty())
        std::cout << "Document ~" << file << "~ is refused: " << refusal << "." << std::endl;
    if (!xmlDoc) {
        // The new document stands in after any failed load, be it a missing, unreadable, refused
        // or unparsable file. It exists only in memory.
        if (createIfMissing) {
            xmlDoc = CreateDocument(rootName);
        } else if (!exists) {
            std::cout << "Document ~" << file << "~ not found." << std::endl;
        } else if (!readError.empty()) {
            std::cout << "Document ~" << file << "~ cannot be read: " << readError << "." << std::endl;
        } else {
            std::cout << "Document ~" << file << "~ not parsed successfully." << std::endl;
        }
    }
    return xmlDoc;
}

// The caller owns the result; LoadDocument hands it over to xmlDoc. With an empty root name the
// document has no root, and GetRootNode then returns null.
xmlDocPtr TXmlHelper::CreateDocument(const std::string& rootName) {
    xmlDocPtr doc = xmlNewDoc(X("1.0"));
    if (doc && !rootName.empty())
        CreateRootNode(doc, rootName);
    return doc;
}

xmlNodePtr TXmlHelper::CreateRootNode(xmlDocPtr doc, const std::string& name) {
    if (!doc)
        return nullptr;
    xmlNodePtr root = xmlNewNode(nullptr, X(name.empty() ? std::string("root") : name));
    if (!root)
        return nullptr;
    // The newline gives GetNode a line break to find, so the first child it adds does not get a
    // second one.
    xmlNodeSetContent(root, X("\n"));
    // libxml2 unlinks the previous root and returns it, which makes freeing it this method's task.
    // Pointers into the old root's tree are invalid afterwards.
    xmlNodePtr old = xmlDocSetRootElement(doc, root);
    if (old)
        xmlFreeNode(old);
    return root;
}

xmlNodePtr TXmlHelper::GetRootNode() const {
    return xmlDoc ? xmlDocGetRootElement(xmlDoc) : nullptr;
}

std::vector<xmlNodePtr> TXmlHelper::GetNodeChildElements(xmlNodePtr node) {
    std::vector<xmlNodePtr> out;
    if (!node)
        return out;
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (IsElement(c))
            out.push_back(c);
    }
    return out;
}

// Looks at direct children only and takes the first match; FindElementNode is the one that
// searches deeper.
xmlNodePtr TXmlHelper::FindChild(xmlNodePtr node, const std::string& name) {
    if (!node)
        return nullptr;
    const std::string lower = ResText::Lower(name);
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (IsElement(c) && NameIs(c, lower))
            return c;
    }
    return nullptr;
}

// Searches depth first, beginning with the node itself, so a deep match in an earlier branch wins
// over a later direct child: in <r><a><x/></a><x/></r>, looking for x from r gives the one inside
// a.
xmlNodePtr TXmlHelper::FindElementNode(xmlNodePtr node, const std::string& name) {
    if (!node)
        return nullptr;
    const std::string lower = ResText::Lower(name);
    if (IsElement(node) && NameIs(node, lower))
        return node;
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (!IsElement(c))
            continue;
        if (xmlNodePtr r = FindElementNode(c, lower))
            return r;
    }
    return nullptr;
}

// A null node means the root. The name need not be lower case, as the search lowers it anyway.
xmlNodePtr TXmlHelper::FindElementNodeLS(xmlNodePtr node, const std::string& lowerName) const {
    return FindElementNode(node ? node : GetRootNode(), lowerName);
}

xmlNodePtr TXmlHelper::FindRootChild(const std::string& name) const {
    return FindChild(GetRootNode(), name);
}

std::string TXmlHelper::GetNodeName(xmlNodePtr node) {
    return node ? FromXml(node->name) : std::string();
}

std::string TXmlHelper::GetNodeContent(xmlNodePtr node) {
    if (!node)
        return "";
    // Both kinds keep their text in child nodes, and an element's result includes the text of
    // nested elements. Node kinds not handled here give an empty text.
    if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE)
        return LiteralText(node->children);
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
        return FromXml(node->content);
    return "";
}

std::string TXmlHelper::GetLiteralText(xmlNodePtr first) {
    return LiteralText(first);
}

// Tells an absent attribute from an empty one, which GetAttribute cannot, since it returns an
// empty text for both.
int TXmlHelper::HasAttribute(xmlNodePtr node, const std::string& name) {
    return FindAttr(node, ResText::Lower(name)) ? 1 : 0;
}

std::string TXmlHelper::GetAttribute(xmlNodePtr node, const std::string& name) {
    xmlAttrPtr a = FindAttr(node, ResText::Lower(name));
    return a ? AttrValue(node, a) : std::string();
}

std::string TXmlHelper::FindAttribute(xmlNodePtr node, const std::string& name,
                                      const std::string& defaultValue) {
    xmlAttrPtr a = FindAttr(node, ResText::Lower(name));
    // The default replaces only an absent attribute; one that is present but empty yields the
    // empty text.
    return a ? AttrValue(node, a) : defaultValue;
}

// `lowerNames` holds alternatives separated by '|', already in lower case. Each is tried as an
// attribute of the node, then against the children in document order: as an element's name, as an
// attribute of a "data" child, and by descending into a child listed in childNodeNames. For "x|y",
// an attribute x on the node therefore wins over its attribute y.
int TXmlHelper::_FindOne(xmlNodePtr node, const std::string& lowerNames, const std::string& names,
                         const std::vector<std::string>& childNodeNames, int depth, std::string& out) {
    // Bounds the recursion: the node at depth 256 is still searched, the one below it is not.
    if (!IsElement(node) || depth > 256)
        return 0;
    for (const std::string& alt : ResText::Split(lowerNames, '|')) {
        if (xmlAttrPtr a = FindAttr(node, alt)) {
            out = AttrValue(node, a);
            return 1;
        }
        for (xmlNodePtr c = node->children; c; c = c->next) {
            if (!IsElement(c))
                continue;
            const std::string childName = ResText::Lower(FromXml(c->name));
            if (childName == alt) {
                out = GetNodeContent(c);
                return 1;
            }
            // Allows values grouped on one element: for the name "width", <data width="5"/> gives
            // "5". Without that attribute the child can still be descended into below.
            if (childName == "data") {
                if (xmlAttrPtr a = FindAttr(c, alt)) {
                    out = AttrValue(c, a);
                    return 1;
                }
            }
            // "*" admits every child element, but only as the first entry of the list. The
            // recursion receives the whole list of alternatives, so its answer settles the later
            // ones too.
            if (!childNodeNames.empty() && (childNodeNames[0] == "*" || InList(childNodeNames, childName))) {
                // The first matching child decides, found or not.
                return _FindOne(c, lowerNames, names, childNodeNames, depth + 1, out);
            }
        }
    }
    return 0;
}

int TXmlHelper::HasValue(xmlNodePtr node, const std::string& names,
                         const std::vector<std::string>& childNodeNames) {
    std::string out;
    return _FindOne(node, ResText::Lower(names), names, childNodeNames, 0, out);
}

std::string TXmlHelper::FindValue(xmlNodePtr node, const std::string& names, const std::string& defaultValue,
                                  const std::string& logMessage,
                                  const std::vector<std::string>& childNodeNames) {
    std::string out;
    // A value that is found but empty is returned as it is, without the default and without the
    // log message.
    if (_FindOne(node, ResText::Lower(names), names, childNodeNames, 0, out))
        return out;
    if (!logMessage.empty())
        std::cout << logMessage << std::endl;
    return defaultValue;
}

int TXmlHelper::FindValueInt(xmlNodePtr node, const std::string& names, int defaultValue,
                             const std::string& logMessage, const std::vector<std::string>& childNodeNames) {
    std::string v = FindValue(node, names, std::to_string(defaultValue), logMessage, childNodeNames);
    // An element or attribute that exists without text also means the default here, unlike in
    // FindValue, and nothing is logged for it.
    if (v.empty())
        return defaultValue;
    return ResText::ToInt(v);
}

// The default is an int, so fractional defaults cannot be passed.
float TXmlHelper::FindValueFloat(xmlNodePtr node, const std::string& names, int defaultValue,
                                 const std::string& logMessage,
                                 const std::vector<std::string>& childNodeNames) {
    std::string v = FindValue(node, names, std::to_string(defaultValue), logMessage, childNodeNames);
    if (v.empty())
        return static_cast<float>(defaultValue);
    return static_cast<float>(ResText::ToDouble(v));
}

float TXmlHelper::FindValueBool(xmlNodePtr node, const std::string& names, int defaultValue,
                                const std::string& logMessage,
                                const std::vector<std::string>& childNodeNames) {
    // The empty default matches neither list below, so a missing value ends in defaultValue. So
    // does a text that is not recognised, such as "yes". The default is returned unchanged, so a
    // number other than 0 and 1 can mark "not set".
    std::string v = ResText::Lower(FindValue(node, names, "", logMessage, childNodeNames));
    if (v == "0" || v == "false")
        return 0.0f;
    if (v == "1" || v == "true")
        return 1.0f;
    return static_cast<float>(defaultValue);
}

int TXmlHelper::GetNodeDepth(xmlNodePtr node) {
    if (!node || !node->parent)
        return 0;
    int ancestors = 0;
    for (xmlNodePtr p = node->parent; p; p = p->parent)
        ++ancestors;
    // The document node is the topmost parent and is not counted: the root has depth 0 and its
    // children have depth 1.
    return ancestors - 1;
}

// Walks from the node, or from the root when it is null, and creates what is missing. The path is
// lowered first, so created elements get lower-case names. An empty path returns the starting
// node.
xmlNodePtr TXmlHelper::GetNode(xmlNodePtr node, const std::string& path, int /*createIfMissing*/) {
    xmlNodePtr current = node ? node : GetRootNode();
    if (!current)
        return nullptr;
    for (const std::string& step : ResText::Split(ResText::Lower(path), '/')) {
        // Leading, trailing and doubled slashes produce empty steps, which are ignored.
        if (step.empty())
            continue;
        xmlNodePtr found = nullptr;
        // The step may match at any level below the current node, not just among its children. The
        // current node itself is left out, so "a/a" needs two nested elements.
        for (xmlNodePtr c = current->children; c && !found; c = c->next) {
            if (IsElement(c))
                found = FindElementNode(c, step);
        }
        if (!found) {
            // Missing steps are always created, indented one tab per level so
            // that written files stay readable.
            const int depth = GetNodeDepth(current);
            const std::string tabs(static_cast<size_t>(depth), '\t');
            bool hasBreak = false;
            for (xmlNodePtr c = current->children; c; c = c->next) {
                if (c->type == XML_TEXT_NODE && c->content &&
                    FromXml(c->content).find('\n') != std::string::npos) {
                    hasBreak = true;
                    break;
                }
            }
            // An element without a line break gets one plus its own indentation; otherwise the
            // text after its last child is taken to hold that already. For a new child of an
            // element at depth 1, this adds a newline and one tab, the next line adds the second
            // tab, and the newline and tab after the child place the closing tag.
            if (!hasBreak)
                xmlNodeAddContent(current, X("\n" + tabs));
            xmlNodeAddContent(current, X("\t"));
            found = xmlNewChild(current, nullptr, X(step), X(""));
            xmlNodeAddContent(current, X("\n" + tabs));
            if (!found)
                return nullptr;
        }
        current = found;
    }
    return current;
}

// Creates the path when needed, then replaces everything inside the target, child elements
// included, so pointers to those children become invalid.
int TXmlHelper::_SetNodeContent(const std::string& path, const std::string& content, xmlNodePtr node) {
    xmlNodePtr n = GetNode(node, path, 1);
    if (!n)
        return 0;
    // xmlNodeSetContent reads its argument as XML text with references, so a plain '&' must be
    // escaped first: "a&b" is passed as "a&amp;b" and stored as "a&b".
    xmlChar* escaped = xmlEncodeSpecialChars(n->doc, X(content));
    xmlNodeSetContent(n, escaped);
    // The buffer was allocated by libxml2 and must go back through its own xmlFree.
    if (escaped)
        xmlFree(escaped);
    return 1;
}

int TXmlHelper::_SetNodeAttribute(const std::string& path, const std::string& attributeName,
                                  const std::string& value, xmlNodePtr node) {
    xmlNodePtr n = GetNode(node, path, 1);
    if (!n)
        return 0;
    // xmlSetProp takes the raw value, so nothing is escaped here. The attribute name keeps its
    // case, unlike the path, and an existing attribute of exactly that name is overwritten.
    return xmlSetProp(n, X(attributeName), X(value)) ? 1 : 0;
}
