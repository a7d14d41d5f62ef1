/*
 * Moves a text through up to three phases, kept as bit flags: waiting, flying and dying. Update
 * ends the wait, steers the flight and starts the dying on arrival, then clears alive when the
 * dying time is over. Render draws a cached image that is built on first need from the value, font
 * and area; changing those later has no visible effect until imageCache is emptied.
 */
#include "game/TTextEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/TLogger.h"
#include "game/GameTime.h"
#include "game/TInterpolation.h"
#include "game/TRenderImageDrawing.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"

const TTypeInfo& TTextEntity::TypeInfo() {
    static const TTypeInfo info("TTextEntity", &TGameEntity::TypeInfo());
    return info;
}

TTextEntity::TTextEntity() {
    name = "TTextEntity";
    // The base constructor could only give the base type's identity.
    SetGUID("");
}

std::string TTextEntity::GenerateGUID() const {
    return "textentity-" + std::to_string(id);
}

// Stores a deadline on the game clock, not a duration. A negative value gives a deadline already
// past, so the next Update ends the wait.
void TTextEntity::SetLifetime(int ms) {
    if (ms != 0) {
        lifeTime = GameTime::MilliSecs() + ms;
        SetState(STATE_HAS_LIFETIME, 1);
    } else {
        lifeTime = 0;
        SetState(STATE_HAS_LIFETIME, 0);
    }
}

void TTextEntity::StartAutoMovementToPosition(const std::shared_ptr<TVec2D>& position) {
    TGameEntity::StartAutoMovementToPosition(position);
    SetState(STATE_AUTO_MOVEMENT, 1);
}

void TTextEntity::FinishAutoMovement() {
    SetState(STATE_AUTO_MOVEMENT, 0);
    TGameEntity::FinishAutoMovement();
}

// Only starts the dying phase; Update clears alive once it is over. Calling it again meanwhile
// restarts the time.
void TTextEntity::Die() {
    SetState(STATE_DYING, 1);
    dieTime = GameTime::MilliSecs();
}

float TTextEntity::GetDeathProgress() const {
    if (IsDead())
        return 1.0f;
    if (!HasState(STATE_DYING))
        return 0.0f;
    // 300 ms after Die this is 0.4. The clamp makes the end exactly 1.0f, which Update compares
    // against.
    const float p = static_cast<float>(GameTime::MilliSecs() - dieTime) / DIE_DURATION;
    return std::clamp(p, 0.0f, 1.0f);
}

TBitmapFont::Ptr TTextEntity::GetFont() {
    if (_font)
        return _font;
    return TBitmapFontManager::GetInstance().Get("default", -1, -1);
}

void TTextEntity::Update() {
    TGameEntity::Update();
    const int64_t now = GameTime::MilliSecs();

    if (HasState(STATE_HAS_LIFETIME) && lifeTime < now) {
        // The flight starts now, with the duration computed when it was started.
        anim_startTime = now;
        // Cleared before the movement test below, so a waiting flight takes its first step in this
        // same call, at p = 0. Without a movement the text merely stops waiting and stays.
        SetState(STATE_HAS_LIFETIME, 0);
    }

    if (HasState(STATE_AUTO_MOVEMENT) && !HasState(STATE_HAS_LIFETIME)) {
        // A movement without duration is complete at once (no 0/0).
        const float p = anim_duration > 0 ? static_cast<float>(now - anim_startTime) / anim_duration : 1.0f;
        // Capped so that a late frame lands on the end of the curve instead of running past it.
        const double q = std::min(1.0f, p);
        const double dx = anim_endPosition->x - anim_startPosition.x;
        const double dy = anim_endPosition->y - anim_startPosition.y;
        // Truncation keeps the offset whole, so the text moves in full steps: a dx of 10.7 ends 10
        // beyond the start.
        const float offX = static_cast<float>(std::trunc(TInterpolation::CircOut(0.0, dx, q, 1.0)));
        const float offY = static_cast<float>(std::trunc(TInterpolation::CircOut(0.0, dy, q, 1.0)));
        area.SetXY(anim_startPosition.x + offX, anim_startPosition.y + offY);
        if (p >= 1.0f) {
            // Clearing the movement flag first keeps later calls from moving the text or calling
            // Die again, which would restart the dying time each frame.
            FinishAutoMovement();
            Die();
        }
    }

    if (HasState(STATE_DYING) && GetDeathProgress() == 1.0f)
        alive = 0;
}

std::shared_ptr<TImage> TTextEntity::GetImageCache() {
    if (!imageCache) {
        imageCache = CreateImageCache(-1, -1);
        if (imageCacheMidHandle == 1)
            MidHandleImageCache();
    }
    return imageCache;
}

// Passes 1000 as the height so that the text can wrap freely within the area's width. An existing
// cache is kept, so this has to run before the first Render to influence the wrapping; afterwards
// the area has the image's size.
void TTextEntity::ResizeToImageCache() {
    if (!imageCache)
        imageCache = CreateImageCache(static_cast<int>(area.GetW()), 1000);
    if (imageCache)
        area.SetWH(static_cast<float>(imageCache->width), static_cast<float>(imageCache->height));
    if (imageCacheMidHandle == 1)
        MidHandleImageCache();
}

void TTextEntity::MidHandleImageCache() {
    if (imageCache)
        imageCache->SetHandle(0.5f * imageCache->width, 0.5f * imageCache->height);
}

std::shared_ptr<TImage> TTextEntity::CreateImageCache(int width, int height) {
    if (width < 1)
        width = static_cast<int>(area.GetW());
    if (height < 1)
        height = static_cast<int>(area.GetH());
    TBitmapFont::Ptr font = GetFont();
    TSpriteAlign dim(0.0f, 0.0f);
    if (font)
        dim = font->GetBlockDimension(value, static_cast<float>(width), static_cast<float>(height), -1);
    // A size that is not finite becomes 0, since converting it to int would be undefined.
    const float dw = std::isfinite(dim.x) ? std::max(0.0f, dim.x) : 0.0f;
    const float dh = std::isfinite(dim.y) ? std::max(0.0f, dim.y) : 0.0f;

    std::shared_ptr<TRenderImage> image;
    // The image gets a tenth more height than measured: a block 40 high gets 44. Without a font or
    // a graphics context the fallback below returns an image of at least 1 x 1, so callers still
    // get something to draw.
    if (font && max2d::CurrentGraphics())
        image =
            CreateRenderImage(max2d::CurrentGraphics(), static_cast<int>(dw), static_cast<int>(dh * 1.1f));
    if (!image) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%#.9gx%#.9g", static_cast<double>(dim.x),
                      static_cast<double>(dim.y));
        TLogger::Log("TTextEntity.CreateImageCache()",
                     std::string("Failed to create a render2texture image. Dimensions: ") + buffer + ".",
                     LOG_ERR);
        return max2d::CreateImage(std::max(1, static_cast<int>(dw)), std::max(1, static_cast<int>(dh)), 1,
                                  -1);
    }

    {
        // The inner block ends the drawing object's life before the image is returned. The text is
        // drawn in white so that Render can tint it with any colour.
        TRenderImageDrawing drawing(image.get());
        max2d::SetAlpha(1.0f);
        max2d::SetColor(255, 255, 255);
        font->drawBlock(value, 0.0f, 0.0f, dw, dh, &ALIGN_CENTER_TOP, nullptr, 0, 1, 1.0f, 1, 0, -1);
    }
    return image;
}

void TTextEntity::_DrawCache(TImage* image) {
    max2d::DrawImage(image, GetScreenX(), GetScreenY());
}

void TTextEntity::Render(float, float, const AlignRef&) {
    std::shared_ptr<TImage> image = GetImageCache();
    if (!image)
        return;
    // Set on each draw, whatever imageCacheMidHandle says, so rotation and shrinking turn around
    // the middle of the text.
    image->SetHandle(0.5f * image->width, 0.5f * image->height);

    int cr, cg, cb;
    max2d::GetColor(cr, cg, cb);
    const float alpha = max2d::GetAlpha();
    if (color) {
        max2d::SetColor(color->r, color->g, color->b);
        max2d::SetAlpha(color->a * alpha);
    }

    if (HasState(STATE_DYING)) {
        const float p = GetDeathProgress();
        // The scale runs from 1 at p = 0 to 0 at p = 1. The easing can leave that range on the
        // way, and a negative scale would mirror the text, hence the lower bound.
        const float s =
            std::max(0.0f, 1.0f - static_cast<float>(TInterpolation::BackInOut(0.0, 1.0, p, 1.0, -1.0)));
        float sx, sy;
        max2d::GetScale(sx, sy);
        const float rotation = max2d::GetRotation();
        // The text fades in again while it shrinks away.
        max2d::SetAlpha(p * (color ? color->a : 1.0f));
        max2d::SetRotation(360.0f * p);
        max2d::SetScale(s, s);
        _DrawCache(image.get());
        max2d::SetRotation(rotation);
        max2d::SetScale(sx, sy);
    } else {
        _DrawCache(image.get());
    }

    max2d::SetColor(cr, cg, cb);
    max2d::SetAlpha(alpha);
}
