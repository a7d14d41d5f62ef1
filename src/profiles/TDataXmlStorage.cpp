// Reading containers from files we do not control, and the text rules shared
// with writing.
#include "profiles/TDataXmlStorage.h"

#include <libxml/tree.h>

#include <filesystem>
#include <system_error>

#include "core/TLogger.h"
#include "resources/TXmlHelper.h"

namespace {

// A null pointer, which libxml uses for absent text, gives the empty string, so callers need no
// test of their own.
std::string FromXml(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// The name is compared without regard to case, so a hand-written "Value" or "VALUE" works too. Of
// several matches the first in document order wins; null means that there is none. The node has to
// be an element, because libxml gives other node kinds no attribute list.
xmlAttrPtr ValueAttribute(xmlNodePtr node) {
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (a->name && TLowerString(FromXml(a->name)).EqualsLower("value"))
            return a;
    }
    return nullptr;
}

// Tells a container from a leaf while loading. Text, line breaks and comments do not count, so an
// element that holds just these is read as a leaf.
bool HasElementChildren(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

// Works on the file as it lies on disk, so it has to run before a save replaces that file. An
// earlier copy is overwritten. The error code variant of copy_file is used so that a full disk or
// a read-only folder ends in a log line and not in an exception that would stop the loading.
void KeepDamagedCopy(const std::string& path) {
    std::error_code ec;
    const std::string copy = path + ".damaged";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        TLogger::Log("TDataXmlStorage",
                     "Could not keep a copy of the damaged file as ~" + copy + "~: " + ec.message() + ".",
                     LOG_SAVE | LOG_WRN);
    } else {
        TLogger::Log("TDataXmlStorage", "A copy of the damaged file is kept as ~" + copy + "~.",
                     LOG_SAVE | LOG_WRN);
    }
}

} // namespace

void TDataXmlStorage::SetRootNodeKey(const TObjectPtr& key) {
    const std::string* text = AsString(key.get());
    rootNodeKey = TLowerString(text ? *text : std::string());
}

// The checks on the file itself come before the parser sees it: presence, kind, then size. Callers
// take a null result as "use the defaults", which is why a missing file is logged as information
// and the other cases as errors.
TDataPtr TDataXmlStorage::Load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        TLogger::Log("TDataXmlStorage", "No file ~" + path + "~ yet; starting empty.", LOG_SAVE | LOG_INFO);
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        TLogger::Log("TDataXmlStorage", "~" + path + "~ is no regular file; it is not read.",
                     LOG_SAVE | LOG_ERR);
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // The error code is tested first because file_size returns the largest possible number when it
    // fails, which would otherwise be reported as a file that is too large.
    if (!ec && size > static_cast<uintmax_t>(TXmlHelper::MAX_DOCUMENT_BYTES)) {
        TLogger::Log("TDataXmlStorage",
                     "~" + path + "~ is too large (" + std::to_string(size) + " bytes); it is not read.",
                     LOG_SAVE | LOG_ERR);
        return nullptr;
    }

    TXmlHelper xml;
    xml.allowRecovery = 1;
    // Creating an empty document for an unreadable file keeps the helper
    // quiet; the reason is logged here instead.
    xml.LoadDocument(path, "", 1);
    if (!xml.GetRootNode()) {
        TLogger::Log("TDataXmlStorage",
                     "~" + path + "~ " + (ec || size > 0 ? "could not be parsed" : "is empty") +
                         "; its values are not used.",
                     LOG_SAVE | LOG_ERR);
        // An empty file holds nothing worth keeping, and a copy made for it would overwrite an
        // earlier one that may still hold values.
        if (!ec && size > 0)
            KeepDamagedCopy(path);
        return nullptr;
    }
    if (xml.damaged) {
        TLogger::Log("TDataXmlStorage", "~" + path + "~ is damaged; using the values that could be read.",
                     LOG_SAVE | LOG_ERR);
        KeepDamagedCopy(path);
    }
    xmlNodePtr start = xml.FindElementNodeLS(nullptr, rootNodeKey.ToString());
    if (!start) {
        TLogger::Log("TDataXmlStorage",
                     "~" + path + "~ holds no element ~" + rootNodeKey.ToString() +
                         "~; its values are not used.",
                     LOG_SAVE | LOG_ERR);
        return nullptr;
    }
    auto data = TData::Create();
    _LoadValueFromXml(xml, start, data);
    return data;
}

// Adds one entry per child element and calls itself for containers, counting the depth up by one.
// Leaves arrive as strings even when they were saved as numbers, so the conversion is left to
// whoever reads the container. Text and comments between the elements are passed over.
int TDataXmlStorage::_LoadValueFromXml(TXmlHelper& xml, xmlNodePtr node, TDataPtr& data, int depth) {
    if (!node || !data)
        return 0;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !child->name)
            continue;
        const std::string key = FromXml(child->name);
        if (!HasElementChildren(child)) {
            xmlAttrPtr attr = ValueAttribute(child);
            // With an attribute, as in <coins value="5"/>, its text nodes are used; without one,
            // as in <coins>5</coins>, the element's own child nodes are.
            data->AddString(key, TXmlHelper::GetLiteralText(attr ? attr->children : child->children));
        } else if (depth + 1 < TData::MAX_NESTING) {
            // The limit bounds the recursion, however deep the file goes. Saving refuses
            // containers from the same depth on, so the nesting of a saved file is within reach
            // here.
            auto nested = TData::Create();
            _LoadValueFromXml(xml, child, nested, depth + 1);
            data->Add(key, nested);
        } else {
            TLogger::Log("TDataXmlStorage", "Elements below ~" + key + "~ are nested too deeply; skipped.",
                         LOG_SAVE | LOG_WRN);
        }
    }
    return 0;
}

int TDataXmlStorage::IsStorableKey(const std::string& name) {
    // Namespace prefixes are left out: a colon would split the name on reading.
    // The name check trusts its input to be proper UTF-8, so that comes first.
    if (name.empty() || name.size() > MAX_KEY_BYTES || name.find('\0') != std::string::npos)
        return 0;
    bool changed = false;
    // Just the flag matters here; the cleaned text is thrown away.
    XmlSafeText(name, &changed);
    // The libxml check reads up to the first zero byte, so without the search for '\0' above, a
    // name would be judged by its beginning alone. It returns 0 for a valid name, and the second
    // argument 0 forbids blanks around it. "coins" passes; "2nd" and "two words" do not.
    return !changed && xmlValidateNCName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
}

std::string TDataXmlStorage::XmlSafeText(const std::string& text, bool* changed) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    bool replaced = false;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // The lead byte gives the length and the top bits of the code point. For C3 A4 that is
        // length 2 and 3, then (3 << 6) | 0x24 = 228, which is U+00E4. Bytes that cannot start a
        // character (80 to C1, F5 to FF) leave the length at 0.
        const unsigned char c = s[i];
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            len = 4;
        }
        // The length is compared with the end of the text before a following byte is read, so a
        // character cut off at the end counts as broken.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken
        // sequences: each of their bytes is replaced.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out += replacement;
            replaced = true;
            // Moving on by one byte, not by the announced length, keeps good characters after a
            // broken start: E2 followed by "(" gives one replacement and the "(".
            ++i;
            continue;
        }
        // Well-formed characters that XML 1.0 excludes are replaced whole.
        if (cp == 0xFFFE || cp == 0xFFFF || (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r')) {
            out += replacement;
            replaced = true;
        } else {
            out.append(text, i, len);
        }
        i += len;
    }
    // The flag is written in both cases, so an old value in the caller's variable does not
    // survive.
    if (changed)
        *changed = replaced;
    return out;
}
