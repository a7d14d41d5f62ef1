#pragma once
// A fresh sound manager per test on the engine the test names, with the log
// file at hand and a paced update loop like the game's (30 steps a second).

#include "AudioTestSupport.h"

#include "app/ModuleInit.h"
#include "audio/AudioModule.h"
#include "audio/TSoundManager.h"
#include "platform/audio/TAudioDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class AudioFixture : public ::testing::Test {
protected:
    // Starts the module with the engine configured, and makes the manager.
    TSoundManager* StartManager(const std::string& engine) {
        InitializeModules();
        MarkLog();
        InitializeAudioModule();
        TSoundManager::SetAudioEngine(engine);
        return TSoundManager::GetInstance();
    }
    void TearDown() override {
        InitializeAudioModule();
        TAudioDriver::Init("NONE");
    }
    // The log file lives for the whole test program; each test reads only what
    // came after its own start.
    void MarkLog() {
        std::ifstream f("log.app.txt", std::ios::binary | std::ios::ate);
        logMark_ = f ? static_cast<std::streamoff>(f.tellg()) : 0;
    }
    // Lines of the log file, since the mark, that contain the text.
    int LogCount(const std::string& text) const {
        std::ifstream f("log.app.txt", std::ios::binary);
        f.seekg(logMark_);
        std::string line;
        int n = 0;
        while (std::getline(f, line))
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    std::streamoff logMark_ = 0;
    std::string LogText() const {
        std::ifstream f("log.app.txt", std::ios::binary);
        f.seekg(logMark_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Runs `steps` update steps at the game's pace.
    static void Steps(TSoundManager* sm, int steps, int msPerStep = 33) {
        for (int i = 0; i < steps; ++i) {
            sm->Update();
            Sleep(msPerStep);
        }
    }
};
