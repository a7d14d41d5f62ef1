#pragma once
// A game that records the receivers' callbacks in order, and a fixture with a
// hand-driven clock, the designed 1920 x 1080 screen, the game's 30 update
// steps a second and a fixed seed for the platform generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "app/TGraphicsManager.h"
#include "core/TDeltaTimer.h"
#include "game/GameTime.h"
#include "game/TGameBase.h"
#include "game/TGameLevel.h"
#include "game/TSweetReceiver.h"
#include "platform/os/OsRandom.h"

class RecordingGame : public TGameBase {
public:
    struct Call {
        std::string what;
        TGameEntity* receiver;
        // The sweet kind for "received", the impatience level for "impatient".
        int value;
    };
    int onFinishReceiver(TGameEntity* receiver) override {
        calls.push_back({"finished", receiver, 0});
        return 1;
    }
    int onReceiverBecameImpatient(TGameEntity* receiver) override {
        calls.push_back({"impatient", receiver, static_cast<TSweetReceiver*>(receiver)->impatienceLevel});
        return 1;
    }
    int onReceiverReceivesSweet(TGameEntity* receiver, int sweetID) override {
        calls.push_back({"received", receiver, sweetID});
        return 1;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.what);
        return names;
    }
    std::vector<Call> calls;
};

// Child pictures come from the asset catalogue in the game; these levels play
// without pictures.
class PlainLevel : public TGameLevel {
public:
    std::shared_ptr<TSprite> GetReceiverSprite(int) override { return nullptr; }
};

class ReceiverTest : public ClockTest {
protected:
    static constexpr int STEP_MS = 33;
    static constexpr float H = 1080.0f;
    static constexpr float DOOR = 810.0f;

    void SetUp() override {
        ClockTest::SetUp();
        TGraphicsManager::GetInstance()->SetDesignedResolution(1920, 1080);
        TDeltaTimer::GetInstance().SetUpdateRate(30);
        os::SeedRandom(20261220);
        game = std::make_shared<RecordingGame>();
        TGameBase::SetInstance(game);
    }
    void TearDown() override {
        TGameBase::SetInstance(nullptr);
        ClockTest::TearDown();
    }

    // One update step of the game clock, then of the receiver.
    void Step(TSweetReceiver& receiver) {
        Advance(STEP_MS);
        GameTime::Update();
        receiver.Update();
    }
    // Steps until the receiver stands at the door; false when it never does.
    bool WalkToDoor(TSweetReceiver& receiver) {
        for (int i = 0; i < 300 && !receiver.HasState(TSweetReceiver::STATE_RECEIVING); ++i)
            Step(receiver);
        return receiver.HasState(TSweetReceiver::STATE_RECEIVING) != 0;
    }
    static std::shared_ptr<TSweetReceiver> Wanting(const std::vector<int>& kinds) {
        auto receiver = std::make_shared<TSweetReceiver>();
        receiver->Init(nullptr);
        receiver->AddNeededSweets(kinds, {});
        return receiver;
    }

    std::shared_ptr<RecordingGame> game;
};
