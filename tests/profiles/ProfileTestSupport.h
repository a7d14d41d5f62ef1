#pragma once
// Profile and settings tests run inside their scratch folder: the game keeps
// its files relative to the working directory ("config/profiles/...").
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/OsFiles.h"
#include "profiles/StorageTestSupport.h"

namespace profiletest {

class InScratchFolder : public storagetest::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        home = os::CurrentDir();
        ASSERT_TRUE(os::ChangeDir(dir));
    }
    void TearDown() override {
        os::ChangeDir(home);
        StorageTest::TearDown();
    }
    // A file below the scratch folder, with its folders.
    void Put(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
        storagetest::WriteBytes(relative, bytes);
    }
    void PutFixture(const std::string& relative, const std::string& fixture) {
        Put(relative, storagetest::ReadBytes(storagetest::Fixture(fixture)));
    }

    // The log lines holding `needle`, each from its source on (a source
    // repeated from the line before is written as blanks, left out here).
    std::vector<std::string> LogLinesWith(const std::string& needle) const {
        std::vector<std::string> lines;
        std::istringstream in(Log());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t bar = line.find(" | ");
            if (bar == std::string::npos || line.find(needle) == std::string::npos)
                continue;
            const size_t start = line.find_first_not_of(' ', bar + 3);
            lines.push_back(line.substr(start));
        }
        return lines;
    }

    std::string home;
};

} // namespace profiletest
