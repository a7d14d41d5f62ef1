/*
 * Shows a speaker icon that opens a panel with one row of volume controls each for music and
 * effects. The rectangle functions give the layout to both Click and Render, so what is drawn and
 * what can be hit move together. The volumes themselves live in TGameConfig: Click works out a new
 * value, SetVolume stores and applies it, and Render reads it back each frame. The panel keeps
 * only its open state and captions.
 */
#include "myapp/TVolumePanel.h"

#include <algorithm>
#include <cmath>

#include "audio/TSimpleSoundSource.h"
#include "base/TColor.h"
#include "core/TLogger.h"
#include "game/TAssets.h"
#include "myapp/TGameScreen.h"
#include "platform/draw2d/Max2D.h"
#include "profiles/TGameConfig.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSpriteTypes.h"

namespace {

constexpr float ROW_Y = 815.0f;
// Row 0 starts at 815 and row 1 at 885; with a box of 48 the second ends at 933, inside the
// panel's lower edge at 955.
constexpr float ROW_PITCH = 70.0f;
constexpr float BOX = 48.0f;
constexpr float STEPS_X = 1595.0f;
constexpr float STEP_PITCH = 24.0f;
constexpr float STEP_WIDTH = 18.0f;

void Fill(const TRectangle& r) {
    max2d::DrawRect(r.GetX(), r.GetY(), r.GetW(), r.GetH());
}

} // namespace

TRectangle TVolumePanel::IconRect() {
    return {1812.0f, 968.0f, 80.0f, 80.0f};
}

TRectangle TVolumePanel::PanelRect() {
    return {1350.0f, 790.0f, 550.0f, 165.0f};
}

TRectangle TVolumePanel::MinusRect(int row) {
    return {1535.0f, ROW_Y + ROW_PITCH * static_cast<float>(row), BOX, BOX};
}

// Follows the last step, so a change of STEPS moves this button. The gap to the last clickable
// column is 9, the same as between the minus box and the first column.
TRectangle TVolumePanel::PlusRect(int row) {
    return {STEPS_X + STEP_PITCH * STEPS + 6.0f, ROW_Y + ROW_PITCH * static_cast<float>(row), BOX, BOX};
}

TRectangle TVolumePanel::StepRect(int row, int index) {
    // A wedge: each step a little taller than the one before.
    const float h = 16.0f + 28.0f * static_cast<float>(index) / static_cast<float>(STEPS - 1);
    // All steps of a row share this bottom line, 2 above the lower edge of the boxes, so the wedge
    // grows upwards.
    const float bottom = ROW_Y + ROW_PITCH * static_cast<float>(row) + BOX - 2.0f;
    return {STEPS_X + STEP_PITCH * static_cast<float>(index), bottom - h, STEP_WIDTH, h};
}

// Any row other than ROW_MUSIC reads the effects volume.
int TVolumePanel::GetVolume(int row) {
    const TGameConfig& config = TGameConfig::GetInstance();
    return row == ROW_MUSIC ? config.musicVolume : config.sfxVolume;
}

void TVolumePanel::SetVolume(int row, int percent) {
    TGameConfig& config = TGameConfig::GetInstance();
    const int volume = TGameConfig::ToVolumeStep(percent);
    int& stored = row == ROW_MUSIC ? config.musicVolume : config.sfxVolume;
    // Compared after the conversion to a step, so a click that leaves the volume as it was neither
    // logs nor plays a sound.
    if (stored == volume)
        return;
    // Stored before ApplyVolumes and the sample sound, so that the sample follows the new setting.
    stored = volume;
    TGameScreen::ApplyVolumes();
    TLogger::Log("TVolumePanel.SetVolume()",
                 std::string(row == ROW_MUSIC ? "Music" : "Effects") + " volume: " + std::to_string(volume) +
                     "%",
                 LOG_INFO);
    // The player hears the level just chosen.
    if (row == ROW_EFFECTS)
        if (auto assets = TAssets::GetLoaded(); assets && assets->SimpleSoundSource)
            assets->SimpleSoundSource->PlayRandomSfx("addToBag");
}

// Returns 1 when the click belonged to the icon or the open panel, otherwise 0. The icon is tested
// first because it works in both states. A click beside the open panel closes it but still returns
// 0.
int TVolumePanel::Click(float x, float y) {
    if (IconRect().ContainsXY(x, y)) {
        open = open ? 0 : 1;
        return 1;
    }
    if (!open)
        return 0;
    if (!PanelRect().ContainsXY(x, y)) {
        open = 0;
        return 0;
    }
    for (int row : {ROW_MUSIC, ROW_EFFECTS}) {
        // Read once before anything changes, so the test for the lowest step below compares with
        // the volume from before the click.
        const int volume = GetVolume(row);
        if (MinusRect(row).ContainsXY(x, y))
            SetVolume(row, volume - TGameConfig::VOLUME_STEP);
        else if (PlusRect(row).ContainsXY(x, y))
            SetVolume(row, volume + TGameConfig::VOLUME_STEP);
        for (int i = 0; i < STEPS; ++i) {
            // The whole height of the row counts, not only the wedge.
            const TRectangle step = StepRect(row, i);
            // Starts 3 left of the step and is one pitch wide, so the columns meet without gaps:
            // step 0 covers 1592 to 1616, and step 1 goes on from there.
            const TRectangle column(step.GetX() - 3.0f, MinusRect(row).GetY(), STEP_PITCH, BOX);
            if (column.ContainsXY(x, y)) {
                // The lowest step again turns the row off.
                const int chosen = (i + 1) * TGameConfig::VOLUME_FULL / STEPS;
                SetVolume(row, i == 0 && volume == chosen ? 0 : chosen);
            }
        }
    }
    return 1;
}

void TVolumePanel::SetCaptions(const std::string& music, const std::string& effects) {
    _captions[ROW_MUSIC] = music;
    _captions[ROW_EFFECTS] = effects;
}

void TVolumePanel::Render() {
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float alpha = max2d::GetAlpha();
    // Muting changes only the look here: the steps keep their number and turn duller, so the
    // volume set stays readable.
    const int muted = TGameConfig::GetInstance().muted;

    // The speaker: a dark disc, body and cone, two waves of dots.
    const TRectangle icon = IconRect();
    const float ix = icon.GetX(), iy = icon.GetY();
    max2d::SetAlpha(0.6f * alpha);
    max2d::SetColor(20, 15, 30);
    max2d::DrawOval(ix, iy, icon.GetW(), icon.GetH());
    max2d::SetAlpha(alpha);
    max2d::SetColor(open ? 255 : 230, open ? 215 : 220, open ? 90 : 200);
    max2d::DrawRect(ix + 16.0f, iy + 31.0f, 12.0f, 18.0f);
    // Seven strips, each 2 wide and growing from 18 to 39 in height around the same middle line,
    // form the cone.
    for (int i = 0; i < 7; ++i) {
        const float h = 18.0f + 3.5f * static_cast<float>(i);
        max2d::DrawRect(ix + 28.0f + 2.0f * static_cast<float>(i), iy + 40.0f - h / 2.0f, 2.0f, h);
    }
    if (muted) {
        max2d::SetColor(220, 40, 30);
        // Two diagonals of small squares, one running down and one up, cross at the fifth square.
        for (int i = 0; i < 9; ++i) {
            const float t = static_cast<float>(i) * 3.0f;
            max2d::DrawRect(ix + 46.0f + t, iy + 28.0f + t, 5.0f, 5.0f);
            max2d::DrawRect(ix + 46.0f + t, iy + 52.0f - t, 5.0f, 5.0f);
        }
    } else {
        for (const float radius : {12.0f, 22.0f})
            for (int a = -40; a <= 40; a += 16) {
                const float rad = static_cast<float>(a) * 3.14159265f / 180.0f;
                max2d::DrawOval(ix + 44.0f + radius * std::cos(rad) - 2.5f,
                                iy + 40.0f + radius * std::sin(rad) - 2.5f, 5.0f, 5.0f);
            }
    }

    if (open) {
        const TRectangle panel = PanelRect();
        // Nearly opaque, with a light rim: the pumpkins behind must not read
        // as part of the scale.
        max2d::SetAlpha(0.95f * alpha);
        max2d::SetColor(150, 120, 70);
        // The rim is a rectangle 3 larger on every side, which the panel then covers except for
        // its edge.
        max2d::DrawRect(panel.GetX() - 3.0f, panel.GetY() - 3.0f, panel.GetW() + 6.0f, panel.GetH() + 6.0f);
        max2d::SetColor(28, 20, 38);
        Fill(panel);
        max2d::SetAlpha(alpha);
        auto font = TBitmapFontManager::GetInstance().Get("default", 28);
        for (int row : {ROW_MUSIC, ROW_EFFECTS}) {
            const TRectangle minus = MinusRect(row), plus = PlusRect(row);
            if (font) {
                const TColor light(235, 225, 200);
                font->drawBlock(_captions[row], panel.GetX() + 20.0f, minus.GetY(), 160.0f, BOX,
                                &ALIGN_LEFT_CENTER, &light);
            }
            max2d::SetColor(70, 60, 85);
            Fill(minus);
            Fill(plus);
            max2d::SetColor(235, 225, 200);
            max2d::DrawRect(minus.GetX() + 12.0f, minus.GetY() + 21.0f, 24.0f, 6.0f);
            max2d::DrawRect(plus.GetX() + 12.0f, plus.GetY() + 21.0f, 24.0f, 6.0f);
            max2d::DrawRect(plus.GetX() + 21.0f, plus.GetY() + 12.0f, 6.0f, 24.0f);
            // Turns Click's sum round: with 10 steps and a full volume of 100, 40 lights four
            // steps, index 0 to 3. A volume between two steps rounds down.
            const int lit = GetVolume(row) * STEPS / TGameConfig::VOLUME_FULL;
            for (int i = 0; i < STEPS; ++i) {
                if (i < lit)
                    max2d::SetColor(muted ? 150 : 235, muted ? 130 : 180, muted ? 90 : 30);
                else
                    max2d::SetColor(75, 72, 85);
                Fill(StepRect(row, i));
            }
        }
    }
    // Hands colour and alpha back as they were found, for whatever is drawn next.
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);
}
