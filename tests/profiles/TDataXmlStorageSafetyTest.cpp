// Saving never loses the old file, and nothing a container holds can make a
// saved file unreadable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include "base/TData.h"
#include "core/TLogFile.h"
#include "profiles/StorageTestSupport.h"
#include "profiles/TDataXmlStorage.h"
#include "resources/TXmlHelper.h"

namespace {

using storagetest::ReadBytes;
using storagetest::StorageTest;
using storagetest::WriteBytes;

// Makes saves fail, collide or carry awkward content, then checks that the target still holds one
// whole readable document and that no temporary file stays behind. The cases follow one pattern:
// put an old file or some obstacle in place, call Save, then compare the bytes, the folder's
// entries, the log and what Load returns. Some of them need real processes: a forked child gives
// up root so that folder permissions apply, and two forked writers race for one path. SAVE_OK does
// not promise that each entry was stored, since entries with unusable keys are dropped and logged.
class StorageSafety : public StorageTest {};

// The name "new" differs from the "old" that the tests put into existing files, so the content
// shows which document is on disk.
TDataPtr Sample() {
    auto d = TData::Create();
    d->AddString("name", "new");
    d->AddNumber("coins", 9);
    return d;
}

// Runs the save as an unprivileged user when the tests run as root, whom
// folder permissions do not stop. Returns the save's result; the child logs
// to a file of its own, which it may write.
std::string ChildLogPath() {
    // The name depends on the calling process. SaveAsOrdinaryUser therefore takes it before the
    // fork; asked for in the child, it would name another file than the one the parent reads
    // later.
    return "/tmp/bk_storage_" + std::to_string(::getpid()) + "_child.log";
}

// Root without the right to change its user cannot run the case at all.
constexpr int NOT_TESTABLE = 98;

// Forks a child that gives up root, saves there and passes the result back as its exit code.
// Without root the save simply runs in this process and logs to the usual file.
int SaveAsOrdinaryUser(const std::string& path) {
    if (::geteuid() != 0)
        return TDataXmlStorage().Save(path, Sample());
    const std::string childLog = ChildLogPath();
    // Created by root before the fork and opened to everyone, as the umask may have taken away the
    // write permission the child needs.
    storagetest::WriteBytes(childLog, "");
    ::chmod(childLog.c_str(), 0666);
    // Giving up root cannot be undone, so it has to happen in a process that ends afterwards.
    const pid_t pid = ::fork();
    if (pid == 0) {
        TLogFile::AppLogFile() = TLogFile::Create("App Log v1.0", childLog, 1);
        // The group goes first: once the user is no longer root, changing the group would be
        // refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        // Exit codes carry the result: 20 for saved, 21 for failed, 22 for anything else, and 100
        // above when root could not be given up. Leaving through _exit keeps the child from
        // running on into the rest of the tests.
        const int r = TDataXmlStorage().Save(path, Sample());
        ::_exit(r == TDataXmlStorage::SAVE_OK ? 20 : (r == TDataXmlStorage::SAVE_FAILED ? 21 : 22));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gets -1, which like 22 ends in the failure
    // below.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 20)
        return TDataXmlStorage::SAVE_OK;
    if (code == 21)
        return TDataXmlStorage::SAVE_FAILED;
    if (code == 100)
        return NOT_TESTABLE;
    ADD_FAILURE() << "the unprivileged save ended with " << status;
    return 99;
}

TEST_F(StorageSafety, FailedSaveKeepsTheOldFile) {
    const std::string oldBytes = "<?xml version=\"1.0\"?>\n<data saved=\"01.01.2020 10:00\">\n\n"
                                 "\t<name value=\"old\"/>\n</data>\n";
    struct Case {
        const char* what;
        std::function<std::string(const std::string& folder)> prepare; // returns the path to save to
        std::function<int(const std::string& path)> save;
    } cases[] = {
        {"read-only folder",
         [&](const std::string& folder) {
             // The file has to be written before its folder is locked. Mode 0555 still lets others
             // list the folder and reach the file, but not create a temporary one beside it.
             WriteBytes(folder + "/p.xml", oldBytes);
             ::chmod((folder + "/p.xml").c_str(), 0644);
             ::chmod(folder.c_str(), 0555);
             return folder + "/p.xml";
         },
         SaveAsOrdinaryUser},
        {"missing folder", [](const std::string& folder) { return folder + "/not/there/p.xml"; },
         [](const std::string& path) { return TDataXmlStorage().Save(path, Sample()); }},
        {"name is a folder",
         [](const std::string& folder) {
             // A folder already holds the target's name, so a finished file could not take its
             // place.
             std::filesystem::create_directory(folder + "/p.xml");
             return folder + "/p.xml";
         },
         [](const std::string& path) { return TDataXmlStorage().Save(path, Sample()); }},
        {"invalid root name",
         [&](const std::string& folder) {
             WriteBytes(folder + "/p.xml", oldBytes);
             return folder + "/p.xml";
         },
         [](const std::string& path) {
             TDataXmlStorage storage;
             // A space cannot be part of an element name, so a document with this root could not
             // be parsed again.
             storage.SetRootNodeKey(std::string("has space"));
             return storage.Save(path, Sample());
         }},
        {"too large to read back",
         [&](const std::string& folder) {
             WriteBytes(folder + "/p.xml", oldBytes);
             return folder + "/p.xml";
         },
         [](const std::string& path) {
             auto d = Sample();
             // The value alone is as long as the largest document that can be read, and the markup
             // around it pushes the whole beyond that.
             d->AddString("huge", std::string(static_cast<size_t>(TXmlHelper::MAX_DOCUMENT_BYTES), 'x'));
             return TDataXmlStorage().Save(path, d);
         }},
    };
    int n = 0;
    bool permissionCaseRan = true;
    for (const auto& c : cases) {
        // A folder of its own the unprivileged user can reach.
        const std::string folder =
            "/tmp/bk_storage_" + std::to_string(::getpid()) + "_" + std::to_string(n++);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        // Runs before the listing, so what it creates counts as already there and only additions
        // or losses by the save show up.
        const std::string path = c.prepare(folder);
        std::vector<std::string> before;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            before.push_back(e.path().string());
        // False for the missing folder and for the folder in the file's place, where there are no
        // old bytes to compare.
        const bool hadFile = std::filesystem::is_regular_file(path);

        const int result = c.save(path);
        if (result == NOT_TESTABLE) {
            std::cout << "cannot drop privileges; \"" << c.what << "\" not tested" << std::endl;
            permissionCaseRan = false;
            ::chmod(folder.c_str(), 0755);
            std::filesystem::remove_all(folder);
            continue;
        }
        EXPECT_EQ(result, TDataXmlStorage::SAVE_FAILED) << c.what;
        if (hadFile) {
            EXPECT_EQ(ReadBytes(path), oldBytes) << c.what;
        }
        std::vector<std::string> after;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            after.push_back(e.path().string());
        EXPECT_EQ(after, before) << c.what << ": no temporary may be left";

        ::chmod(folder.c_str(), 0755);
        std::filesystem::remove_all(folder);
    }
    // Every failure is logged as a save error.
    const std::string log = Log() + (::geteuid() == 0 ? ReadBytes(ChildLogPath()) : std::string());
    EXPECT_NE(log.find("SAVE ERR"), std::string::npos) << log;
    if (permissionCaseRan) {
        EXPECT_NE(log.find("cannot create the temporary file: Permission denied. The old file is kept."),
                  std::string::npos)
            << log;
    }
    // Without root this file was not created; removing a missing file is no error.
    std::filesystem::remove(ChildLogPath());
}

TEST_F(StorageSafety, LeftoversUnderTemporaryNamesNeitherBlockNorAreWrittenThrough) {
    const std::string path = Path("p.xml");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0600);
    // What an earlier writer of fixed temporary names could leave, or anyone
    // could plant: a folder, a half-written file, a link to another file.
    std::filesystem::create_directory(path + ".tmp");
    WriteBytes(path + ".part", "half-written junk from an earlier crash");
    WriteBytes(Path("victim.txt"), "untouched");
    std::filesystem::create_symlink(Path("victim.txt"), path + ".tmp-1");
    // Repeated so that later saves also meet whatever an earlier one left in the folder.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(TDataXmlStorage().Save(path, Sample()), TDataXmlStorage::SAVE_OK) << round;
    }
    // Had the save opened the planted link for writing, the new document would have ended up in
    // this file.
    EXPECT_EQ(ReadBytes(Path("victim.txt")), "untouched");
    EXPECT_EQ(ReadBytes(path + ".part"), "half-written junk from an earlier crash");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"p.xml", "p.xml.part", "p.xml.tmp", "p.xml.tmp-1", "victim.txt"}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement takes over the old file's permissions, so a private file stays private.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto back = TDataXmlStorage().Load(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetString("name"), "new");
}

TEST_F(StorageSafety, TwoProcessesSavingAtOnceAlwaysLeaveAWholeDocument) {
    const std::string path = Path("shared.xml");
    // The reader below starts at once and needs a complete file from its first pass on.
    ASSERT_EQ(TDataXmlStorage().Save(path, Sample()), TDataXmlStorage::SAVE_OK);
    // Each writer saves 100 times a container that is only right when whole:
    // its entries all carry the writer's mark and their count.
    auto saveMany = [&](const std::string& mark) {
        for (int i = 0; i < 100; ++i) {
            auto d = TData::Create();
            // The length grows from 200 to 299 characters over the rounds, so successive documents
            // differ in size and a leftover tail or a cut would break the markup.
            for (int k = 0; k < 50; ++k)
                d->AddString("e" + std::to_string(k), mark + std::string(static_cast<size_t>(200 + i), 'x'));
            d->AddNumber("count", 50);
            if (TDataXmlStorage().Save(path, d) != TDataXmlStorage::SAVE_OK)
                return false;
        }
        return true;
    };
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // The child leaves through _exit in the next statement, so it cannot go on to fork a
        // writer itself or enter the reading loop.
        writers[w] = ::fork();
        if (writers[w] == 0)
            ::_exit(saveMany(w == 0 ? "A" : "B") ? 0 : 1);
    }
    // Read while they write; every read must see one writer's whole document.
    int reads = 0;
    int status[2] = {0, 0};
    bool done[2] = {false, false};
    while (!done[0] || !done[1]) {
        for (int w = 0; w < 2; ++w) {
            // WNOHANG returns at once, with 0 while the writer is still running. The done flag
            // keeps a writer that was already collected from being waited for again, which would
            // be an error.
            if (!done[w] && ::waitpid(writers[w], &status[w], WNOHANG) == writers[w])
                done[w] = true;
        }
        // Parses the bytes directly instead of calling Load, which would put a ".damaged" copy
        // into the folder if it met a partial document.
        auto xml = TXmlHelper::CreateFromString(ReadBytes(path));
        EXPECT_NE(xml->GetRootNode(), nullptr) << "read " << reads << " found a partial document";
        ++reads;
    }
    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w;
    auto back = TDataXmlStorage().Load(path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetInt("count"), 50);
    // Either writer may have been last. The first entry tells which, and the other 49 must carry
    // the same mark.
    const char mark = back->GetString("e0")[0];
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(back->GetString("e" + std::to_string(k))[0], mark) << k;
    EXPECT_EQ(Entries(), std::vector<std::string>{"shared.xml"});
}

TEST_F(StorageSafety, SavingNeverReadsTheOldFile) {
    // A stale entry in the old file must not survive into the new one.
    const std::string path = Path("p.xml");
    WriteBytes(path, "<data><stale value=\"1\"/><name value=\"old\" extra=\"x\">text</name></data>");
    ASSERT_EQ(TDataXmlStorage().Save(path, Sample()), TDataXmlStorage::SAVE_OK);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.find("stale"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("extra"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<name value=\"new\"/>"), std::string::npos) << bytes;
}

TEST_F(StorageSafety, UnwritableKeysAndTextKeepTheFileReadable) {
    auto d = TData::Create();
    d->AddString("good", "kept");
    // From here to the bad bytes, the keys cannot serve as element names: a space, a leading
    // digit, markup, a colon, nothing at all, and bytes that are not UTF-8. The save drops these
    // entries and still succeeds.
    d->AddString("two words", "dropped");
    d->AddString("1st", "dropped");
    d->AddString("a<b", "dropped");
    d->AddString("ns:key", "dropped");
    d->AddString("", "dropped");
    d->AddString("bad\xFF\xFEname", "dropped");
    // The zero byte is appended as a character because a string built from a literal would stop at
    // it.
    d->AddString("control", std::string("bell\x07 nul") + '\0' + "end");
    // Holds a lead byte without its follower, two bytes that cannot occur in UTF-8, and a
    // surrogate encoded in three bytes. They come back as one, two and three replacement
    // characters.
    d->AddString("broken", "caf\xC3 \xFF\xFE ok \xED\xA0\x80");
    auto self = TData::Create();
    self->AddString("inner", "x");
    d->Add("loop", self);
    // Following this without a depth limit would not end; the save has to stop at some level and
    // still write a readable file.
    self->Add("again", self); // a container that holds itself
    TDataXmlStorage storage;
    ASSERT_EQ(storage.Save(Path("odd.xml"), d), TDataXmlStorage::SAVE_OK);
    // Takes the container out of itself again, so that the loop does not outlast the save.
    self->Remove("again");

    auto back = TDataXmlStorage().Load(Path("odd.xml"));
    ASSERT_NE(back, nullptr) << ReadBytes(Path("odd.xml"));
    EXPECT_EQ(back->GetString("good"), "kept");
    for (const char* key : {"two words", "1st", "a<b", "ns:key", "", "bad\xFF\xFEname"})
        EXPECT_EQ(back->Has(key), 0) << key;
    // U+FFFD, the replacement character, in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(back->GetString("control"), "bell" + r + " nul" + r + "end");
    EXPECT_EQ(back->GetString("broken"), "caf" + r + " " + r + r + " ok " + r + r + r);
    EXPECT_EQ(back->GetString("loop::inner"), "x");
    EXPECT_NE(Log().find("no valid element name"), std::string::npos);
    EXPECT_NE(Log().find("nested too deeply"), std::string::npos);
}

TEST_F(StorageSafety, WhatSaveAcceptsLoadReadsBack) {
    const size_t maxBytes = TDataXmlStorage::MAX_STORED_BYTES;
    const size_t maxKey = TDataXmlStorage::MAX_KEY_BYTES;
    // Values of the given sizes under keys v0, v1, ...; the whole document
    // stays just below or goes just above the stored-file bound.
    struct Case {
        std::string name;
        std::vector<size_t> values;
        std::string key;
        int result;
        // Separate from the result, because a key over the limit loses its entry while the save
        // still reports success.
        bool keyReadBack;
    } cases[] = {
        {"one value filling the file", {maxBytes - 200}, "k", TDataXmlStorage::SAVE_OK, true},
        // Several long values in a row made the parser give up in a 10 MB
        // file of 12 MB values; within the bound they read back.
        {"long values in a row",
         {1000000, 1000000, 1000000, 1000000, 1000000, 4999000},
         "k",
         TDataXmlStorage::SAVE_OK,
         true},
        {"one byte too many", {maxBytes}, "k", TDataXmlStorage::SAVE_FAILED, false},
        {"longest key", {1}, std::string(maxKey, 'k'), TDataXmlStorage::SAVE_OK, true},
        {"key one byte too long", {1}, std::string(maxKey + 1, 'k'), TDataXmlStorage::SAVE_OK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("long.xml");
        // A copy left by an earlier round would make the check for damage fail in this one.
        std::filesystem::remove(path + ".damaged");
        WriteBytes(path, "<data><name value=\"old\"/></data>");
        auto d = TData::Create();
        d->AddString("name", "new");
        d->AddString(c.key, "x");
        for (size_t i = 0; i < c.values.size(); ++i) {
            // A character that must be escaped is read back as one.
            std::string value(c.values[i], 'v');
            // Takes five bytes in the file, as "&amp;", but must count as one after loading. Left
            // escaped, a value of 1 byte would come back with 5.
            value[0] = '&';
            d->AddString("v" + std::to_string(i), value);
        }
        ASSERT_EQ(TDataXmlStorage().Save(path, d), c.result);
        auto back = TDataXmlStorage().Load(path);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        // After a refused save, Load must find the document written at the start of the round,
        // hence "old".
        if (c.result == TDataXmlStorage::SAVE_FAILED) {
            EXPECT_EQ(back->GetString("name"), "old");
            EXPECT_NE(Log().find("more than a stored file may hold. The old file is kept."),
                      std::string::npos);
            continue;
        }
        EXPECT_EQ(back->GetString("name"), "new");
        EXPECT_EQ(back->Has(c.key), c.keyReadBack ? 1 : 0);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(back->GetString("v" + std::to_string(i)).size(), c.values[i]) << i;
    }
}

TEST_F(StorageSafety, XmlSafeTextKeepsValidText) {
    struct Case {
        std::string in;
        // Malformed bytes are replaced one by one, so the cut-off E2 82 gives two marks. U+FFFE is
        // properly encoded but not allowed in XML, and its three bytes give a single mark.
        std::string out;
        bool changed;
    } cases[] = {
        {"plain", "plain", false},
        {"tab\tline\ncr\r", "tab\tline\ncr\r", false},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8D\xAD", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8D\xAD", false},
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", true},                                 // overlong
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},                 // overlong 3-byte
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD", true},                                         // U+FFFE
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true}, // past U+10FFFF
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD", true},                           // cut short
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag alone fails:
        // for "plain" it begins as true and must become false.
        bool changed = !c.changed;
        EXPECT_EQ(TDataXmlStorage::XmlSafeText(c.in, &changed), c.out) << c.in;
        EXPECT_EQ(changed, c.changed) << c.in;
    }
}

} // namespace
