// Drawing of a receiver: the wish picture, the impatience bar, the wobble and
// sway. Drawing state is global; everything changed here is given back.
#include <algorithm>
#include <cmath>

#include "base/TColor.h"
#include "core/TLogger.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TRenderImageDrawing.h"
#include "game/TSweetReceiver.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"
#include "resources/TSprite.h"
#include "resources/TSpriteTypes.h"

namespace {

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

float SinDeg(double degrees) {
    return static_cast<float>(std::sin(degrees * DEG_TO_RAD));
}

float CosDeg(double degrees) {
    return static_cast<float>(std::cos(degrees * DEG_TO_RAD));
}

struct Centre {
    float x, y;
};

// Where the first wanted sweets sit in the picture, by how many are shown.
const Centre* NeededSweetCentres(int shown) {
    // Centres in the 120 pixel square. The largest glow disc is 60 across, so neighbours 60 apart
    // just touch: for two sweets the discs cover 0 to 60 and 60 to 120.
    static const Centre one[] = {{60, 60}};
    static const Centre two[] = {{30, 60}, {90, 60}};
    static const Centre three[] = {{30, 30}, {90, 30}, {60, 90}};
    static const Centre four[] = {{30, 30}, {90, 30}, {30, 90}, {90, 90}};
    switch (shown) {
    case 1:
        return one;
    case 2:
        return two;
    case 3:
        return three;
    // Also reached for 0 sweets, where the caller's loop reads no centre.
    default:
        return four;
    }
}

} // namespace

std::shared_ptr<TColor> TSweetReceiver::GetSweetColor(int sweetID) const {
    return TAssets::GetInstance()->GetSweetColor(sweetID);
}

std::shared_ptr<TSprite> TSweetReceiver::GetSweetSprite(int sweetID) const {
    return TAssets::GetInstance()->GetSweetSprite(sweetID);
}

// x and y are the centre of the sweet. A kind without a colour glows in the caller's colour, and
// one without a picture shows the glow alone.
void TSweetReceiver::_DrawNeededSweet(int sweetID, float x, float y) {
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float alpha = max2d::GetAlpha();

    // With ordinary alpha blending and a caller's alpha of 1, the layers add up to 0.5 at the rim,
    // 0.75 further in and 0.875 in the middle.
    max2d::SetAlpha(alpha * 0.5f);
    if (std::shared_ptr<TColor> color = GetSweetColor(sweetID))
        max2d::SetColor(color->r, color->g, color->b);
    // Three discs on top of each other: a glow that is densest at the centre.
    for (const float diameter : {60.0f, 40.0f, 20.0f})
        max2d::DrawOval(x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
    // Given back before the picture is drawn, so that the sweet is neither tinted nor half
    // transparent.
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);

    if (std::shared_ptr<TSprite> picture = GetSweetSprite(sweetID))
        picture->Draw(x, y, 0, &ALIGN_CENTER_CENTER, NEEDED_SWEET_SCALE);
}

// Shows the first four wishes at most; later ones move up as earlier ones are struck off, because
// each removal asks for a new picture.
void TSweetReceiver::CreateNeededSweetsGraphic() {
    std::shared_ptr<TRenderImage> image;
    if (max2d::CurrentGraphics())
        image = CreateRenderImage(max2d::CurrentGraphics(), NEEDED_GRAPHIC_SIZE, NEEDED_GRAPHIC_SIZE);
    if (!image) {
        TLogger::Log("TSweetReceiver.CreateNeededSweetsGraphic()",
                     "Failed to create a render2texture image. Dimensions: 120x120.", LOG_ERR);
        // A plain image stands in. Render clears its flag after this call either way, so the next
        // attempt comes with the next change of the wishes and not on every frame.
        neededSweetsGraphic = max2d::CreateImage(NEEDED_GRAPHIC_SIZE, NEEDED_GRAPHIC_SIZE, 1, -1);
        return;
    }

    {
        // The inner block ends the redirection: its destructor returns drawing to the frame before
        // the finished picture is handed over.
        TRenderImageDrawing drawing(image.get());
        // Render gets here with the child's sway angle set, which must not tilt the sweets inside
        // the picture.
        max2d::SetRotation(0.0f);
        const int shown = std::min(GetNeededSweetsCount(), NEEDED_GRAPHIC_MAX_SWEETS);
        const Centre* centres = NeededSweetCentres(shown);
        for (int i = 0; i < shown; ++i)
            _DrawNeededSweet(neededSweetIDs[static_cast<size_t>(i)], centres[i].x, centres[i].y);
        max2d::SetColor(255, 255, 255);
    }
    neededSweetsGraphic = image;
}

void TSweetReceiver::Render(float x, float y, const AlignRef& alignment) {
    TRenderableEntity::Render(x, y, alignment);

    const int64_t now = GameTime::MilliSecs();
    const float sx = GetScreenX();
    const float sy = GetScreenY();
    const float w = GetScreenWidth();
    const float h = GetScreenHeight();

    int r, g, b;
    max2d::GetColor(r, g, b);
    const float alpha = max2d::GetAlpha();
    const float rotation = max2d::GetRotation();
    float scaleX, scaleY;
    max2d::GetScale(scaleX, scaleY);

    // Wobble, phase-shifted by the x position so children do not move in step.
    const double wobble = 0.1 * static_cast<double>(now + static_cast<int64_t>(sx));
    // The wobble turns 0.1 degrees per ms, a full circle in 3600 ms; children 900 apart in x are a
    // quarter circle apart. Without a shake, bx stays between 4 left of sx and sx itself.
    const float bx = sx + 2.0f * SinDeg(wobble) - 2.0f + GetShakeOffset(now);
    const float by = sy + 2.0f * CosDeg(wobble);

    // The impatience bar fades in (p squared) as the next window approaches.
    const float p = static_cast<float>(impatienceTimer->getTimeUntilActionInPercents());
    max2d::SetAlpha(alpha * p * p);
    // From the shared picture, so bar and child stay one run.
    max2d::SetColor(50, 50, 50);
    // The dark backing reaches one unit beyond the full bar on each side, and shows where the bar
    // is not yet filled.
    TAssets::DrawRect(bx + 74.0f, by + h - 11.0f, w - 148.0f, 6.0f);
    if (p < 0.3f)
        max2d::SetColor(90, 90, 90);
    else if (p < 0.6f)
        max2d::SetColor(160, 145, 90);
    else if (p < 0.8f)
        max2d::SetColor(200, 175, 90);
    else
        max2d::SetColor(230, 80, 60);
    // At p = 0.5 the bar has a quarter of the caller's alpha, the second colour and half its full
    // length: 50 units for a child 250 wide.
    TAssets::DrawRect(bx + 75.0f, by + h - 10.0f, (w - 150.0f) * p, 4.0f);
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(alpha);

    // In the action window the child rocks up to 3 degrees, once every 180 ms; otherwise it sways
    // by 1 degree in time with the wobble.
    const float sign = (randomNumber % 2 != 0) ? 1.0f : -1.0f;
    if (impatienceTimer->doAction())
        max2d::SetRotation(3.0f * sign * SinDeg(2.0 * static_cast<double>(now)));
    else
        max2d::SetRotation(sign * SinDeg(wobble));

    if (sprite)
        sprite->Draw(bx + static_cast<float>(sprite->GetWidth()) / 2.0f,
                     by + static_cast<float>(sprite->GetHeight()) / 2.0f, 0, &ALIGN_CENTER_CENTER);
    else
        max2d::DrawRect(bx, by, w, h);

    // Done while drawing, as the picture needs the current graphics, and just before its use, so
    // several wish changes between two frames cost one redraw.
    if (recreateNeededSweetsGraphic) {
        CreateNeededSweetsGraphic();
        recreateNeededSweetsGraphic = 0;
    }
    if (neededSweetsGraphic) {
        // Breathes between 0.96 and 1.00 of full size, once every 1440 ms.
        const float s = 0.98f + 0.02f * SinDeg(0.25 * static_cast<double>(now - moveModeTime));
        TImage* picture = neededSweetsGraphic.get();
        max2d::SetScale(s, s);
        // The middle handle makes the picture scale about its centre; the added half sizes put its
        // top left corner at 65, 110 from the child's at full size. The sway angle still applies,
        // so it tilts with the child.
        max2d::MidHandleImage(picture);
        max2d::SetAlpha(0.5f + 0.15f * s);
        max2d::DrawImage(picture, bx + 65.0f + static_cast<float>(picture->width) / 2.0f,
                         by + 110.0f + static_cast<float>(picture->height) / 2.0f, 0);
    }

    // The colour was already given back after the bar, which leaves these three.
    max2d::SetAlpha(alpha);
    max2d::SetScale(scaleX, scaleY);
    max2d::SetRotation(rotation);
}
