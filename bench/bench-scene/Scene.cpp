/*
 * Loads the scene's pictures and fonts and draws frames whose positions, texts and counts depend
 * only on the frame number, so equal numbers ask for equal work. Load comes first, as it fills the
 * pack and the tables the drawing reads; SetupView then sets the view and the blend mode DrawFrame
 * relies on. Sprite and Text draw with the current colour, alpha and scale, so a change made for
 * one item carries over to the next until it is set again.
 */
#include "Scene.h"

#include "resources/TBitmapFontManager.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {
// File names and pack names, in the order of the Pic values, which index this table and the sizes
// below.
const char* const kNames[] = {"bg",     "hud",    "slot",   "overlay", "bar_bg", "bar_fill",
                              "bubble", "cursor", "sweet0", "sweet1",  "sweet2", "sweet3",
                              "sweet4", "sweet5", "child0", "child1",  "child2", "child3"};
const int kSizes[][2] = {{1920, 1080}, {500, 200}, {150, 180}, {150, 180}, {130, 16},  {130, 16},
                         {260, 130},   {32, 32},   {80, 80},   {80, 80},   {80, 80},   {80, 80},
                         {80, 80},     {80, 80},   {300, 500}, {300, 500}, {300, 500}, {300, 500}};
// One entry per FontSize value in the same order, so F16 is 16 pixels and F40 is 40.
const int kFontPixels[] = {16, 20, 24, 28, 32, 40};

// a stand-in picture when no asset folder is given: a soft-edged panel in a
// colour of its own, so blending and filtering have work to do
std::shared_ptr<TPixmap> MakePicture(int index, int w, int h) {
    auto p = TPixmap::Create(w, h, TPixmap::PF_RGBA8888);
    uint32_t hue = 0x9e3779b9u * static_cast<uint32_t>(index + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances from the centre: 0 in the middle, 1 at the edge. Alpha falls off in the
            // outer sixth of each half: halfway down an 80-pixel picture, column 1 has edge 0.025
            // and alpha 0.15 * 255 = 38.
            float dx = std::fabs(x - w * 0.5f) / (w * 0.5f), dy = std::fabs(y - h * 0.5f) / (h * 0.5f);
            float edge = 1.0f - std::max(dx, dy);
            uint32_t a = index == 0 ? 255u : static_cast<uint32_t>(std::min(1.0f, edge * 6.0f) * 255.0f);
            uint32_t r = ((hue >> 16) & 255) ^ static_cast<uint32_t>(x & 31);
            uint32_t g = ((hue >> 8) & 255) ^ static_cast<uint32_t>(y & 31);
            uint32_t b = hue & 255;
            p->WritePixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    return p;
}
} // namespace

bool Scene::Load(const std::string& assets, const std::string& fontPath, std::string& error) {
    for (int i = 0; i < PIC_COUNT; ++i) {
        std::shared_ptr<TPixmap> p;
        if (assets.empty()) {
            p = MakePicture(i, kSizes[i][0], kSizes[i][1]);
        } else {
            // Sizes are not compared with kSizes, but offsets in DrawFrame, such as the 130-pixel
            // bar, are written for those.
            p = max2d::LoadPixmap(assets + "/" + kNames[i] + ".png");
            if (!p) {
                error = max2d::LastError();
                return false;
            }
        }
        pics[i] = pack.Add(kNames[i], p);
    }
    // the fonts would fall back to the built-in one
    if (!std::ifstream(fontPath).good()) {
        error = "cannot read the font " + fontPath;
        return false;
    }
    for (int i = 0; i < FONT_COUNT; ++i)
        fonts[i] = GetBitmapFontManager().Add("scene", fontPath, kFontPixels[i], 0);
    // The texts DrawFrame passes stay under this length, so assigning them later needs no new
    // memory.
    line.reserve(256);
    return pack.Build(error);
}

void Scene::SetupView(int w, int h) {
    // The smaller ratio fits the whole design: a 1280 x 1024 window gives 0.667, a virtual size of
    // 1920 x 1536 and bars of 228 above and below.
    float scale = std::min(w / 1920.0f, h / 1080.0f);
    float vw = w / scale, vh = h / scale;
    float xoff = (vw - 1920) * 0.5f, yoff = (vh - 1080) * 0.5f;
    max2d::SetVirtualResolution(vw, vh);
    max2d::SetOrigin(xoff, yoff);
    max2d::SetViewport(xoff, yoff, 1920, 1080);
    max2d::SetBlend(max2d::ALPHABLEND);
    max2d::SetClsColor(0, 0, 0);
}

void Scene::Sprite(int pic, float x, float y) {
    const ScenePicture& p = pack.Picture(pics[pic]);
    if (p.opaque) {
        // nothing shows through an opaque picture: blending it would read
        // the target for nothing
        int blend = max2d::GetBlend();
        max2d::SetBlend(max2d::SOLIDBLEND);
        p.sprite->Draw(x, y);
        max2d::SetBlend(blend);
        return;
    }
    // only the part of the sprite with ink, to spare filling empty corners
    const TSpriteRect& a = p.sprite->area;
    // The outline counts from the picture's corner, the texture corners from the packed image's:
    // an outline corner at (10, 0) in an area at (100, 50) reads (110, 50).
    float uv[16];
    for (int i = 0; i < 8; ++i) {
        uv[2 * i] = p.outline[2 * i] + a.x;
        uv[2 * i + 1] = p.outline[2 * i + 1] + a.y;
    }
    max2d::DrawImagePolygon(p.sprite->PackImage(), x, y, p.outline, uv, 8);
}

void Scene::Text(int font, const char* text, float x, float y) {
    TBitmapFont& f = *fonts[font];
    line.assign(text);
    // the font places its capitals' tops at y; the scene gives the top of
    // the line box, which lies that much higher
    f.draw(line, x, y + f.displaceY);
}

void Scene::DrawFrame(int f) {
    char buf[96];
    max2d::Cls();
    max2d::SetAlpha(1);
    Color(1, 1, 1);
    Sprite(BG, 0, 0);
    Sprite(HUD, 1400, 20);
    for (int i = 0; i < 8; ++i) {
        float x0 = 30.0f + 168 * i, y0 = 24;
        Color(1, 1, 1);
        Sprite(SLOT, x0, y0);
        // Zero to three sweets, changing every 45 frames, each drawn 24 higher than the one
        // before.
        int n = (i + f / 45) % 4;
        for (int j = 0; j < n; ++j)
            Sprite(SWEET0 + (i + j) % 6, x0 + 35, y0 + 62 - 24.0f * j);
        Sprite(OVERLAY, x0, y0);
        Sprite(BAR_BG, x0 + 10, y0 + 152);
        // Multiplying by 130 before dividing keeps the fraction in integer arithmetic: at frame 60
        // slot 0 has 130 * 120 / 240 = 65. The result runs from 0 to 129.
        int fw = 130 * ((2 * f + 53 * i) % 240) / 240;
        if (fw > 0) {
            // Source and target have the same width, so the fill is cut off, not squeezed.
            const TSpriteRect part{0, 0, static_cast<float>(fw), 16};
            pack.Picture(pics[BAR_FILL]).sprite->DrawResized({x0 + 10, y0 + 152, part.w, part.h}, &part);
        }
        Color(0.2f, 0.1f, 0.05f);
        std::snprintf(buf, sizeof buf, "x%d", (f / 30 + 7 * i) % 100);
        Text(F20, buf, x0 + 100, y0 + 8);
    }
    Color(1, 1, 1);
    std::snprintf(buf, sizeof buf, "Score  %07d", f * 37);
    Text(F40, buf, 1430, 40);
    // Counts from 300 down to 1 and starts over, so 00:00 is not shown.
    int secs = 300 - (f / 60 % 300);
    std::snprintf(buf, sizeof buf, "Time  %02d:%02d", secs / 60, secs % 60);
    Text(F32, buf, 1430, 100);
    Color(0.9f, 0.9f, 1);
    Text(F24, "Level 3  -  Afternoon", 1430, 155);
    for (int k = 0; k < 4; ++k) {
        float cx = 210.0f + 400 * k;
        auto cy = static_cast<float>(560 + 6 * std::sin(0.1 * (f + 15 * k)));
        Color(1, 1, 1);
        Sprite(CHILD0 + k, cx, cy);
        float bx = cx + 20, by = cy - 140;
        Sprite(BUBBLE, bx, by);
        int m = 1 + (k + f / 90) % 4;
        // The sweets shrink from 80 to 40 and sit in 48-wide cells centred on 130, half the
        // bubble: two of them start at 82 and 130.
        max2d::SetScale(0.5f, 0.5f);
        for (int q = 0; q < m; ++q)
            Sprite(SWEET0 + (2 * k + q) % 6, bx + 130 - 24.0f * m + 48.0f * q, by + 32);
        max2d::SetScale(1, 1);
    }
    Color(0.2f, 0.1f, 0.05f);
    std::snprintf(buf, sizeof buf, "Orders served: %d / 40", f / 20 % 41);
    Text(F28, buf, 40, 240);
    Color(0.6f, 0.1f, 0.1f);
    std::snprintf(buf, sizeof buf, "Combo x%d", 1 + f / 50 % 9);
    Text(F32, buf, 40, 280);
    Color(0.2f, 0.1f, 0.05f);
    std::snprintf(buf, sizeof buf, "Next customer in %d s", 9 - f / 60 % 10);
    Text(F20, buf, 40, 325);
    Text(F16, "Tip: match the sweets shown in each bubble", 40, 355);
    Text(F16, "Production stacks: 8 active", 40, 377);
    std::snprintf(buf, sizeof buf, "Frame %d", f);
    Text(F20, buf, 40, 400);
    Color(1, 0.95f, 0.6f);
    Text(F40, "Bonus round starts soon!", 720, 330);
    Color(1, 0.9f, 0.2f);
    for (int s = 0; s < 6; ++s) {
        // The labels run ten frames apart; each rises 118 pixels and fades over 60 frames.
        int t = (f + 10 * s) % 60;
        max2d::SetAlpha(1 - t / 60.0f);
        std::snprintf(buf, sizeof buf, "+%d", 10 * (s + 1));
        Text(F32, buf, 300.0f + 230 * s, 900.0f - 2 * t);
    }
    // The last label leaves a partial alpha, which would make the cursor see-through.
    max2d::SetAlpha(1);
    Color(1, 1, 1);
    Sprite(CURSOR, static_cast<float>(960 + 700 * std::sin(0.013 * f)),
           static_cast<float>(540 + 400 * std::sin(0.021 * f)));
}
