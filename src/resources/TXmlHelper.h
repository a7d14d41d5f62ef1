#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TResourceConfig;
class TData;

// The XML access layer of the manifests and of the stored data containers:
// loading documents, case-insensitive lookups of values with defaults, and
// path-based node creation for writing.
//
// Documents come from files we do not control. They are read as plain files
// only (no stream protocols), bounded in size, and parsed without network
// access, entity substitution or external DTDs.
class TXmlHelper {
public:
    // Larger documents are refused unread; the game's manifests are a few kB.
    static constexpr long MAX_DOCUMENT_BYTES = 16L * 1024 * 1024;
    // libxml2 compares each attribute with every earlier one of its element,
    // so an element with very many takes time quadratic in their number. No
    // file of ours needs more than a handful.
    static constexpr int MAX_ATTRIBUTES = 256;

    std::string filename;
    xmlDocPtr xmlDoc = nullptr;
    // With recovery a damaged document (truncated, unclosed elements) keeps
    // what could be read and `damaged` is set; without it such a document is
    // refused. Manifests load what they can; stored data must not be
    // half-read and written back.
    int allowRecovery = 0;
    int damaged = 0;
    // Why the file could not be read (the system's reason, or "not a
    // regular file"); empty when it was read.
    std::string readError;

    TXmlHelper() = default;
    ~TXmlHelper();
    TXmlHelper(const TXmlHelper&) = delete;
    TXmlHelper& operator=(const TXmlHelper&) = delete;

    static std::shared_ptr<TXmlHelper> Create(const std::string& file, const std::string& rootName = "",
                                              int createIfMissing = 0);
    static std::shared_ptr<TXmlHelper> CreateFromString(const std::string& text);
    // A scan in time linear in the size, before the parser sees the bytes:
    // 0 (and `reason` set) when an element holds more than MAX_ATTRIBUTES.
    // Every document is checked so, whoever reads it.
    static int WithinParseLimits(std::string_view bytes, std::string* reason = nullptr);

    xmlDocPtr LoadDocument(const std::string& file, const std::string& rootName = "",
                           int createIfMissing = 0);
    static xmlDocPtr CreateDocument(const std::string& rootName);
    static xmlNodePtr CreateRootNode(xmlDocPtr doc, const std::string& name);

    xmlNodePtr GetRootNode() const;
    static std::vector<xmlNodePtr> GetNodeChildElements(xmlNodePtr node);
    static xmlNodePtr FindChild(xmlNodePtr node, const std::string& name);
    static xmlNodePtr FindElementNode(xmlNodePtr node, const std::string& name);
    xmlNodePtr FindElementNodeLS(xmlNodePtr node, const std::string& lowerName) const;
    xmlNodePtr FindRootChild(const std::string& name) const;

    static std::string GetNodeName(xmlNodePtr node);
    // Texts are read literally: entity references are skipped, not expanded.
    static std::string GetNodeContent(xmlNodePtr node);
    // The text and CDATA of a node list (an element's or an attribute's
    // children), descending into elements.
    static std::string GetLiteralText(xmlNodePtr first);
    static int HasAttribute(xmlNodePtr node, const std::string& name);
    static std::string GetAttribute(xmlNodePtr node, const std::string& name);
    static std::string FindAttribute(xmlNodePtr node, const std::string& name,
                                     const std::string& defaultValue);

    static int HasValue(xmlNodePtr node, const std::string& names,
                        const std::vector<std::string>& childNodeNames = {});
    static std::string FindValue(xmlNodePtr node, const std::string& names, const std::string& defaultValue,
                                 const std::string& logMessage = "",
                                 const std::vector<std::string>& childNodeNames = {});
    static int FindValueInt(xmlNodePtr node, const std::string& names, int defaultValue,
                            const std::string& logMessage = "",
                            const std::vector<std::string>& childNodeNames = {});
    static float FindValueFloat(xmlNodePtr node, const std::string& names, int defaultValue,
                                const std::string& logMessage = "",
                                const std::vector<std::string>& childNodeNames = {});
    static float FindValueBool(xmlNodePtr node, const std::string& names, int defaultValue,
                               const std::string& logMessage = "",
                               const std::vector<std::string>& childNodeNames = {});

    static std::shared_ptr<TResourceConfig>
    LoadValuesToData(xmlNodePtr node, std::shared_ptr<TResourceConfig> data,
                     const std::vector<std::string>& names,
                     const std::vector<std::string>& childNodeNames = {});
    static std::shared_ptr<TResourceConfig>
    LoadAllValuesToData(xmlNodePtr node, std::shared_ptr<TResourceConfig> data,
                        const std::vector<std::string>& ignoreNames = {});

    // The same for the program's data containers (settings, profiles).
    static std::shared_ptr<TData> LoadValuesToData(xmlNodePtr node, std::shared_ptr<TData> data,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& childNodeNames = {});
    static std::shared_ptr<TData> LoadAllValuesToData(xmlNodePtr node, std::shared_ptr<TData> data,
                                                      const std::vector<std::string>& ignoreNames = {});

    static int GetNodeDepth(xmlNodePtr node);
    xmlNodePtr GetNode(xmlNodePtr node, const std::string& path, int createIfMissing = 1);
    int _SetNodeContent(const std::string& path, const std::string& content, xmlNodePtr node = nullptr);
    int _SetNodeAttribute(const std::string& path, const std::string& attributeName, const std::string& value,
                          xmlNodePtr node = nullptr);

private:
    void _Free();
    // Searches one alternative; 1 and `out` set when found.
    static int _FindOne(xmlNodePtr node, const std::string& lowerName, const std::string& names,
                        const std::vector<std::string>& childNodeNames, int depth, std::string& out);
};
