#pragma once
// Small accessors of libxml2 nodes shared by the XML helper's source files.
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "resources/ResourceText.h"

namespace XmlAccess {

inline const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

inline std::string FromXml(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

inline bool IsElement(xmlNodePtr n) {
    return n && n->type == XML_ELEMENT_NODE;
}

inline bool NameIs(xmlNodePtr n, const std::string& lowerName) {
    return n && n->name && ResText::Lower(FromXml(n->name)) == lowerName;
}

inline xmlAttrPtr FindAttr(xmlNodePtr node, const std::string& lowerName) {
    if (!IsElement(node))
        return nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (a->name && ResText::Lower(FromXml(a->name)) == lowerName)
            return a;
    }
    return nullptr;
}

// The literal text of a node list: text and CDATA, descending into elements.
// Entity references are skipped, never expanded: a few declarations and many
// references to them are how a small file becomes gigabytes of text.
inline void AppendLiteralText(xmlNodePtr first, std::string& out) {
    for (xmlNodePtr c = first; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char*>(c->content);
        else if (c->type == XML_ELEMENT_NODE)
            AppendLiteralText(c->children, out);
    }
}

inline std::string LiteralText(xmlNodePtr first) {
    std::string out;
    AppendLiteralText(first, out);
    return out;
}

inline std::string AttrValue(xmlNodePtr, xmlAttrPtr a) {
    return a ? LiteralText(a->children) : std::string();
}

inline bool InList(const std::vector<std::string>& list, const std::string& lowerName) {
    for (const auto& e : list) {
        if (ResText::Lower(e) == lowerName)
            return true;
    }
    return false;
}

} // namespace XmlAccess
