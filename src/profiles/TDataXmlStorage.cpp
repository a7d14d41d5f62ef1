// Reading containers from files we do not control, and the text rules shared
// with writing.
#include "profiles/TDataXmlStorage.h"

#include <libxml/tree.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "core/TLogger.h"
#include "platform/os/OsFiles.h"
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

// Where the damaged bytes go: "<path>.damaged", or the first free
// "<path>.damaged-N" when that holds another damaged version already. An
// existing copy of the same bytes is reused. Past the last number the first
// copy is replaced: a file damaged again and again keeps its ten versions.
constexpr int MAX_DAMAGED_COPIES = 10;

std::string CopyName(const std::string& path, const std::string& bytes) {
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::string existing;
        const int read = os::ReadRegularFile(name, existing, static_cast<int64_t>(bytes.size()));
        if (read == os::READ_MISSING || (read == os::READ_OK && existing == bytes))
            return name;
    }
    return path + ".damaged";
}

// True when a copy of the bytes now lies beside the file.
bool KeepDamagedCopy(const std::string& path, const std::string& bytes) {
    const std::string copy = CopyName(path, bytes);
    std::string error;
    if (!os::WriteFileAtomic(copy, bytes, &error)) {
        TLogger::Log("TDataXmlStorage",
                     "Could not keep a copy of the damaged file as ~" + copy + "~: " + error + ".",
                     LOG_SAVE | LOG_WRN);
        return false;
    }
    TLogger::Log("TDataXmlStorage", "A copy of the damaged file is kept as ~" + copy + "~.",
                 LOG_SAVE | LOG_WRN);
    return true;
}

// The one name a file goes by here, however the caller spelled its path.
std::string Identity(const std::string& path) {
    std::error_code ec;
    auto name = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec)
        name = std::filesystem::absolute(path, ec).lexically_normal();
    return name.string();
}

std::set<std::string>& LeftAlone() {
    static std::set<std::string> files;
    return files;
}

} // namespace

void TDataXmlStorage::SetRootNodeKey(const TObjectPtr& key) {
    const std::string* text = AsString(key.get());
    rootNodeKey = TLowerString(text ? *text : std::string());
}

void TDataXmlStorage::LeaveAlone(const std::string& path) {
    LeftAlone().insert(Identity(path));
}

int TDataXmlStorage::IsLeftAlone(const std::string& path) {
    return LeftAlone().count(Identity(path)) ? 1 : 0;
}

void TDataXmlStorage::ForgetLeftAlone() {
    LeftAlone().clear();
}

TDataPtr TDataXmlStorage::_Refuse(const std::string& path, const std::string& why) {
    lastLoad = LOAD_UNREAD;
    lastLoadReason = why;
    if (probeOnly)
        return nullptr;
    LeaveAlone(path);
    TLogger::Log("TDataXmlStorage",
                 "~" + path + "~ cannot be read (" + why + "). It is left alone; its values are not used.",
                 LOG_SAVE | LOG_ERR);
    return nullptr;
}

TDataPtr TDataXmlStorage::_Damaged(const std::string& path, const std::string& bytes, const std::string& why,
                                   const TDataPtr& partial) {
    lastLoadReason = why;
    if (probeOnly) {
        lastLoad = LOAD_DAMAGED;
        return partial;
    }
    TLogger::Log("TDataXmlStorage",
                 "~" + path + "~ " + why +
                     (partial ? "; using the values that could be read." : "; its values are not used."),
                 LOG_SAVE | LOG_ERR);
    if (bytes.empty() || KeepDamagedCopy(path, bytes)) {
        lastLoad = LOAD_DAMAGED;
    } else {
        // Without a copy the next save would erase what may still be mended
        // by hand.
        lastLoad = LOAD_UNREAD;
        LeaveAlone(path);
        TLogger::Log("TDataXmlStorage", "~" + path + "~ is left alone until it can be copied.",
                     LOG_SAVE | LOG_WRN);
    }
    return partial;
}

TDataPtr TDataXmlStorage::Load(const std::string& path) {
    lastLoad = LOAD_OK;
    lastLoadReason.clear();
    std::string bytes;
    std::string why;
    switch (os::ReadRegularFile(path, bytes, os::DEFAULT_MAX_READ, &why)) {
    case os::READ_OK:
        break;
    case os::READ_MISSING:
        lastLoad = LOAD_MISSING;
        if (!probeOnly)
            TLogger::Log("TDataXmlStorage", "No file ~" + path + "~ yet; starting empty.",
                         LOG_SAVE | LOG_INFO);
        return nullptr;
    case os::READ_TOO_LARGE:
        return _Refuse(path, "too large: " + why);
    default:
        return _Refuse(path, why);
    }
    if (bytes.empty())
        return _Damaged(path, bytes, "is empty", nullptr);
    if (bytes.size() > static_cast<size_t>(TXmlHelper::MAX_DOCUMENT_BYTES))
        return _Damaged(path, bytes, "is too large (" + std::to_string(bytes.size()) + " bytes) to be read",
                        nullptr);

    TXmlHelper xml;
    xml.allowRecovery = 1;
    // Creating an empty document for an unparsable file keeps the helper
    // quiet; the reason is logged here instead.
    xml.LoadDocument(path, "", 1);
    if (!xml.GetRootNode())
        return _Damaged(path, bytes, "could not be parsed", nullptr);
    xmlNodePtr start = xml.FindElementNodeLS(nullptr, rootNodeKey.ToString());
    if (!start)
        return _Damaged(path, bytes, "holds no element ~" + rootNodeKey.ToString() + "~", nullptr);
    auto data = TData::Create();
    _LoadValueFromXml(xml, start, data);
    if (xml.damaged)
        return _Damaged(path, bytes, "is damaged", data);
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
