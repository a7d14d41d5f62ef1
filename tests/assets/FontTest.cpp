// The game's typefaces: loadable by FreeType, covering what the texts use,
// narrow enough for the layout's text boxes, and figures that tell apart at
// the stacks' small counts.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    virtual const char* Face() const { return "res/fonts/griffy/Griffy-Regular.ttf"; }
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&lib), 0);
        path = ProjectPath(Face());
        ASSERT_TRUE(FileExists(path));
        ASSERT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0) << "FreeType cannot open " << path;
    }
    void TearDown() override {
        if (face)
            FT_Done_Face(face);
        if (lib)
            FT_Done_FreeType(lib);
    }
    // Sum of the advances in pixels at `px`, as the bitmap font lays a line out.
    double Advance(const std::u32string& text, int px) {
        FT_Set_Pixel_Sizes(face, 0, px);
        double sum = 0;
        for (char32_t c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
                return 1e9;
            sum += face->glyph->advance.x / 64.0;
        }
        return sum;
    }
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    std::string path;
};

// The round bold face meant for the "score" fonts, whose smallest use is the
// stacks' counts.
class CountFontTest : public FontTest {
protected:
    const char* Face() const override { return "res/fonts/fredoka-one/FredokaOne-Regular.ttf"; }
};

} // namespace

TEST_F(FontTest, HasTheGlyphsTheTextsUse) {
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // Printable ASCII: letters, digits, punctuation and "|" for escaped pipes.
    // "?" matters most: it stands in for every missing character.
    for (char32_t c = 0x20; c < 0x7f; ++c)
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "U+" << std::hex << static_cast<unsigned>(c);
    // The ellipsis that shortened texts end with, and letters of a German
    // language file.
    for (char32_t c : std::u32string(U"\u2026äöüÄÖÜßé€“”„"))
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "U+" << std::hex << static_cast<unsigned>(c);
}

TEST_F(FontTest, CapitalsGiveTheTextTopLine) {
    // Text is placed by the top of its capitals; without them every line
    // would be shifted far up.
    FT_Set_Pixel_Sizes(face, 0, 40);
    ASSERT_EQ(FT_Load_Char(face, U'H', FT_LOAD_RENDER), 0);
    EXPECT_GT(face->glyph->bitmap.rows, 20u);
    EXPECT_GT(face->glyph->bitmap_top, 20);
}

TEST_F(FontTest, NumbersAndProseFitTheirBoxes) {
    // The HUD's score block is 190 px wide at size 40, and the score font's
    // shadow adds 2 px per glyph.
    const std::u32string score = U"1.234.567";
    EXPECT_LE(Advance(score, 40) + 2.0 * score.size(), 190.0);
    // Intro texts wrap in a 470 px column at size 30; an average advance
    // over half an em would push the longer ones past the item window.
    const std::u32string prose =
        U"Drag the sweets from the bag to the children who want them before time runs out.";
    EXPECT_LE(Advance(prose, 30) / prose.size(), 0.5 * 30);
}

TEST_F(CountFontTest, FiguresStayHeavyAndTallAtTheCountsSize) {
    // The count is drawn at 22 and shown at half that in the 960 x 540
    // window. Hairline strokes and swashes (the decorative face, where a 2
    // reads as a 9) fall apart at 11 px; solid strokes that fill most of the
    // figure's box, and a figure at least 7 px tall, still read.
    FT_Set_Pixel_Sizes(face, 0, 11);
    for (char32_t c : std::u32string(U"0123456789")) {
        SCOPED_TRACE(std::string(1, char(c)));
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
        const FT_Bitmap& b = face->glyph->bitmap;
        EXPECT_GE(b.rows, 7u);
        ASSERT_GT(b.width, 0u);
        int ink = 0;
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x)
                ink += b.buffer[y * b.pitch + x] > 100;
        EXPECT_GE(double(ink) / (b.rows * b.width), 0.5) << "strokes too thin to read at 11 px";
    }
}
