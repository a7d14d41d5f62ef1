// The game's typeface: loadable by FreeType, covering what the texts use, and
// narrow enough for the layout's text boxes.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "AssetFiles.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&lib), 0);
        path = ProjectPath("res/fonts/griffy/Griffy-Regular.ttf");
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
