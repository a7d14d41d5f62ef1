// Writing containers: the document is built in memory only and replaces the
// file in one step.
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/TLogger.h"
#include "core/Time.h"
#include "platform/os/OsFiles.h"
#include "profiles/TDataXmlStorage.h"
#include "resources/TXmlHelper.h"

// Checked while compiling, so a libxml2 with tighter limits or a lowered MAX_DOCUMENT_BYTES stops
// the build instead of giving files that Load later rejects.
static_assert(TDataXmlStorage::MAX_STORED_BYTES <= XML_MAX_LOOKUP_LIMIT &&
                  TDataXmlStorage::MAX_STORED_BYTES <= XML_MAX_TEXT_LENGTH &&
                  TDataXmlStorage::MAX_KEY_BYTES <= XML_MAX_NAME_LENGTH &&
                  TDataXmlStorage::MAX_STORED_BYTES <= TXmlHelper::MAX_DOCUMENT_BYTES,
              "what is saved must stay within what the parser reads");

namespace {

// The result points into the string's own buffer. A temporary passed here lives until the end of
// the full expression, which is long enough because the libxml2 calls below copy their text.
const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// Indentation is ordinary text content of the node, so it lands after whatever the node holds
// already; a count of 0 adds nothing.
void AddTabs(xmlNodePtr node, int count) {
    if (count > 0)
        xmlNodeAddContentLen(node, X(std::string(static_cast<size_t>(count), '\t')), count);
}

// Only the direct children: a key is unique within its container, and a
// deeper element of the same name belongs to another entry.
xmlNodePtr FindDirectChild(xmlNodePtr parent, const TLowerString& key) {
    // The comparison ignores case, so two keys that differ only in case share one element.
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && c->name && key.EqualsLower(reinterpret_cast<const char*>(c->name)))
            return c;
    }
    return nullptr;
}

} // namespace

// Whole numbers go through an integer format where the cast is in range: 5.0 gives "5" and
// 3000000000.0, too big for an int, gives "3000000000". The rest takes the last format: 0.5 gives
// "0.50000000000000000", and 1e20, whole but past 64 bits, gives "1.0000000000000000e+20".
// Seventeen significant digits are enough to recover the same double.
std::string TDataXmlStorage::NumberText(double value) {
    char buf[64];
    if (std::isfinite(value) && std::floor(value) == value) {
        // The range is tested before the cast, since converting a double that does not fit the
        // integer type is undefined.
        if (value >= -2147483648.0 && value <= 2147483647.0) {
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
            return buf;
        }
        // 2^63 itself is not representable as a signed 64-bit integer.
        if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
            return buf;
        }
    }
    std::snprintf(buf, sizeof buf, "%#.17lg", value);
    return buf;
}

// Finds or creates the element for the key, then either recurses into a container or sets the
// "value" attribute. For a root container holding a = 5, the root is reused at depth 0 and gets a
// line break, then the call at depth 1 adds one tab, the element a with value "5" and another line
// break.
int TDataXmlStorage::_SaveValueToXml(TXmlHelper& xml, xmlNodePtr parent, const TLowerString& key,
                                     const TObjectPtr& value, int depth) {
    if (!value)
        return 0;
    xmlNodePtr element = nullptr;
    if (!parent) {
        parent = xml.GetRootNode();
        if (!parent)
            return 0;
        // The root element stands for the container stored under the root key.
        if (key.EqualsLower(reinterpret_cast<const char*>(parent->name)))
            element = parent;
    }
    if (!element)
        element = FindDirectChild(parent, key);
    // The filter and the name check apply only to new elements. The root was found above, so it is
    // written even if its name starts with the ignored prefix.
    if (!element) {
        if (!ignoreKeysStartingWith.empty() && key.StartsWithLower(ignoreKeysStartingWith))
            return 0;
        if (!IsStorableKey(key.ToString())) {
            TLogger::Log("TDataXmlStorage",
                         "The key ~" + XmlSafeText(key.ToString()) +
                             "~ is no valid element name and is not saved.",
                         LOG_SAVE | LOG_WRN);
            ++_saveProblems;
            return 0;
        }
        // The order makes the layout: tabs, element, line break are appended to the parent one
        // after the other, giving each new entry its own line.
        AddTabs(parent, depth);
        element = xmlNewChild(parent, nullptr, X(key.ToString()), nullptr);
        xmlNodeAddContent(parent, X("\n"));
        if (!element) {
            ++_saveProblems;
            return 0;
        }
    }

    if (auto nested = AsData(value)) {
        // Agrees with the reader, which descends while depth + 1 is below MAX_NESTING and also
        // counts the root's contents as depth 0. A container written here is therefore never too
        // deep to read. The limit also ends the recursion if a container holds itself.
        if (depth >= TData::MAX_NESTING) {
            TLogger::Log("TDataXmlStorage",
                         "The container under ~" + XmlSafeText(key.ToString()) +
                             "~ is nested too deeply; its contents are not saved.",
                         LOG_SAVE | LOG_WRN);
            ++_saveProblems;
            return 1;
        }
        xmlNodeAddContent(element, X("\n"));
        for (const auto& [childKey, childValue] : nested->Entries())
            _SaveValueToXml(xml, element, childKey, childValue, depth + 1);
        // Indents the closing tag to the level of the opening one; the last child has already
        // ended its line.
        AddTabs(element, depth);
        return 1;
    }

    // A value that is neither text nor number keeps this empty text and is stored as an empty
    // attribute.
    std::string text;
    if (const std::string* s = AsString(value.get()))
        text = *s;
    else if (const TDoubleData* n = AsNumber(value.get()))
        text = NumberText(n->value);
    bool changed = false;
    text = XmlSafeText(text, &changed);
    if (changed) {
        TLogger::Log("TDataXmlStorage",
                     "The value of ~" + XmlSafeText(key.ToString()) +
                         "~ holds characters a file cannot carry; they are replaced.",
                     LOG_SAVE | LOG_WRN);
    }
    // The text goes in unescaped, because libxml2 escapes markup characters and line breaks when
    // it dumps the document; escaping here would do it twice. A value already set on a reused
    // element is replaced.
    xmlSetProp(element, X("value"), X(text));
    return 0;
}

int TDataXmlStorage::Save(const std::string& path, const TDataPtr& data) {
    if (IsLeftAlone(path)) {
        TLogger::Log("TDataXmlStorage",
                     "Not saving ~" + path +
                         "~: it could not be read and no copy of it exists. The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }
    const std::string& rootName = rootNodeKey.ToString();
    if (!IsStorableKey(rootName)) {
        TLogger::Log("TDataXmlStorage",
                     "Cannot save ~" + path + "~: the root name ~" + XmlSafeText(rootName) +
                         "~ is no valid element name. The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }
    // Never parse the old file: its elements would be reused and stale
    // entries merged into the new contents.
    TXmlHelper xml;
    xml.filename = path;
    xml.xmlDoc = TXmlHelper::CreateDocument(rootName);
    xmlNodePtr root = xml.GetRootNode();
    if (!root) {
        TLogger::Log("TDataXmlStorage", "Cannot save ~" + path + "~: out of memory. The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }
    // The time stamp sits on the root itself. The reader looks only at the root's children, so it
    // never comes back as a key.
    xmlSetProp(root, X("saved"), X(Time::GetSystemTime("%d.%m.%Y %H:%M")));
    _saveProblems = 0;
    // With null data the root stays without children, which Load reads as an empty container.
    if (data)
        _SaveValueToXml(xml, nullptr, rootNodeKey, data, 0);

    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemory(xml.xmlDoc, &mem, &size);
    if (!mem || size <= 0) {
        if (mem)
            xmlFree(mem);
        TLogger::Log("TDataXmlStorage",
                     "Cannot save ~" + path +
                         "~: the document could not be written out. "
                         "The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }
    // Copied so that the libxml2 buffer can be freed at once, before the early returns below.
    const std::string bytes(reinterpret_cast<const char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    // A file the next run would refuse to read is as good as lost.
    if (bytes.size() > MAX_STORED_BYTES) {
        TLogger::Log("TDataXmlStorage",
                     "Cannot save ~" + path + "~: " + std::to_string(bytes.size()) +
                         " bytes are more than a stored file may hold. The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }

    // The first step that touches the disk; each failure above returns with the old file as it
    // was.
    std::string error;
    if (!os::WriteFileAtomic(path, bytes, &error)) {
        TLogger::Log("TDataXmlStorage", "Cannot save ~" + path + "~: " + error + ". The old file is kept.",
                     LOG_SAVE | LOG_ERR);
        return SAVE_FAILED;
    }
    TLogger::Log("TDataXmlStorage", "Saved ~" + path + "~.", LOG_SAVE | LOG_DBG);
    return SAVE_OK;
}
