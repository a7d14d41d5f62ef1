// The pictures the game loads: present, decodable, at the sizes its layout
// relies on, and drawn so that what the game puts on top of them can be read.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "TPngImage.h"

namespace {

TPngImage LoadOrFail(const std::string& relative) {
    TPngImage img;
    std::string error;
    EXPECT_TRUE(img.Load(ProjectPath(relative), error)) << error;
    return img;
}

const std::vector<std::string> kSweets = {
    "res/gfx/sweet_lollipop2_blue.png",      "res/gfx/sweet_chocolatebar3_blue.png",
    "res/gfx/sweet_candy3_pink.png",         "res/gfx/sweet_candy2_yellow.png",
    "res/gfx/sweet_lollipop1_red.png",       "res/gfx/sweet_candy1_purple.png",
    "res/gfx/sweet_chocolatebar2_green.png", "res/gfx/sweet_chocolatebar1_yellow.png"};

const std::vector<std::string> kChildren = {"res/gfx/receiver_witch.png", "res/gfx/receiver_mummy.png",
                                            "res/gfx/receiver_werewolf.png"};

void ListPngs(const std::string& dir, const std::string& rel, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        if (e->d_type == DT_DIR) {
            ListPngs(path, rel + name + "/", out);
        } else if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
            out.push_back(rel + name);
        }
    }
    closedir(d);
}

struct TBox {
    int x0, y0, x1, y1; // opaque bounding box, half-open
};

TBox OpaqueBox(const TPngImage& img) {
    TBox b{img.Width(), img.Height(), 0, 0};
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Alpha(x, y) > 32) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

} // namespace

// Sizes as the drawing code uses them. Exact where positions are computed
// from the size (backgrounds, page, cells, 256-pixel sweets scaled by
// 80/256), bounded where only the surroundings limit it.
TEST(Pictures, CatalogueFilesHaveTheirLayoutSizes) {
    struct TCase {
        const char* path;
        int minW, maxW, minH, maxH;
        const char* why;
    };
    const TCase cases[] = {
        {"res/gfx/bg.png", 1920, 1920, 1080, 1080, "drawn unscaled at (0, 0) over the designed screen"},
        {"res/gfx/bg_startscreen.png", 1920, 1920, 1080, 1080, "drawn unscaled at (0, 0)"},
        // Centred at y 320 and bouncing to 1.072x, it must stay above the welcome text at y 600.
        {"res/gfx/logo.png", 300, 1800, 100, 522, "logo between the top edge and the welcome text"},
        // Centred at y 380 with a peak scale of about 1.006, above the hint text at y 690.
        {"res/gfx/gameover.png", 300, 1800, 100, 616, "game-over picture above its hint text"},
        {"res/gfx/paper.png", 750, 750, 800, 800, "text and item window are placed relative to the page"},
        {"res/gfx/paper_item_overlay.png", 265, 265, 265, 265, "frame around the 255 x 255 window at +5"},
        // The rotation centre (150 + w/4) must fall on the window centre (282.5) within a few pixels.
        {"res/gfx/sunburst.png", 510, 550, 510, 550, "rays centred on the item window"},
        {"res/gfx/cursor.png", 96, 96, 32, 32, "three 32 x 32 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.why);
        ASSERT_TRUE(FileExists(ProjectPath(c.path)));
        const TPngImage img = LoadOrFail(c.path);
        EXPECT_GE(img.Width(), c.minW);
        EXPECT_LE(img.Width(), c.maxW);
        EXPECT_GE(img.Height(), c.minH);
        EXPECT_LE(img.Height(), c.maxH);
    }
    const TPngImage sun = LoadOrFail("res/gfx/sunburst.png");
    EXPECT_EQ(sun.Width(), sun.Height()) << "the sunburst rotates about its centre";
}

// Pictures with words exist once per language; the game swaps them by file
// name, at the same place and scale, so each must match its English original
// in size and keep its words where the English ones are.
TEST(Pictures, LanguageVariantsMatchTheirOriginal) {
    struct TCase {
        const char* original;
        const char* variant;
        int wordsY0, wordsY1; // band of rows that holds the words
    };
    const TCase cases[] = {
        {"res/gfx/logo.png", "res/gfx/logo_de.png", 350, 430},
        {"res/gfx/gameover.png", "res/gfx/gameover_de.png", 60, 260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ASSERT_TRUE(FileExists(ProjectPath(c.variant)));
        const TPngImage en = LoadOrFail(c.original);
        const TPngImage de = LoadOrFail(c.variant);
        EXPECT_EQ(de.Width(), en.Width());
        EXPECT_EQ(de.Height(), en.Height());
        // Same art around different words: the pictures differ, and only in
        // the band of the words.
        long changedInWords = 0, changedElsewhere = 0;
        for (int y = 0; y < std::min(en.Height(), de.Height()); ++y)
            for (int x = 0; x < std::min(en.Width(), de.Width()); ++x) {
                const uint8_t* a = en.At(x, y);
                const uint8_t* b = de.At(x, y);
                const bool changed = std::abs(a[3] - b[3]) > 24 || std::abs(a[0] - b[0]) > 24;
                (y >= c.wordsY0 && y < c.wordsY1 ? changedInWords : changedElsewhere) += changed;
            }
        EXPECT_GT(changedInWords, 2000) << "the words are the same as the original's";
        EXPECT_LE(changedElsewhere, changedInWords / 10) << "the art around the words differs";
    }
}

TEST(Pictures, SweetsAreCentredCompactAndOfDistinctShapes) {
    std::vector<TPngImage> imgs;
    for (const auto& path : kSweets) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(FileExists(ProjectPath(path)));
        imgs.push_back(LoadOrFail(path));
        const TPngImage& img = imgs.back();
        ASSERT_EQ(img.Width(), 256);
        ASSERT_EQ(img.Height(), 256);
        // Drawn centred and rotated while dying: transparent corners, a body
        // around the middle, and big enough to read at 66 pixels.
        for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
            EXPECT_EQ(img.Alpha(x, y), 0);
        const TBox b = OpaqueBox(img);
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, 128.0, 24.0);
        EXPECT_NEAR((b.y0 + b.y1) / 2.0, 128.0, 24.0);
        EXPECT_GE(std::max(b.x1 - b.x0, b.y1 - b.y0), 180);
    }
    // Thin kinds look smaller than the rest at 66 pixels: each fills its
    // frame at least about as much as the typical kind.
    std::vector<double> coverage;
    for (const auto& img : imgs)
        coverage.push_back(img.CoverageShare());
    std::vector<double> sorted = coverage;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < imgs.size(); ++i)
        EXPECT_GE(coverage[i], 0.7 * median) << kSweets[i] << " fills its frame less than the others";
    // Kinds must differ by silhouette, not only by colour.
    for (size_t i = 0; i < imgs.size(); ++i) {
        for (size_t j = i + 1; j < imgs.size(); ++j) {
            long both = 0, either = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const bool a = imgs[i].Alpha(x, y) > 128, c = imgs[j].Alpha(x, y) > 128;
                    both += a && c;
                    either += a || c;
                }
            EXPECT_LT(double(both) / double(either), 0.8)
                << kSweets[i] << " and " << kSweets[j] << " look alike";
        }
    }
}

TEST(Pictures, ChildrenFitTheDoorSlots) {
    int w0 = -1, h0 = -1;
    for (const auto& path : kChildren) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(FileExists(ProjectPath(path)));
        const TPngImage img = LoadOrFail(path);
        // The picture is the child's hit box: slots are 300 apart, the
        // impatience bar needs more than 150 px, and it must stay on screen
        // below the door line at y 810.
        EXPECT_GT(img.Width(), 150);
        EXPECT_LE(img.Width(), 300);
        EXPECT_LE(810 + img.Height() - 11 + 6, kScreenH);
        EXPECT_GE(img.Height(), 200);
        EXPECT_EQ(img.Alpha(0, 0), 0);
        EXPECT_EQ(img.Alpha(img.Width() - 1, 0), 0);
        if (w0 < 0) {
            w0 = img.Width();
            h0 = img.Height();
        }
        EXPECT_EQ(img.Width(), w0) << "children share one canvas so the row lines up";
        EXPECT_EQ(img.Height(), h0);
    }
}

TEST(Pictures, ChildrenHoldALightPlainGroundUnderTheirWish) {
    // The wish picture (120 x 120, drawn at +65, +110 at about 65 % alpha)
    // shows coloured glows reaching its corners and sweets in its quarters;
    // only a light, even ground over the whole square lets them read.
    for (const auto& path : kChildren) {
        SCOPED_TRACE(path);
        const TPngImage img = LoadOrFail(path);
        EXPECT_GE(img.MeanLuminance(65, 110, 185, 230), 215.0);
        EXPECT_LE(img.ShareDarkerThan(65, 110, 185, 230, 185.0), 0.01)
            << "costume, hands or folds under the wish";
        int seeThrough = 0;
        for (int y = 110; y < 230; ++y)
            for (int x = 65; x < 185; ++x)
                seeThrough += img.Alpha(x, y) < 250;
        EXPECT_EQ(seeThrough, 0) << "the floor shows through under the wish";
    }
}

TEST(Pictures, ChildrenLeaveTheImpatienceBarInView) {
    // The bar is drawn under the picture: its track at (+74, h - 11), 102 x 6.
    // The child sways by up to 3 degrees about its centre while it shakes,
    // which moves the picture against the bar by up to 7 px sideways and
    // 3 px up or down at the bar's ends: all of that must be see-through,
    // or feet, broom or costume cover the bar.
    for (const auto& path : kChildren) {
        SCOPED_TRACE(path);
        const TPngImage img = LoadOrFail(path);
        const int barX0 = 74, barX1 = img.Width() - 74, barY0 = img.Height() - 11, barY1 = barY0 + 6;
        int covered = 0;
        for (int y = barY0 - 3; y < std::min(img.Height(), barY1 + 3); ++y)
            for (int x = barX0 - 7; x < barX1 + 7; ++x)
                covered += img.Alpha(x, y) > 8;
        EXPECT_EQ(covered, 0) << "pixels over the bar's strip";
        // Just above the strip the picture is pale and solid, so the bar's
        // dark track stands out against it as soon as it fades in.
        EXPECT_GE(img.MeanLuminance(barX0, barY0 - 10, barX1, barY0 - 6), 190.0);
        EXPECT_GE(img.CoverageShareIn(barX0, barY0 - 10, barX1, barY0 - 6), 0.95);
    }
}

TEST(Pictures, EveryPictureIsRgbaWithoutMaskBlack) {
    std::vector<std::string> all;
    ListPngs(ProjectPath("res/gfx"), "res/gfx/", all);
    ASSERT_GE(all.size(), 19u + 17u) << "catalogue pictures plus the manifest pictures";
    for (const auto& rel : all) {
        SCOPED_TRACE(rel);
        const TPngImage img = LoadOrFail(rel);
        EXPECT_TRUE(img.IsRgba8());
        // Black is the mask colour; an opaque black pixel would vanish in a masked load.
        EXPECT_EQ(img.CountOpaquePureBlack(), 0);
    }
}

TEST(Pictures, BackgroundsAreOpaque) {
    for (const char* path : {"res/gfx/bg.png", "res/gfx/bg_startscreen.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadOrFail(path).CountTransparent(), 0);
    }
}

// Where the game draws text on a picture, the picture gives it contrast.
TEST(Pictures, TextGroundsGiveContrast) {
    struct TCase {
        const char* path;
        int x0, y0, x1, y1;
        double minLum, maxLum;
        const char* what;
    };
    const TCase cases[] = {
        // Page title: white-to-grey gradient text at (140, 170).
        {"res/gfx/paper.png", 140, 170, 600, 215, 0, 110, "dark band behind the page title"},
        // Body: black text in the block (140, 230, 470 x 300).
        {"res/gfx/paper.png", 140, 232, 610, 528, 185, 255, "light writing column"},
        {"res/gfx/paper.png", 155, 395, 410, 650, 170, 255, "plain item window on pages without an item"},
        // Score, coins, wave and time: white digits right-aligned in x 120..310.
        {"res/gfx/hud/hud_top_right.png", 120, 12, 310, 244, 0, 70, "dark HUD panel behind the digits"},
        // The count in "score" 22 centred at (+13, +18) of the badge: its
        // figure covers about x 7..18, y 6..25.
        {"res/gfx/hud/bag_slot_counter.png", 5, 7, 21, 27, 0, 90, "dark badge behind the count"},
        // Version and credit line: dark brown and gold text at the bottom left.
        {"res/gfx/bg_startscreen.png", 20, 1035, 800, 1065, 15, 120, "mid-dark strip for the version text"},
        // The pocket is drawn tinted with the kind's colour, so it must be light.
        {"res/gfx/hud/bag_slot_bg.png", 0, 0, 84, 80, 190, 255, "light pocket that takes the tint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.what);
        const double lum = LoadOrFail(c.path).MeanLuminance(c.x0, c.y0, c.x1, c.y1);
        EXPECT_GE(lum, c.minLum);
        EXPECT_LE(lum, c.maxLum);
    }
}

// Brightest pixel allowed where light text or the page's edge would meet
// something bright and cut it.
TEST(Pictures, NothingBrightUnderTheDigitsOrAtThePageEdge) {
    struct TCase {
        const char* path;
        int x0, y0, x1, y1;
        double maxLum;
        const char* what;
    };
    const TCase cases[] = {
        // Digits end at x 310 of the panel (10 from the screen's edge); a
        // rivet or a bright frame there sits under the last digit.
        {"res/gfx/hud/hud_top_right.png", 120, 0, 316, 244, 110, "digit column and its right margin"},
        // The introduction page (750 x 800) is centred at x 585..1335, y 140..940,
        // its torn edge about 30 inside that. Anything lamp-bright across the
        // edge shows as a cut-off object; the bunting stays below this.
        {"res/gfx/bg.png", 590, 140, 645, 940, 210, "left edge of the introduction page"},
        {"res/gfx/bg.png", 1280, 140, 1335, 940, 210, "right edge of the introduction page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.what);
        EXPECT_LE(LoadOrFail(c.path).MaxLuminance(c.x0, c.y0, c.x1, c.y1), c.maxLum);
    }
}

TEST(Pictures, AnnouncementFloatsOverAPlainDoor) {
    // "Level N" and the level's name in silver "score" 72 float up from the
    // screen's middle to y 432, over the door: up to three lines in about
    // x 760..1160, y 380..650. A wreath, knob or lamp-bright spot there breaks
    // up the letters; the door's wood stays dark and even behind them.
    const TPngImage bg = LoadOrFail("res/gfx/bg.png");
    EXPECT_GE(bg.ShareDarkerThan(760, 380, 1160, 650, 130.0), 0.99);
    EXPECT_LE(bg.MeanLuminance(760, 380, 1160, 650), 110.0);
}

TEST(Pictures, CountBadgeHoldsItsFigure) {
    // The count (one figure: three ready sweets, four at the most) in
    // "score" 22 covers about x 7..18, y 6..25 of the badge: its core must be
    // solid and dark, with the ring outside it.
    const TPngImage badge = LoadOrFail("res/gfx/hud/bag_slot_counter.png");
    int seeThrough = 0;
    for (int y = 7; y < 27; ++y)
        for (int x = 5; x < 21; ++x)
            seeThrough += badge.Alpha(x, y) < 200;
    EXPECT_EQ(seeThrough, 0) << "the figure would stand on the bag behind the badge";
    EXPECT_GE(badge.ShareDarkerThan(5, 7, 21, 27, 100.0), 0.95) << "the ring runs under the figure";
    // Drawn at (+76, +53) over the gauge's foot (+83..+101): clear above
    // its face, so the gauge shows down to +56.
    for (int y = 0; y < 2; ++y)
        for (int x = 7; x < std::min(25, badge.Width()); ++x)
            EXPECT_EQ(badge.Alpha(x, y), 0) << x << "," << y;
}

TEST(Pictures, OverlaysLeaveTheirMiddleClear) {
    // Drawn over the sweet: the sweet must show through.
    const TPngImage slot = LoadOrFail("res/gfx/hud/bag_slot_bg_overlay.png");
    EXPECT_EQ(slot.Alpha(42, 40), 0);
    EXPECT_GT(slot.MeanLuminance(0, 0, 84, 80), 0) << "the rim is visible";
    // Only [5, 260) of the item frame is ever inside the window.
    const TPngImage frame = LoadOrFail("res/gfx/paper_item_overlay.png");
    EXPECT_LT(frame.Alpha(132, 132), 64);
    int visibleRim = 0;
    for (int x = 5; x < 260; ++x)
        visibleRim += frame.Alpha(x, 12) > 128;
    EXPECT_GT(visibleRim, 200) << "the frame must lie inside the clipped window";
    // The cursor's shown cell has its active point at the cell centre.
    EXPECT_GT(LoadOrFail("res/gfx/cursor.png").Alpha(48, 16), 128);
}

TEST(Pictures, GaugeFillMatchesTheEmptyTube) {
    const TPngImage empty = LoadOrFail("res/gfx/hud/bag_slot_progress.png");
    const TPngImage full = LoadOrFail("res/gfx/hud/bag_slot_progress_overlay.png");
    // The fill is revealed as (0, 80 - 80p) .. 80, so it must be exactly 80 tall.
    EXPECT_EQ(full.Height(), 80);
    EXPECT_EQ(empty.Height(), 80);
    EXPECT_EQ(full.Width(), empty.Width());
    // Wide enough to read at half size (at least 7 px in the small window),
    // narrow enough to stay in the recess (+83 .. the recess's end at +100,
    // a few pixels of its rim allowed).
    EXPECT_GE(empty.Width(), 16);
    EXPECT_LE(empty.Width(), 20);
    const int x0 = 4, x1 = empty.Width() - 4;
    EXPECT_GT(full.MeanLuminance(x0, 10, x1, 70), empty.MeanLuminance(x0, 10, x1, 70) + 90)
        << "a full gauge must look clearly fuller than an empty one";
    // The gauge stands in the dark recess of the bag's centre piece (x 10..110,
    // y 18..98; the gauge from x 93): an empty tube must still show there.
    const TPngImage recess = LoadOrFail("res/gfx/hud/bag_center.png");
    EXPECT_GT(empty.MeanLuminance(x0, 10, x1, 70), recess.MeanLuminance(94, 30, 106, 90) + 40)
        << "an empty gauge vanishes into the recess";
}
