/*
 * Checks a colour type by its observable results: conversions to and from hex text, packed
 * integers, HSL and HSV, clamped channel arithmetic, and lookup in a shared colour list. Most
 * tests run a table of literal inputs, and many compare the ToString text so that one comparison
 * covers all four channels. The colour list and the current draw and clear colours live outside
 * any single object, so the test that touches them sets what it reads and empties the list again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/TColor.h"

namespace {

std::string Rgba(const TColor& c) {
    return c.ToString();
}

TEST(TColorTest, HexAndInt) {
    TColor c;
    c.FromHex("#FF800080");
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    struct TCase {
        TColor color;
        const char* hex;
        uint32_t packed;
    };
    // The hex text carries alpha last and the integer carries it in the top byte, so 01020380 and
    // 0x80010203 are one colour. Alpha is clamped, multiplied by 255 and rounded up: 0.5 gives
    // 127.5 and so 0x80. Full alpha leaves the last two hex digits out.
    const TCase cases[] = {
        {TColor(255, 128, 0, 1.0f), "FF8000", 0xFFFF8000u},
        {TColor(1, 2, 3, 0.5f), "01020380", 0x80010203u},
        {TColor(0, 0, 0, 0.0f), "00000000", 0x00000000u},
        {TColor(10, 20, 30, 7.0f), "0A141E", 0xFF0A141Eu}, // alpha beyond 1 is not wrapped
        {TColor(10, 20, 30, -2.0f), "0A141E00", 0x000A141Eu},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.color.ToHex(), k.hex);
        EXPECT_EQ(k.color.ToInt(), k.packed);
    }
    // Written and read back, a colour is the same colour (the alpha byte is
    // rounded up, so alpha comes back within one step of 1/255).
    for (const auto& k : cases) {
        TColor fromHex, fromInt;
        fromHex.FromHex(k.color.ToHex());
        fromInt.FromInt(k.color.ToInt());
        for (const TColor& back : {fromHex, fromInt}) {
            EXPECT_EQ(back.r, k.color.r) << k.hex;
            EXPECT_EQ(back.g, k.color.g) << k.hex;
            EXPECT_EQ(back.b, k.color.b) << k.hex;
            // The expected alpha is clamped because one byte cannot carry 7.0 or -2.0; they come
            // back as 1 and 0.
            EXPECT_NEAR(back.a, std::clamp(k.color.a, 0.0f, 1.0f), 1.0f / 255.0f) << k.hex;
        }
    }
}

TEST(TColorTest, Names) {
    auto red = TColor::FromName("RED", 0.5f);
    // Alpha prints with nine significant digits: nine decimals for 0.5, but eight for 1, as in
    // 1.00000000.
    EXPECT_EQ(Rgba(*red), "255, 0, 0, 0.500000000");
    EXPECT_EQ(TColor::clRed().a, 1.0f); // the predefined colour is not changed
}

TEST(TColorTest, Adjustments) {
    struct TCase {
        const char* what;
        TColor result;
        TColor expected;
    };
    // Results saturate at 0 and 255 instead of wrapping: AdjustRelative(0.5f) multiplies by 1.5,
    // so 200 becomes 300 and is held at 255. AdjustFactor adds its argument to each channel. The
    // last argument of AdjustRGB picks between setting (1) and adding (0), which is why blue ends
    // at 7 in one row and 3 + 7 = 10 in the other. Grey has no hue, so raising saturation must not
    // tint it.
    const TCase cases[] = {
        {"mix half", TColor(0, 100, 200).Mix(TColor(100, 100, 100, 0.0f), 0.5f), TColor(50, 100, 150, 0.5f)},
        {"mix clamps f", TColor(0, 0, 0).Mix(TColor(200, 200, 200), 3.0f), TColor(200, 200, 200)},
        {"relative", TColor(100, 200, 10).AdjustRelative(0.5f), TColor(150, 255, 15)},
        {"factor", TColor(100, 250, 5).AdjustFactor(10), TColor(110, 255, 15)},
        {"factor down", TColor(100, 250, 5).AdjustFactor(-10), TColor(90, 240, 0)},
        {"rgb absolute", TColor(1, 2, 3).AdjustRGB(300, -5, 7, 1), TColor(255, 0, 7)},
        {"rgb relative", TColor(1, 2, 3).AdjustRGB(300, -5, 7, 0), TColor(255, 0, 10)},
        {"grey saturation", TColor(128, 128, 128).AdjustSaturationRGB(1.0f), TColor(128, 128, 128)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rgba(c.result), Rgba(c.expected)) << c.what;
}

TEST(TColorTest, HslRoundTrips) {
    const TColor samples[] = {TColor(255, 0, 0),   TColor(0, 255, 0),    TColor(0, 0, 255),
                              TColor(255, 128, 0), TColor(12, 200, 77),  TColor(128, 128, 128),
                              TColor(0, 0, 0),     TColor(255, 255, 255)};
    for (const auto& s : samples) {
        float h, sat, l;
        s.ToHSL(h, sat, l);
        TColor back;
        back.FromHSL(h, sat, l);
        // One step of slack per channel absorbs the rounding from float back to integer.
        EXPECT_NEAR(back.r, s.r, 1) << Rgba(s);
        EXPECT_NEAR(back.g, s.g, 1) << Rgba(s);
        EXPECT_NEAR(back.b, s.b, 1) << Rgba(s);
    }
    float h, s, l;
    TColor(0, 0, 255).ToHSL(h, s, l);
    // Hue is a fraction of the full circle in HSL, so blue is 240 / 360; the HSV functions use
    // degrees instead.
    EXPECT_NEAR(h, 2.0f / 3, 1e-6);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    TColor dark(100, 50, 50);
    dark.AdjustBrightness(-1.0f);
    EXPECT_EQ(Rgba(dark), "0, 0, 0, 1.00000000");
}

TEST(TColorTest, Hsv) {
    struct TCase {
        TColor c;
        float h, s, v;
    };
    // Grey and black have no hue and report 0. Black also has a maximum channel of 0, so its
    // saturation must be 0 and not the result of a division by zero.
    const TCase cases[] = {
        {TColor(255, 0, 0), 0, 1, 1},   {TColor(0, 255, 0), 120, 1, 1},
        {TColor(0, 0, 255), 240, 1, 1}, {TColor(128, 128, 128), 0, 0, 128.0f / 255},
        {TColor(0, 0, 0), 0, 0, 0},
    };
    for (const auto& k : cases) {
        float h, s, v;
        k.c.ToHSV(h, s, v);
        EXPECT_NEAR(h, k.h, 1e-4) << Rgba(k.c);
        EXPECT_NEAR(s, k.s, 1e-6) << Rgba(k.c);
        EXPECT_NEAR(v, k.v, 1e-6) << Rgba(k.c);
    }
    TColor c;
    c.FromHSV(120, 1, 200, 0.5f);
    EXPECT_EQ(Rgba(c), "0, 200, 0, 0.500000000");
    // Back from the hue, saturation and value it was split into (v on the
    // channel scale).
    for (const auto& k : cases) {
        float h, s, v;
        k.c.ToHSV(h, s, v);
        TColor back;
        back.FromHSV(h, s, v * 255.0f, 1.0f);
        EXPECT_NEAR(back.r, k.c.r, 1) << Rgba(k.c);
        EXPECT_NEAR(back.g, k.c.g, 1) << Rgba(k.c);
        EXPECT_NEAR(back.b, k.c.b, 1) << Rgba(k.c);
    }
}

TEST(TColorTest, ListAndDrawState) {
    auto c = TColor::Create(1, 2, 3, 1.0f);
    c->AddToList();
    // Adding the same object twice must leave one entry.
    c->AddToList();
    EXPECT_EQ(TColor::List().size(), 1u);
    EXPECT_EQ(TColor::getFromListByRGBA(1, 2, 3, 1.0f), c);
    EXPECT_EQ(TColor::getFromList(TColor(1, 2, 3)), c);
    EXPECT_EQ(TColor::getFromListByRGBA(1, 2, 4, 1.0f), nullptr);
    TColor onStack(4, 5, 6);
    onStack.AddToList(); // not shared: not listed
    EXPECT_EQ(TColor::List().size(), 1u);
    // The list is shared by the whole process, so an entry left here would upset later counts.
    TColor::List().clear();

    TColor(10, 20, 30, 0.25f).setRGBA();
    TColor(1, 1, 1).setCls();
    TColor got;
    got.get();
    EXPECT_EQ(Rgba(got), "10, 20, 30, 0.250000000");
    // Takes red, green and blue from the clear colour but not its alpha of 1; the 0.25 read before
    // stays.
    got.getFromClsColor();
    EXPECT_EQ(Rgba(got), "1, 1, 1, 0.250000000");
}

TEST(TColorTest, PackedHelpers) {
    EXPECT_EQ(PackARGB(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(ColorAlphaOf(0x12345678u), 0x12u);
    EXPECT_EQ(ColorRedOf(0x12345678u), 0x34u);
    EXPECT_EQ(ColorGreenOf(0x12345678u), 0x56u);
    EXPECT_EQ(ColorBlueOf(0x12345678u), 0x78u);
    struct TCase {
        uint32_t argb;
        int fuzzy, allowTransparent, level;
    };
    // A level of -1 means not grey. With fuzzy 0 the channels must be equal; with fuzzy 1 they may
    // differ by one, so 80 81 80 passes and 80 82 80 fails. Zero alpha is refused unless
    // allowTransparent is set.
    const TCase cases[] = {
        {0xFF808080u, 0, 0, 0x80}, {0xFF808180u, 0, 0, -1}, {0xFF808180u, 1, 0, 0x80},
        {0xFF808280u, 1, 0, -1},   {0x00808080u, 0, 0, -1}, {0x00808080u, 0, 1, 0x80},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GreyLevelOf(c.argb, c.fuzzy, c.allowTransparent), c.level) << std::hex << c.argb;
    }
}

} // namespace
