#pragma once
// Shared pieces of the storage tests: scratch folders, file bytes, fixtures
// and the log file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/ModuleInit.h"
#include "core/TLogFile.h"
#include "core/TLogger.h"
#include "profiles/TDataXmlStorage.h"

namespace storagetest {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& name) {
    const char* src = std::getenv("BK_SOURCE_DIR");
    return std::string(src ? src : "../../..") + "/tests/profiles/fixtures/" + name;
}

// The file with its time stamp replaced by SAVED; `ok` tells whether the
// stamp had the written form "dd.mm.yyyy hh:mm".
inline std::string WithoutStamp(const std::string& bytes, bool* ok) {
    static const std::regex stamp(R"re(saved="\d\d\.\d\d\.\d{4} \d\d:\d\d")re");
    *ok = std::regex_search(bytes, stamp);
    return std::regex_replace(bytes, stamp, "saved=\"SAVED\"", std::regex_constants::format_first_only);
}

// The value="..." of the first `key` element of a written file; "" without one.
inline std::string StoredValueOf(const std::string& xml, const std::string& key) {
    const std::string open = "<" + key + " value=\"";
    const size_t at = xml.find(open);
    if (at == std::string::npos)
        return "";
    const size_t start = at + open.size();
    const size_t end = xml.find('"', start);
    return end == std::string::npos ? "" : xml.substr(start, end - start);
}

// Each test gets an empty folder of its own and a fresh log file.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeModules();
        // Files left alone by an earlier test are none of this one's business.
        TDataXmlStorage::ForgetLeftAlone();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::filesystem::absolute(std::string("scratch_") + info->test_suite_name() + "_" + info->name())
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        logFile = dir + "/log.txt";
        TLogFile::AppLogFile() = TLogFile::Create("App Log v1.0", logFile, 1);
        TLogger::setLogMode(LOG_ALL);
        TLogger::ResetMemory();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Log() const { return ReadBytes(logFile); }
    // Names in the folder other than the log file.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().filename() != "log.txt")
                names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
    std::string logFile;
};

} // namespace storagetest
