/*
 * Checks the loaded asset catalogue against the game's real data: pictures, colours, music,
 * effects and the font. The first tests read the shared catalogue from GetAssets, while the later
 * ones build a TAssets of their own to watch it load, wait, release or meet damaged files. The
 * sound manager is shared by the whole process, so a test that loads a second catalogue starts
 * with FreshSoundManager and ends with RestoreSounds, which puts the shared catalogue's sounds
 * back for the tests after it. Files are opened by relative names, so two tests change the working
 * folder around their loading and return to it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

#include "AssetsFixture.h"
#include "localization/TLocalization.h"
#include "audio/TKexAudioStream.h"
#include "audio/TSimpleSoundSource.h"
#include "audio/TSoundManager.h"
#include "platform/audio/TSound.h"
#include "platform/audio/TAudioDriver.h"
#include "base/TColor.h"
#include "game/TAssets.h"
#include "game/TCharsEffects.h"
#include "game/TSweetTypes.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmapIO.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistry.h"
#include "resources/TResourceConfig.h"
#include "resources/TSprite.h"

namespace fs = std::filesystem;

namespace {

class AssetsCatalogueTest : public AssetsTest {};

// A sound manager of its own on the silent engine: loading needs no device.
TSoundManager* FreshSoundManager() {
    // The reset comes before the other two calls, so the engine choice and the returned pointer
    // belong to the new manager. Tests ask for the manager again after this call rather than keep
    // an older pointer.
    TSoundManager::ResetModule();
    TSoundManager::SetAudioEngine("NONE");
    return TSoundManager::GetInstance();
}

// Finds a registered track's stream by its lower-cased name, so "soundloop_POL-castle-run-short"
// is looked up as "soundloop_pol-castle-run-short". An unknown name gives null, which callers
// assert on before they use the stream.
std::shared_ptr<TKexAudioStream> Track(const std::string& name) {
    auto& files = TSoundManager::GetInstance()->soundFiles;
    std::string lower = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = files.find(lower);
    return it == files.end() ? nullptr : it->second.stream;
}

// The shared catalogue's sounds, back in a fresh manager.
void RestoreSounds() {
    FreshSoundManager();
    // The two loading steps are called directly because the shared catalogue is already
    // initialized, and a second Initialize would add no sounds to the new manager.
    GetAssets()->_LoadMusic();
    GetAssets()->_LoadSoundEffects();
}

} // namespace

TEST_F(AssetsCatalogueTest, SweetPicturesByKind) {
    auto assets = GetAssets();
    // An ASSERT, since the table below makes sense only for a catalogue with eight pictures.
    ASSERT_EQ(assets->sweetSprites.size(), 8u);
    // A kind is not the number in its picture's name: kind 2 shows sweet_5 and kind 5 shows
    // sweet_3. Kinds 0 and 9 lie just outside the range that has pictures, and -1 and 12 lie
    // further out; all four must give null rather than fail.
    struct Case {
        int kind;
        const char* sprite; // null: no picture
    } cases[] = {{0, nullptr},   {1, "sweet_1"}, {2, "sweet_5"}, {3, "sweet_4"},
                 {4, "sweet_7"}, {5, "sweet_3"}, {6, "sweet_2"}, {7, "sweet_6"},
                 {8, "sweet_8"}, {9, nullptr},   {-1, nullptr},  {12, nullptr}};
    for (const Case& c : cases) {
        auto sprite = assets->GetSweetSprite(c.kind);
        if (!c.sprite) {
            EXPECT_EQ(sprite, nullptr) << c.kind;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << c.kind;
        EXPECT_EQ(sprite->GetName(), c.sprite) << c.kind;
        // Sweets find their pictures in the registry under the same name.
        EXPECT_EQ(TSweetTypes::GetSweetSprite(c.kind), sprite) << c.kind;
        EXPECT_EQ(sprite->GetWidth(), 256) << c.kind;
    }
}

TEST_F(AssetsCatalogueTest, SweetColoursAreNewObjectsPerCall) {
    auto assets = GetAssets();
    // Colours reach further than pictures: kinds 0 and 9 have a colour of their own though no
    // picture. From 10 upwards, and below zero, the answer is white, never null.
    struct Case {
        int kind, r, g, b;
    } cases[] = {{0, 150, 150, 150}, {1, 0, 50, 180},  {2, 180, 20, 0},     {3, 180, 150, 0},
                 {4, 20, 180, 0},    {5, 210, 20, 50}, {6, 30, 20, 190},    {7, 160, 20, 190},
                 {8, 80, 40, 20},    {9, 80, 100, 20}, {10, 255, 255, 255}, {12, 255, 255, 255},
                 {-3, 255, 255, 255}};
    for (const Case& c : cases) {
        auto colour = assets->GetSweetColor(c.kind);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->r, c.r) << c.kind;
        EXPECT_EQ(colour->g, c.g) << c.kind;
        EXPECT_EQ(colour->b, c.b) << c.kind;
        EXPECT_FLOAT_EQ(colour->a, 1.0f) << c.kind;
    }
    // Kind 3 has red 180. Writing 1 into the first object must not show in the second, as it would
    // if the catalogue handed out one shared colour. The first object is still held when the
    // second is made, so the two cannot merely share a reused address.
    auto first = assets->GetSweetColor(3);
    first->r = 1;
    auto second = assets->GetSweetColor(3);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->r, 180);
}

TEST_F(AssetsCatalogueTest, PicturesCursorAndManifestSprites) {
    auto assets = GetAssets();
    EXPECT_EQ(assets->initialized, 1);
    // The name is compared as well as the size because several pictures are equally large: witch,
    // mummy and werewolf are all 250 x 270, so a swapped pair of fields would show only in the
    // names.
    struct Case {
        TAssets::SpritePtr sprite;
        const char* name;
        int w, h;
    } cases[] = {{assets->bg, "bg", 1920, 1080},
                 {assets->bgStartScreen, "bgStartScreen", 1920, 1080},
                 {assets->logo, "logo", 1000, 440},
                 {assets->gameover, "gameover", 900, 420},
                 {assets->paper, "paper", 750, 800},
                 {assets->paperItemOverlay, "paperItemOverlay", 265, 265},
                 {assets->sunburst, "sunburst", 530, 530},
                 {assets->sweetReceiverSprites[0], "witch", 250, 270},
                 {assets->sweetReceiverSprites[1], "mummy", 250, 270},
                 {assets->sweetReceiverSprites[2], "werewolf", 250, 270},
                 {assets->hudTopRight, "hud_top_right", 320, 260},
                 {assets->bagLeft, "bag.left", 20, 110},
                 {assets->bagCenter, "bag.center", 120, 110},
                 {assets->bagRight, "bag.right", 20, 110},
                 {assets->bagSlotBG, "bag_slot_bg", 84, 80},
                 {assets->bagSlotBGOverlay, "bag_slot_bg.overlay", 84, 80},
                 {assets->bagSlotCounter, "bag_slot_counter", 26, 30},
                 {assets->bagSlotProgress, "bag_slot_progress", 18, 80},
                 {assets->bagSlotProgressOverlay, "bag_slot_progress.overlay", 18, 80}};
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.name;
        EXPECT_EQ(c.sprite->GetName(), c.name);
        EXPECT_EQ(c.sprite->GetWidth(), c.w) << c.name;
        EXPECT_EQ(c.sprite->GetHeight(), c.h) << c.name;
    }
    // Three receivers have pictures; the slot after them exists but stays null, so code that picks
    // a receiver by index has to expect that.
    EXPECT_EQ(assets->sweetReceiverSprites[3], nullptr);
    ASSERT_NE(assets->mouseCursor, nullptr);
    EXPECT_EQ(assets->mouseCursor->FrameCount(), 3);
    EXPECT_EQ(assets->mouseCursor->width, 32);
    EXPECT_EQ(assets->mouseCursor->height, 32);
    EXPECT_NE(assets->SimpleSoundSource, nullptr);
    EXPECT_EQ(TAssets::GetInstance(), assets);
}

TEST_F(AssetsCatalogueTest, MusicLoopsPlayOneToThreeTimesTheirLength) {
    auto assets = GetAssets();
    TSoundManager* sound = TSoundManager::GetInstance();
    // `base` is the play time for a factor of one. The factor is drawn at random on loading, so a
    // track with base 11000 may report 11000, 22000 or 33000, and the test accepts each of them.
    struct Case {
        const char* name;
        int base;
    } cases[] = {
        {"soundloop_POL-trick-or-treat-short", 16000},       {"soundloop_POL-phantom-mansion-short", 17800},
        {"soundloop_POL-a-sinister-courtyard-short", 18000}, {"soundloop_POL-horror-ambience-2-short", 14000},
        {"soundloop_POL-children-of-shadows-short", 11000},  {"soundloop_POL-castle-run-short", 16000}};
    for (const Case& c : cases) {
        auto stream = Track(c.name);
        ASSERT_NE(stream, nullptr) << c.name;
        const int t = stream->GetLoopedPlaytime();
        EXPECT_TRUE(t == c.base || t == 2 * c.base || t == 3 * c.base) << c.name << ": " << t;
    }
    const auto* music = sound->GetPlaylist("MUSIC_default");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->size(), 6u);
    // `count` is the size of the whole playlist, not of the named effect, which is why both
    // addCoins rows say 2.
    struct Effect {
        const char* playlist;
        size_t count;
        const char* name;
    } effects[] = {{"SFX_doorknocks", 1, "doorKnock1"},
                   {"SFX_addcoins", 2, "addCoins1"},
                   {"SFX_addcoins", 2, "addCoins2"},
                   {"SFX_addtobag", 1, "addToBag1"}};
    for (const Effect& e : effects) {
        const auto* list = sound->GetPlaylist(e.playlist);
        ASSERT_NE(list, nullptr) << e.playlist;
        EXPECT_EQ(list->size(), e.count) << e.playlist;
        EXPECT_NE(sound->GetSfx(e.name), nullptr) << e.name;
    }
}

// The random factor really varies: over several loads the track shows up with
// more than one factor, and never another.
TEST_F(AssetsCatalogueTest, PlayTimeFactorsAreOneTwoOrThree) {
    // A set keeps each factor once, so its size tells how many different ones turned up. With
    // three equally likely, independent factors, 24 loads would all agree about once in 94 billion
    // runs (3 to the power of 23), so the check for more than one hardly fails by chance.
    std::set<int> factors;
    for (int i = 0; i < 24; ++i) {
        // Each round needs an empty manager, so that the track found below is the one this round
        // loaded.
        FreshSoundManager();
        // The temporary catalogue is gone after this line; the stream is then read from the
        // manager, which holds its own reference to it.
        TAssets()._LoadMusic();
        auto stream = Track("soundloop_POL-children-of-shadows-short");
        ASSERT_NE(stream, nullptr);
        // Checked before dividing, because the integer division would hide a wrong time: 12000 /
        // 11000 gives 1 and would pass as a valid factor.
        ASSERT_EQ(stream->GetLoopedPlaytime() % 11000, 0);
        factors.insert(stream->GetLoopedPlaytime() / 11000);
    }
    EXPECT_GT(factors.size(), 1u);
    for (int f : factors)
        EXPECT_TRUE(f >= 1 && f <= 3) << f;
    RestoreSounds();
}

TEST_F(AssetsCatalogueTest, SecondInitializeChangesNothing) {
    auto assets = GetAssets();
    auto bg = assets->bg;
    auto sweets = assets->sweetSprites;
    auto cursor = assets->mouseCursor;
    // Sizes are compared as well as pointers: a repeated load could leave the fields alone and
    // still add fonts or tracks a second time.
    const size_t fonts = GetBitmapFontManager().List.size();
    const size_t tracks = TSoundManager::GetInstance()->GetPlaylist("MUSIC_default")->size();
    const size_t lines = LogLineCount();
    assets->Initialize();
    EXPECT_EQ(assets->bg, bg);
    EXPECT_EQ(assets->sweetSprites, sweets);
    EXPECT_EQ(assets->mouseCursor, cursor);
    EXPECT_EQ(GetBitmapFontManager().List.size(), fonts);
    EXPECT_EQ(TSoundManager::GetInstance()->GetPlaylist("MUSIC_default")->size(), tracks);
    EXPECT_TRUE(LogLinesSince(lines).empty());
}

// Pictures decoded on the thread while the window would open are the files'
// pixels, each in its own field (the ones that stay out of the shared
// picture, where their pixels stay where the file has them); so are the
// pictures only play shows, once play is on its way (decoded on a thread)
// or first drawn (decoded then), and not before.
TEST_F(AssetsCatalogueTest, PicturesDecodedAheadHoldTheirFilesPixels) {
    FreshSoundManager();
    // Decoding is started before the catalogue exists, as at program start; Initialize then takes
    // over what the thread has produced.
    TAssets::StartDecoding();
    auto fresh = std::make_shared<TAssets>();
    fresh->Initialize();
    // Localized pictures are keyed by the picture's name, an underscore and the language code.
    const auto german = fresh->localizedPictures.find("logo_de");
    ASSERT_NE(german, fresh->localizedPictures.end());
    const auto germanOver = fresh->localizedPictures.find("gameover_de");
    ASSERT_NE(germanOver, fresh->localizedPictures.end());
    // The texts are not German: the German logo waits until drawn.
    ASSERT_NE(TLocalization::GetCurrentLanguageCode(), "de");
    // These four are known to the catalogue but not decoded yet. The logo and the menu background,
    // checked next, must be ready at once.
    for (const auto& later : {fresh->bg, fresh->gameover, germanOver->second, german->second}) {
        ASSERT_NE(later, nullptr);
        EXPECT_TRUE(fresh->Waiting(later));
    }
    EXPECT_FALSE(fresh->Waiting(fresh->logo));
    EXPECT_FALSE(fresh->Waiting(fresh->bgStartScreen));
    // A waiting picture must not count as covering the window even though its size is known, since
    // whether it is opaque depends on pixels that are not there yet.
    EXPECT_FALSE(TAssets::CoversTheWindow(fresh->bg)) << "opaque before its pixels are known";
    // The size is right while the pixels still wait, so layout code can use it without forcing the
    // picture to be decoded.
    EXPECT_EQ(fresh->bg->PackImage()->width, 1920);
    EXPECT_EQ(fresh->bg->PackImage()->height, 1080);
    // The play screen is on its way: the background and the German title on
    // a thread; the English title is drawn before anyone asked for it.
    fresh->PreparePicturesFor("game");
    // After PixelsFor returns, the picture no longer waits, whether a thread was decoding it or it
    // had to be decoded on the spot.
    fresh->PixelsFor(fresh->bg);
    fresh->PixelsFor(germanOver->second);
    fresh->PixelsFor(fresh->gameover);
    EXPECT_TRUE(fresh->Waiting(german->second)) << "no screen asks for it before it is drawn";
    fresh->PixelsFor(german->second);
    for (const auto& later : {fresh->bg, fresh->gameover, germanOver->second, german->second})
        EXPECT_FALSE(fresh->Waiting(later));
    struct Case {
        TImage* image;
        const char* file;
    } cases[] = {{fresh->bg->PackImage(), "res/gfx/bg.png"},
                 {fresh->bgStartScreen->PackImage(), "res/gfx/bg_startscreen.png"},
                 {fresh->logo->PackImage(), "res/gfx/logo.png"},
                 {fresh->gameover->PackImage(), "res/gfx/gameover.png"},
                 {germanOver->second->PackImage(), "res/gfx/gameover_de.png"},
                 {german->second->PackImage(), "res/gfx/logo_de.png"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.image, nullptr) << c.file;
        // The file is decoded again independently of the catalogue, so a picture that landed in
        // the wrong field shows up as differing pixels or another size.
        const std::shared_ptr<TPixmap> file = TPixmapIO::Load(c.file);
        const std::shared_ptr<TPixmap> held = c.image->Lock(0, true, false);
        ASSERT_NE(file, nullptr) << c.file;
        ASSERT_NE(held, nullptr) << c.file;
        // Equal sizes are asserted first because the loop takes its bounds from the file and reads
        // both pixmaps at the same positions.
        ASSERT_EQ(held->width, file->width) << c.file;
        ASSERT_EQ(held->height, file->height) << c.file;
        long differing = 0;
        // Every third pixel in both directions is compared, which for 1920 x 1080 is 640 x 360 =
        // 230400 pixels instead of about two million. Differences are counted, so a wrong picture
        // gives one failure and not thousands.
        for (int y = 0; y < file->height; y += 3)
            for (int x = 0; x < file->width; x += 3)
                differing += held->ReadPixel(x, y) != file->ReadPixel(x, y);
        EXPECT_EQ(differing, 0) << c.file;
    }
    ASSERT_NE(fresh->mouseCursor, nullptr);
    EXPECT_EQ(fresh->mouseCursor->FrameCount(), 3);
    // The effects decoded on their thread are the files' sounds.
    const struct {
        // An effect's name need not match its file: doorKnock1 comes from door-knock-3.ogg.
        const char* name;
        const char* file;
    } effects[] = {{"doorKnock1", "res/sfx/door-knock-3.ogg"}, {"addCoins2", "res/sfx/addcoins2.ogg"},
                   {"refuse1", "res/sfx/refuse.ogg"}};
    for (const auto& e : effects) {
        const std::shared_ptr<TSound> held = TSoundManager::GetInstance()->GetSfx(e.name);
        const std::shared_ptr<TSound> file = TAudioDriver::LoadSound(e.file, 2);
        ASSERT_TRUE(held && file) << e.name;
        ASSERT_EQ(held->GetFrames(), file->GetFrames()) << e.name;
        // A frame is two floats, so 1000 frames are 8000 bytes. The frame counts were asserted
        // equal above, which keeps the comparison inside both buffers.
        EXPECT_EQ(std::memcmp(held->Data(), file->Data(), file->GetFrames() * 2 * sizeof(float)), 0) << e.name;
    }
    RestoreSounds();
}

// A picture that only play shows, found damaged when play needs it, is
// logged then with its reason and shown as a placeholder of its size; one
// whose header cannot be read is loaded, and logged, at start.
TEST_F(AssetsCatalogueTest, APlayPictureFoundDamagedWhenNeededIsLoggedAndAPlaceholder) {
    const fs::path home = fs::current_path();
    const fs::path dir = home / "damaged_later";
    // Clears what an earlier run left behind. remove_all deletes symbolic links themselves and
    // does not follow them, so the project's own files stay.
    fs::remove_all(dir);
    LinkGameData(dir.string(), false);
    const fs::path gfx = dir / "res" / "gfx";
    // res/gfx is a link: the damaged files go into a folder of its own.
    fs::remove(gfx);
    fs::create_directories(gfx);
    // Each picture gets its own link, so that single ones can be replaced while the rest remain
    // the project's.
    for (const auto& entry : fs::directory_iterator(fs::path(ProjectDir()) / "res" / "gfx"))
        fs::create_symlink(entry.path(), gfx / entry.path().filename());
    std::string png;
    {
        std::ifstream in(fs::path(ProjectDir()) / "res" / "gfx" / "bg.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The link has to go before the file is written: opening it for writing would follow it and
    // overwrite the project's own picture. The same holds for gameover.png below.
    fs::remove(gfx / "bg.png");
    // The first half keeps the PNG header, so the size can still be read at start and the damage
    // appears only on decoding. The text written to gameover.png has no header at all, so that
    // picture fails at start.
    std::ofstream(gfx / "bg.png", std::ios::binary) << png.substr(0, png.size() / 2);
    fs::remove(gfx / "gameover.png");
    std::ofstream(gfx / "gameover.png") << "no picture";

    FreshSoundManager();
    const size_t lines = LogLineCount();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    auto fresh = std::make_shared<TAssets>();
    fresh->Initialize();
    // Joins all lines since `lines`, so the second call returns the start's messages again
    // together with the new ones.
    auto said = [&lines] {
        std::string all;
        for (const std::string& line : LogLinesSince(lines))
            all += line + "\n";
        return all;
    };
    const std::string atStart = said();
    EXPECT_EQ(atStart.find("bg.png"), std::string::npos) << atStart;
    EXPECT_NE(atStart.find("File \"res/gfx/gameover.png\" is missing or corrupt"), std::string::npos) << atStart;
    // The damaged background still waits because only its header has been read; gameover does not,
    // since it was dealt with at start.
    EXPECT_TRUE(fresh->Waiting(fresh->bg));
    EXPECT_FALSE(fresh->Waiting(fresh->gameover));
    fresh->PreparePicturesFor("game");
    fresh->PixelsFor(fresh->bg);
    // The working folder may change back only now: bg.png is opened by its relative name when its
    // pixels are needed, and from the home folder that name leads to the undamaged picture.
    ASSERT_EQ(chdir(home.c_str()), 0);
    const std::string later = said();
    EXPECT_NE(later.find("File \"res/gfx/bg.png\" is missing or corrupt. Reason: bad PNG"), std::string::npos)
        << later;
    EXPECT_NE(later.find("res/gfx/bg.png\" is shown as a placeholder of 1920 x 1080"), std::string::npos) << later;
    const std::shared_ptr<TPixmap> held = fresh->bg->PackImage()->Lock(0, true, false);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->width, 1920);
    EXPECT_EQ(held->height, 1080);
    RestoreSounds();
}

// The menu's background and logo are let go once the menu has faded out and
// hold their files' pixels again when the menu comes back; another screen's
// fade-out leaves them, and the pictures play draws are never let go.
TEST_F(AssetsCatalogueTest, TheMenuPicturesAreLetGoDuringPlayAndComeBack) {
    FreshSoundManager();
    auto fresh = std::make_shared<TAssets>();
    fresh->Initialize();
    const TAssets::SpritePtr menu[] = {fresh->bgStartScreen, fresh->logo};
    // Releasing another screen's pictures comes first, while the menu's are still held, to show
    // that the screen's name matters.
    fresh->ReleasePicturesOf("game");
    for (const TAssets::SpritePtr& s : menu)
        EXPECT_FALSE(fresh->Waiting(s));
    fresh->ReleasePicturesOf("startscreen");
    for (const TAssets::SpritePtr& s : menu) {
        EXPECT_TRUE(fresh->Waiting(s));
        TImage* image = s->PackImage();
        ASSERT_NE(image, nullptr);
        // Both the pixels and the drawable frame must be gone; keeping either would still hold
        // memory for a picture nobody sees. The sprite and its image object stay, so pointers to
        // them remain valid.
        EXPECT_EQ(image->pixmaps[0], nullptr);
        EXPECT_EQ(image->frames[0], nullptr);
    }
    EXPECT_FALSE(fresh->Waiting(fresh->paper)) << "play shows the paper";
    // Twice is once.
    const size_t waiting = fresh->pendingPictures.size();
    fresh->ReleasePicturesOf("startscreen");
    EXPECT_EQ(fresh->pendingPictures.size(), waiting);
    fresh->PreparePicturesFor("startscreen");
    // In the same order as `menu`, since the loop pairs the two arrays by index.
    const char* files[] = {"res/gfx/bg_startscreen.png", "res/gfx/logo.png"};
    for (size_t i = 0; i < std::size(menu); ++i) {
        fresh->PixelsFor(menu[i]);
        EXPECT_FALSE(fresh->Waiting(menu[i]));
        const std::shared_ptr<TPixmap> file = TPixmapIO::Load(files[i]);
        const std::shared_ptr<TPixmap> held = menu[i]->PackImage()->Lock(0, true, false);
        ASSERT_TRUE(file && held) << files[i];
        ASSERT_EQ(held->width, file->width) << files[i];
        // Every fifth pixel in both directions is enough to tell a restored picture from an empty
        // or exchanged one.
        long differing = 0;
        for (int y = 0; y < file->height; y += 5)
            for (int x = 0; x < file->width; x += 5)
                differing += held->ReadPixel(x, y) != file->ReadPixel(x, y);
        EXPECT_EQ(differing, 0) << files[i];
    }
    RestoreSounds();
}

// The manifest's font is the game's own "default" 16, made once: no second
// copy of its glyphs, and it is the base and drawing-layer font.
TEST_F(AssetsCatalogueTest, TheManifestsFontIsTheGamesOwnMadeOnce) {
    auto& fonts = GetBitmapFontManager();
    // Emptied first, so that the copy counted below was made by this Initialize and not by an
    // earlier load.
    fonts.Reset();
    FreshSoundManager();
    auto fresh = std::make_shared<TAssets>();
    fresh->Initialize();
    int copies = 0;
    for (const auto& f : fonts.List)
        copies += f->FName == "default" && f->FSize == 16;
    EXPECT_EQ(copies, 1);
    const auto font = fonts.Get("default", 16);
    ASSERT_NE(font, nullptr);
    // Compared as pointers: an equal font made separately would look the same but would be the
    // second copy this test rules out.
    EXPECT_EQ(fonts.baseFont, font);
    EXPECT_EQ(max2d::GetImageFont(), font->FImageFont);
    RestoreSounds();
}

// A missing or broken sound costs only that sound: one error line each, the
// rest load and the catalogue is complete.
TEST_F(AssetsCatalogueTest, MissingAndBrokenSoundsAreLoggedAndSkipped) {
    const fs::path home = fs::current_path();
    const fs::path dir = home / "partial";
    LinkGameData(dir.string(), false);
    const fs::path sfx = fs::path(ProjectDir()) / "res" / "sfx";
    // Two music tracks and one of the two addCoins effects are the only sounds that can load.
    for (const char* keep : {"POL-phantom-mansion-short.ogg", "POL-castle-run-short.ogg", "addcoins1.ogg"}) {
        std::error_code ec;
        // This folder is not cleared beforehand, so the link may remain from an earlier run. The
        // overload with an error code reports that instead of throwing.
        fs::create_symlink(fs::absolute(sfx / keep), dir / "res" / "sfx" / keep, ec);
    }
    // Not Ogg Vorbis at all, and a real file cut short.
    std::ofstream(dir / "res" / "sfx" / "POL-trick-or-treat-short.ogg") << "not a sound";
    // Just the four letters that open an Ogg page with nothing behind them, so the loader gets
    // past the mark and then runs out of data.
    std::ofstream(dir / "res" / "sfx" / "addtobag1.ogg") << "OggS";

    FreshSoundManager();
    const size_t lines = LogLineCount();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    auto fresh = std::make_shared<TAssets>();
    fresh->Initialize();
    ASSERT_EQ(chdir(home.c_str()), 0);

    std::vector<std::string> errors;
    bool loaded = false;
    for (const std::string& line : LogLinesSince(lines)) {
        // A repeated source is blanked in the log, so lines are told by their text.
        const size_t file = line.find(": File \"");
        // `file` is the position of the colon, and adding 2 skips ": ", so the kept text starts at
        // the word File and can be compared whole with the expected lines.
        if (file != std::string::npos && line.find("is missing or corrupt.") != std::string::npos)
            errors.push_back(line.substr(file + 2));
        // ": Loaded assets" is 15 characters long. The length is tested first because size() is
        // unsigned: for a shorter line the subtraction would wrap to a huge position and compare
        // would throw.
        if (line.size() >= 15 && line.compare(line.size() - 15, 15, ": Loaded assets") == 0)
            loaded = true;
    }
    // Listed in loading order, music before effects: four of the six tracks and five effects.
    // Comparing whole vectors also fails on a sound logged twice or out of turn.
    const std::vector<std::string> expected = {
        "File \"res/sfx/POL-trick-or-treat-short.ogg\" is missing or corrupt.",
        "File \"res/sfx/POL-a-sinister-courtyard-short.ogg\" is missing or corrupt.",
        "File \"res/sfx/POL-horror-ambience-2-short.ogg\" is missing or corrupt.",
        "File \"res/sfx/POL-children-of-shadows-short.ogg\" is missing or corrupt.",
        "File \"res/sfx/door-knock-3.ogg\" is missing or corrupt.",
        "File \"res/sfx/addcoins2.ogg\" is missing or corrupt.",
        "File \"res/sfx/addtobag1.ogg\" is missing or corrupt.",
        "File \"res/sfx/level-done.ogg\" is missing or corrupt.",
        "File \"res/sfx/refuse.ogg\" is missing or corrupt.",
    };
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(fresh->initialized, 1);
    TSoundManager* sound = TSoundManager::GetInstance();
    ASSERT_NE(sound->GetPlaylist("MUSIC_default"), nullptr);
    // Two tracks are left of six, and one addCoins effect of two. SFX_addtobag has lost its only
    // sound, and such a playlist is null rather than empty, so callers must check the pointer
    // before its size.
    EXPECT_EQ(sound->GetPlaylist("MUSIC_default")->size(), 2u);
    ASSERT_NE(sound->GetPlaylist("SFX_addcoins"), nullptr);
    EXPECT_EQ(sound->GetPlaylist("SFX_addcoins")->size(), 1u);
    EXPECT_EQ(sound->GetPlaylist("SFX_addtobag"), nullptr);

    RestoreSounds();
}
