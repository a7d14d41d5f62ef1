#pragma once
// Stores a data container as an XML file and reads such a file back: the
// settings file and the player profiles live in this form. Each key becomes
// one element named after it, a leaf value travels in the element's "value"
// attribute, a nested container becomes nested elements. The layout (tabs,
// line breaks, number text) is built here so that files written by one run
// read back unchanged in the next and stay pleasant to diff by hand.
//
// Saving never touches the old file until the new one is complete on disk
// (os::WriteFileAtomic). A failed save leaves the old file as it was.
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>

#include "base/TData.h"
#include "base/TLowerString.h"
#include "base/TObject.h"

class TXmlHelper;

class TDataXmlStorage {
public:
    // Save results.
    static constexpr int SAVE_OK = 0;
    static constexpr int SAVE_FAILED = -1;

    // Keys starting with this text (any case) stay out of files: developer
    // switches must not leak into a player's settings. Empty: no filter.
    std::string ignoreKeysStartingWith = "DEV_";
    TLowerString rootNodeKey{std::string("data")};

    // How the last Load went.
    static constexpr int LOAD_OK = 0;
    static constexpr int LOAD_MISSING = 1;
    // Read in part or not at all; a copy of the bytes is kept (or there were
    // none), so replacing the file loses nothing.
    static constexpr int LOAD_DAMAGED = 2;
    // Not read (no permission, a link loop, no regular file, too large), or
    // damaged and no copy could be made: the file is left alone, Save
    // refuses to replace it for the rest of the run.
    static constexpr int LOAD_UNREAD = 3;

    // The container read from the file; null when the file is missing, cannot
    // be read at all or holds no element named like the root key. A damaged
    // (e.g. truncated) file gives what could be read, and a copy of it is kept
    // beside it as "<path>.damaged" so the next save does not erase the rest.
    // Every failure is logged with its reason (the system's words where the
    // system refused).
    TDataPtr Load(const std::string& path);
    // SAVE_OK when the file now holds `data` (null: an empty root), else
    // SAVE_FAILED with the old file unchanged and the reason logged. A file
    // left alone by a Load is never replaced.
    int Save(const std::string& path, const TDataPtr& data);

    int lastLoad = LOAD_MISSING;
    // Set to only look: Load then logs nothing, keeps no copy and leaves
    // nothing alone (for choosing among files).
    int probeOnly = 0;
    // Why the last Load did not give the whole file.
    std::string lastLoadReason;

    // The files Save will not replace in this run, compared by the file they
    // name (links and spellings of the path resolved).
    static void LeaveAlone(const std::string& path);
    static int IsLeftAlone(const std::string& path);
    static void ForgetLeftAlone();

    // Fills `data` from the element children of `node`; returns 0.
    int _LoadValueFromXml(TXmlHelper& xml, xmlNodePtr node, TDataPtr& data, int depth = 0);
    // Writes one entry below `parent` (null: the root element) with `depth`
    // tabs in front of a new element. 1 when a container was written, else 0.
    int _SaveValueToXml(TXmlHelper& xml, xmlNodePtr parent, const TLowerString& key, const TObjectPtr& value,
                        int depth);

    void SetRootNodeKey(const TLowerString& key) { rootNodeKey = key; }
    void SetRootNodeKey(const std::string& key) { rootNodeKey = TLowerString(key); }
    // A string object gives its text, any other object (or null) the empty text.
    void SetRootNodeKey(const TObjectPtr& key);
    void SetIgnoreKeysStartingWith(const std::string& prefix) { ignoreKeysStartingWith = prefix; }

    // The text a number is written as: whole numbers plainly, others with 17
    // significant places and a decimal point.
    static std::string NumberText(double value);
    // `text` with every byte sequence that XML 1.0 cannot carry (broken UTF-8,
    // control characters other than tab and line breaks) replaced by U+FFFD.
    // Such text written raw would make the whole file unreadable.
    static std::string XmlSafeText(const std::string& text, bool* changed = nullptr);
    // 1 when `name` can be an element name that reads back as written.
    static int IsStorableKey(const std::string& name);

    // The reader's limits, which every saved file stays within. The parser
    // refuses longer names, and in a larger document it may refuse to look
    // that far into its input (depending on how the values are laid out), so
    // a larger file could be written but not read back.
    static constexpr size_t MAX_KEY_BYTES = 50000;
    static constexpr size_t MAX_STORED_BYTES = 10000000;

private:
    TDataPtr _Refuse(const std::string& path, const std::string& why);
    TDataPtr _Damaged(const std::string& path, const std::string& bytes, const std::string& why,
                      const TDataPtr& partial);
    int _saveProblems = 0;
};
