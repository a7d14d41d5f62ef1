#pragma once
// Steps of play shared by the suites that run the real game: the screenshot
// key, leaving, and the places of the designed layout.
#include <string>

#include "harness/GameHarness.h"

namespace harness {

// The player's name as the game announced it on standard output.
inline std::string LoadedProfileName(const std::string& out) {
    const std::string tag = "loaded profile: ";
    const size_t at = out.rfind(tag);
    if (at == std::string::npos)
        return "";
    const size_t end = out.find('\n', at);
    return out.substr(at + tag.size(), end - at - tag.size());
}

// Presses F12 until the screenshot of that name exists.
inline bool TakeScreenshot(GameWindow& window, const std::string& dir, const std::string& name,
                           KeyFocus focus = KeyFocus::Give) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        window.TapKey(XK_F12, 120, focus);
        if (WaitFor([&] { return FileExists(dir + "/" + name); }, 1500))
            return true;
    }
    return false;
}

// Escape held down until the game ends; its exit status, or -1.
inline int HoldEscapeUntilExit(GameWindow& window, ChildProcess& game, KeyFocus focus = KeyFocus::Give) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        window.TapKey(XK_Escape, 300, focus);
        const int status = game.WaitExit(1000);
        if (status >= 0)
            return status;
    }
    return -1;
}

// Clicks until standard output shows the text (a click can land before the
// game reads the mouse, or during a fade).
inline bool ClickUntilOutput(GameWindow& window, GameProcess& game, float x, float y, const std::string& text,
                             int attempts = 12) {
    for (int i = 0; i < attempts; ++i) {
        window.Click(x, y);
        if (game.WaitForOutput(text, 600))
            return true;
    }
    return false;
}

// The profile of a player "Tester" past level 1 who has seen the first two
// kinds (no pages before level 2), with the elements `more` after those.
inline std::string TesterAtLevelTwo(const std::string& more = "") {
    return "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"Tester\"/>\n"
           "\t<currentLevelNumber value=\"2\"/>\n\t<introducedSweets_1 value=\"1\"/>\n"
           "\t<introducedSweets_2 value=\"1\"/>\n" +
           more + "</data>\n";
}

// Settings that name "Tester" as the current player, and that profile.
inline bool WriteTester(const std::string& dir, const std::string& profile) {
    return WriteFileText(
               dir + "/config/settings.xml",
               "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Tester\"/>\n</data>\n") &&
           WriteFileText(dir + "/config/profiles/tester.xml", profile);
}

// Menu buttons (centres) and the places of play in the designed area.
struct Menu {
    static constexpr float START_X = 960, START_Y = 725;
    static constexpr float PROFILE_X = 960, PROFILE_Y = 795;
    static constexpr float SMALL_X = 855, SMALL_Y = 900;
    static constexpr float FULL_X = 1065, FULL_Y = 900;
    static constexpr float EXIT_X = 960, EXIT_Y = 1005;
};

// From the menu's start button into a level that shows no pages first: true
// once it has started, with the pointer moved off the play field and 1.5 s
// of play behind it.
inline bool StartLevelFromMenu(GameWindow& window, GameProcess& game, int level) {
    Pause(800);
    const std::string number = std::to_string(level);
    if (!ClickUntilOutput(window, game, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: " + number) ||
        !game.WaitForOutput("Game.StartLevel: " + number, 6000))
        return false;
    window.MoveTo(100, 500);
    Pause(1500);
    return true;
}

// Centre of stack `index` of a bag of `count` stacks: the bag is centred,
// 30 of its left end, then 100 per stack with 20 between, 10 + 18 from the top.
inline float StackX(int index, int count) {
    const float bagWidth = 60.0f + 100.0f * count + 20.0f * (count - 1);
    return (1920.0f - bagWidth) * 0.5f + 30.0f + 120.0f * index + 50.0f;
}
constexpr float STACK_Y = 68.0f;
// Where a child at door place `slot` (1 to 4) stands.
inline float DoorX(int slot) {
    return slot * 300.0f + 100.0f + 75.0f;
}
constexpr float DOOR_Y = 880.0f;

} // namespace harness
