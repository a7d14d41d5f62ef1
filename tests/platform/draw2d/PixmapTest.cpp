/*
 * Exercises the pixmap in memory: creation, single pixel access, conversion, copies and windows.
 * Pixels go in and out as words with alpha in the top byte, whatever the format stores, so most
 * checks write a word and compare the one read back. Create and Window give null for what they
 * cannot provide. A window refers to its parent's pixels, whereas a copy has its own.
 */
#include "platform/draw2d/TPixmap.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Pixmap, EveryFormatReadsBackWhatItStores) {
    struct Case {
        int format;
        uint32_t written;
        uint32_t read;
    };
    // The grey row uses equal channels, so its result does not depend on how colours are weighted
    // into grey.
    const std::vector<Case> cases = {
        {TPixmap::PF_RGBA8888, 0x80102030u, 0x80102030u},
        {TPixmap::PF_BGRA8888, 0x80102030u, 0x80102030u},
        {TPixmap::PF_RGB888, 0x80102030u, 0xff102030u}, // no alpha kept
        {TPixmap::PF_BGR888, 0x80102030u, 0xff102030u},
        {TPixmap::PF_A8, 0x80102030u, 0x80ffffffu}, // white with the alpha
        {TPixmap::PF_I8, 0xff808080u, 0xff808080u},
    };
    for (const Case& c : cases) {
        auto p = TPixmap::Create(3, 2, c.format);
        ASSERT_TRUE(p) << c.format;
        p->WritePixel(2, 1, c.written);
        EXPECT_EQ(p->ReadPixel(2, 1), c.read) << "format " << c.format;
        // The untouched pixel must still have no colour, which also shows that a new pixmap starts
        // cleared. Alpha-only pixels read as white even then.
        EXPECT_EQ(p->ReadPixel(0, 0) & 0x00ffffffu, c.format == TPixmap::PF_A8 ? 0xffffffu : 0u);
    }
}

TEST(Pixmap, RgbaBytesAreInTheOrderRGBA) {
    auto p = TPixmap::Create(1, 1, TPixmap::PF_RGBA8888);
    // The word is 0xAARRGGBB, so alpha 0x44 comes first here but last in memory.
    p->WritePixel(0, 0, 0x44112233u);
    const uint8_t* b = p->Pixels();
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(b[1], 0x22);
    EXPECT_EQ(b[2], 0x33);
    EXPECT_EQ(b[3], 0x44);
}

TEST(Pixmap, RowsAreAlignedAsAsked) {
    struct Case {
        int w, format, align, pitch;
    };
    // The pitch is the row's bytes rounded up to the alignment: three RGB pixels take 9 bytes and
    // become 12, five alpha bytes become 8.
    const std::vector<Case> cases = {
        {3, TPixmap::PF_RGB888, 4, 12},   {5, TPixmap::PF_A8, 4, 8},     {5, TPixmap::PF_A8, 1, 5},
        {7, TPixmap::PF_RGBA8888, 4, 28}, {2, TPixmap::PF_RGB888, 3, 6}, // not a power of two: 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPixmap::Create(c.w, 2, c.format, c.align)->pitch, c.pitch) << c.w << " " << c.format;
}

TEST(Pixmap, BadSizesAndFormatsGiveNothing) {
    EXPECT_FALSE(TPixmap::Create(0, 5));
    EXPECT_FALSE(TPixmap::Create(5, -1));
    EXPECT_FALSE(TPixmap::Create(5, 5, 0));
    EXPECT_FALSE(TPixmap::Create(5, 5, 7));
    EXPECT_FALSE(TPixmap::Create(40000, 2));
}

TEST(Pixmap, OutsideReadsZeroAndWritesNothing) {
    auto p = TPixmap::Create(2, 2);
    // All bits are set beforehand so that a stray write of 0 shows. An unchecked x of 2 could
    // otherwise run on into the next row unnoticed.
    p->ClearPixels(0xffffffffu);
    p->WritePixel(-1, 0, 0);
    p->WritePixel(2, 0, 0);
    p->WritePixel(0, 2, 0);
    EXPECT_EQ(p->ReadPixel(-1, 0), 0u);
    EXPECT_EQ(p->ReadPixel(0, 5), 0u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(p->ReadPixel(x, y), 0xffffffffu);
}

TEST(Pixmap, ConvertAlphaOnlyToRgbaGivesWhiteWithTheAlpha) {
    auto a = TPixmap::Create(2, 1, TPixmap::PF_A8);
    a->WritePixel(1, 0, 0x7f000000u);
    auto rgba = a->Convert(TPixmap::PF_RGBA8888);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->format, TPixmap::PF_RGBA8888);
    EXPECT_EQ(rgba->ReadPixel(0, 0), 0x00ffffffu);
    EXPECT_EQ(rgba->ReadPixel(1, 0), 0x7fffffffu);
}

TEST(Pixmap, WindowSharesPixelsAndOutlivesItsParentHandle) {
    auto p = TPixmap::Create(10, 10);
    // Only 2 of the 5 columns and rows asked for fit, as 8 + 2 = 10. Pixel (1, 1) of the window is
    // therefore (9, 9) of the parent, and the same pixel becomes (0, 0) of the inner window.
    auto w = p->Window(8, 8, 5, 5);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width, 2) << "clipped to the parent";
    EXPECT_EQ(w->height, 2);
    w->WritePixel(1, 1, 0xff00ff00u);
    EXPECT_EQ(p->ReadPixel(9, 9), 0xff00ff00u);
    auto inner = w->Window(1, 1, 1, 1);
    p.reset();
    w.reset();
    EXPECT_EQ(inner->ReadPixel(0, 0), 0xff00ff00u) << "the window keeps the memory alive";
    EXPECT_FALSE(inner->Window(5, 5, 1, 1));
}

TEST(Pixmap, CopyIsIndependent) {
    auto p = TPixmap::Create(2, 2);
    p->ClearPixels(0xff123456u);
    auto c = p->Copy();
    // Writing to the source after copying shows whether the two share memory.
    p->WritePixel(0, 0, 0);
    EXPECT_EQ(c->ReadPixel(0, 0), 0xff123456u);
}
