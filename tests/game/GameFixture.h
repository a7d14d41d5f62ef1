#pragma once
// The game controller on a real window (960 x 540 showing the designed
// 1920 x 1080), the game's own asset files, a fresh player profile, scripted
// mouse input and a clock that only moves when a test says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/TScriptedInput.h"
#include "game/TGame.h"
#include "profiles/TPlayerProfile.h"

class TSprite;

// What `work` prints on standard output. Keep checks out of `work`: their
// messages would be captured too.
inline std::string Captured(const std::function<void()>& work) {
    testing::internal::CaptureStdout();
    work();
    return testing::internal::GetCapturedStdout();
}

class GameTest : public ::testing::Test, public TInputFixtureBase {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // One update step `ms` after the previous one: clock, game time, mouse,
    // then the controller, as the in-game screen runs them.
    void Step(int ms = 33);
    // Steps until `done` holds or `limitMs` of game time have passed; false
    // when it never held.
    bool StepUntil(const std::function<bool()>& done, int limitMs, int ms = 33);
    // Runs the start sequence up to the started level for a profile that has
    // seen every kind (no pages).
    void StartLevelWithoutPages();
    // The same at level 2, with `level` played in place of the one the start
    // generates.
    void StartOwnLevelWithoutPages(const std::shared_ptr<TGameLevel>& level);
    void MouseTo(float x, float y) {
        input->x = x;
        input->y = y;
    }
    void Press() { input->Press(1); }
    void Release() { input->Release(1); }

    // A one-frame sprite of one colour, for pictures whose pixels a test reads.
    static std::shared_ptr<TSprite> SolidSprite(int w, int h, uint32_t argb, const std::string& name);

    std::shared_ptr<TGame> game;
    std::shared_ptr<TPlayerProfile> profile;
};
