#pragma once
// The start screen's volume control: a speaker in the bottom-right corner,
// away from the menu's buttons, that opens a small panel with a row for the
// music and one for the effects. Each row has a minus, a scale of steps and a
// plus; a click on a step sets that volume. Changes go to the settings and to
// the sound manager at once.
#include <string>

#include "base/TRectangle.h"

class TVolumePanel {
public:
    static constexpr int ROW_MUSIC = 0;
    static constexpr int ROW_EFFECTS = 1;
    static constexpr int STEPS = 10;

    // Places in the designed 1920 x 1080 area.
    static TRectangle IconRect();
    static TRectangle PanelRect();
    static TRectangle MinusRect(int row);
    static TRectangle PlusRect(int row);
    // Step `index` (0 .. STEPS - 1) of a row: lit up to the row's volume.
    static TRectangle StepRect(int row, int index);

    // A left click at the designed position: 1 when the icon or the open
    // panel took it. A click anywhere else closes the panel.
    int Click(float x, float y);
    // Sets a row's volume (per cent, put on the scale) and applies it.
    void SetVolume(int row, int percent);
    static int GetVolume(int row);
    void Render();
    // The row captions, in the chosen language.
    void SetCaptions(const std::string& music, const std::string& effects);

    int open = 0;

private:
    std::string _captions[2] = {"Music", "Effects"};
};
