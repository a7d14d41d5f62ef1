// Files we may not or cannot read: the log gives the system's reason, the
// file is left exactly as it is, and no later save replaces it, since nothing
// of it was kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/TData.h"
#include "platform/os/OsFiles.h"
#include "profiles/PermissionTestSupport.h"
#include "profiles/StorageTestSupport.h"
#include "profiles/TDataXmlStorage.h"

namespace {

using storagetest::ReadBytes;
using storagetest::StorageTest;
using storagetest::WithoutModeOverride;
using storagetest::WriteBytes;

// Makes files that cannot be opened, are not regular files, are too large, or are damaged where no
// copy can be made, and checks the load state, the log and the refusal of later saves. That
// refusal outlives the storage object: the saves go through a new TDataXmlStorage, so the paths to
// leave alone are shared state, which ForgetLeftAlone clears. Cases resting on mode bits run
// inside a WithoutModeOverride block and are passed over when it reports that it could not take
// effect. The last test covers the opposite case, where copies can be made and each different
// damage gets one.
class StorageUnread : public StorageTest {};

// 96 bytes in all. Tests below cut it at fixed lengths, so a change to this text moves where those
// cuts fall.
const std::string kGood = "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"Old Joe\"/>\n"
                          "\t<currentLevelNumber value=\"20\"/>\n</data>\n";

TDataPtr Replacement() {
    auto d = TData::Create();
    d->AddString("name", "defaults");
    return d;
}

// What a file looks like from outside: its kind, mode, size and, for a
// readable regular file, its bytes.
std::string Describe(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself instead of following it, so a link loop or a link into a locked
    // folder can still be described.
    if (::lstat(path.c_str(), &st) != 0)
        return "none";
    // The mode includes the file type bits, so a change of kind shows too. A regular file of mode
    // 0644 holding kGood gives "33188/96".
    std::string text = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size);
    if (S_ISLNK(st.st_mode))
        text += "->" + std::filesystem::read_symlink(path).string();
    return text;
}

TEST_F(StorageUnread, UnreadableFilesAreNamedWithTheSystemsReasonAndNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
        bool needsModes; // only when mode bits stop this process
    } cases[] = {
        {"mode 000",
         [](const std::string& p) {
             WriteBytes(p, kGood);
             ::chmod(p.c_str(), 0);
         },
         std::strerror(EACCES), true},
        {"folder without search right",
         [](const std::string& p) {
             // Mode 0600 lacks the search bit, so nothing inside the folder can be reached by
             // name. The inner file has to be written before the bit goes.
             std::filesystem::create_directory(p + ".locked");
             WriteBytes(p + ".locked/inner.xml", kGood);
             ::chmod((p + ".locked").c_str(), 0600);
             // A relative target is resolved from the folder the link lies in, so the bare file
             // name is enough.
             std::filesystem::create_symlink(
                 std::filesystem::path(p).filename().string() + ".locked/inner.xml", p);
         },
         std::strerror(EACCES), true},
        {"link loop",
         [](const std::string& p) {
             // Two links that point at each other; following either one ends in ELOOP.
             std::filesystem::create_symlink(std::filesystem::path(p).filename().string() + ".other", p);
             std::filesystem::create_symlink(std::filesystem::path(p).filename().string(), p + ".other");
         },
         std::strerror(ELOOP), false},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file",
         false},
        {"larger than any read (sparse)",
         [](const std::string& p) {
             WriteBytes(p, kGood);
             // Growing the file leaves a hole instead of writing data, so being one byte over the
             // limit costs hardly any disk space.
             std::filesystem::resize_file(p, static_cast<uintmax_t>(os::DEFAULT_MAX_READ) + 1);
         },
         "too large", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDataXmlStorage::ForgetLeftAlone();
        // The address difference is the index of the case, giving case0.xml, case1.xml and so on,
        // so no case meets the files of another.
        const std::string path = Path(std::string("case") + std::to_string(&c - cases) + ".xml");
        c.make(path);
        const std::string before = Describe(path);
        // Only the log's length at this point is used below, to cut off what earlier cases logged.
        const std::string logBefore = Log();
        {
            WithoutModeOverride lowered;
            // A process that overrides mode bits, as root does, would simply read the file, and
            // the case would test nothing.
            if (c.needsModes && !lowered.ok) {
                std::cout << "cannot give up the mode override; \"" << c.what << "\" not tested" << std::endl;
                continue;
            }
            TDataXmlStorage storage;
            EXPECT_EQ(storage.Load(path), nullptr);
            EXPECT_EQ(storage.lastLoad, TDataXmlStorage::LOAD_UNREAD);
            EXPECT_NE(storage.lastLoadReason.find(c.reason), std::string::npos) << storage.lastLoadReason;
            // A save of defaults at the end of the run must not erase it.
            EXPECT_EQ(TDataXmlStorage().Save(path, Replacement()), TDataXmlStorage::SAVE_FAILED);
        }
        EXPECT_EQ(Describe(path), before);
        const std::string log = Log().substr(logBefore.size());
        EXPECT_NE(log.find("~" + path + "~ cannot be read ("), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find("It is left alone"), std::string::npos) << log;
        EXPECT_EQ(log.find("could not be parsed"), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        ::chmod(path.c_str(), 0644);
        // Only one case has a ".locked" folder. The error_code overload keeps the call from
        // throwing in the others, and the restored rights let the folder be emptied again.
        std::error_code ec;
        std::filesystem::permissions(path + ".locked", std::filesystem::perms::owner_all, ec);
    }
}

TEST_F(StorageUnread, ADamagedFileThatCannotBeCopiedIsNotReplaced) {
    // Truncated: some values read, the rest could still be mended by hand.
    const std::string damaged = kGood.substr(0, kGood.size() - 30);
    const std::string folder = Path("readonly");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/p.xml";
    WriteBytes(path, damaged);
    ::chmod(folder.c_str(), 0555);
    {
        WithoutModeOverride lowered;
        if (!lowered.ok)
            GTEST_SKIP() << "cannot give up the mode override";
        TDataXmlStorage storage;
        auto d = storage.Load(path);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetString("name"), "Old Joe");
        // The values that could be read are handed out, yet the state is LOAD_UNREAD because no
        // copy was kept. A caller cannot tell this from the returned pointer alone.
        EXPECT_EQ(storage.lastLoad, TDataXmlStorage::LOAD_UNREAD);
    }
    // Even once the folder could take the new file, the old one stays.
    ::chmod(folder.c_str(), 0755);
    // The folder is writable again, so only the remembered path can make this save fail.
    EXPECT_EQ(TDataXmlStorage().Save(path, Replacement()), TDataXmlStorage::SAVE_FAILED);
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_NE(Log().find("Could not keep a copy of the damaged file"), std::string::npos) << Log();
    EXPECT_NE(Log().find(std::strerror(EACCES)), std::string::npos) << Log();
}

TEST_F(StorageUnread, AnEarlierDamagedCopyIsNotOverwrittenByAnotherDamage) {
    const std::string path = Path("p.xml");
    // The first cut ends inside the name element, the second inside the element after it, so the
    // two damaged files differ in their bytes.
    const std::string first = kGood.substr(0, 40), second = kGood.substr(0, 60);
    WriteBytes(path, first);
    TDataXmlStorage().Load(path);
    WriteBytes(path, second);
    TDataXmlStorage().Load(path);
    // The same damage again needs no further copy.
    TDataXmlStorage().Load(path);
    // The second load finds ".damaged" holding other bytes and takes the next number; the third
    // finds its bytes already kept in ".damaged-2".
    EXPECT_EQ(ReadBytes(path + ".damaged"), first);
    EXPECT_EQ(ReadBytes(path + ".damaged-2"), second);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-3"));
}

} // namespace
