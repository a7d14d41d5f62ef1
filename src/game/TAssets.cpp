#include "game/TAssets.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "audio/TKexAudioStreamOgg.h"
#include "audio/TSimpleSoundSource.h"
#include "audio/TSoundManager.h"
#include "base/TColor.h"
#include "core/TLogger.h"
#include "game/TAssetsPhases.h"
#include "game/TCharsEffects.h"
#include "game/TGameTexts.h"
#include "localization/TLocalization.h"
#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TSound.h"
#include "app/TGraphicsManager.h"
#include "app/TVirtualGfx.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmapIO.h"
#include "platform/os/OsProcess.h"
#include "platform/os/OsRandom.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TPixelUtils.h"
#include "resources/TGlyphAtlas.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryImageLoader.h"
#include "resources/TRegistryLoader.h"
#include "resources/TResourceConfig.h"
#include "resources/TSprite.h"

namespace {

const char* const GAME_FONT = "res/fonts/griffy/Griffy-Regular.ttf";
// The stacks' counts are drawn at 22 units, 11 pixels in a small window,
// where the decorative face's thin figures blur (a 2 reads as a 9); a round
// bold face keeps them legible. Larger "score" texts keep the game's face.
const char* const COUNT_FONT = "res/fonts/fredoka-one/FredokaOne-Regular.ttf";
constexpr int COUNT_FONT_SIZE = 22;

// The pointer to member lets a single loop fill differently named fields, so a new screen picture
// needs just a row in the table and a field in TAssets.
struct Picture {
    const char* file;
    const char* name;
    TAssets::SpritePtr TAssets::*field;
};

const Picture SCREEN_PICTURES[] = {
    {"res/gfx/bg.png", "bg", &TAssets::bg},
    {"res/gfx/bg_startscreen.png", "bgStartScreen", &TAssets::bgStartScreen},
    {"res/gfx/logo.png", "logo", &TAssets::logo},
    {"res/gfx/gameover.png", "gameover", &TAssets::gameover},
    {"res/gfx/paper.png", "paper", &TAssets::paper},
    {"res/gfx/paper_item_overlay.png", "paperItemOverlay", &TAssets::paperItemOverlay},
    {"res/gfx/sunburst.png", "sunburst", &TAssets::sunburst},
};

// Pictures decoded only when a screen that shows them is on its way, and the
// screens that show them.
struct DeferredPicture {
    const char* file;
    std::vector<std::string> screens;
};
// The game-over titles come with play: the switch to game over is at once,
// and its frame would otherwise wait for them.
const DeferredPicture DEFERRED_PICTURES[] = {
    {"res/gfx/bg.png", {"game", "gameover"}},
    {"res/gfx/gameover.png", {"game", "gameover"}},
    {"res/gfx/gameover_de.png", {"game", "gameover"}},
};

const DeferredPicture* Deferred(const std::string& file) {
    for (const DeferredPicture& d : DEFERRED_PICTURES)
        if (file == d.file)
            return &d;
    return nullptr;
}

// Pictures only the menu shows, let go while it is not shown.
const DeferredPicture MENU_PICTURES[] = {
    {"res/gfx/bg_startscreen.png", {"startscreen"}},
    {"res/gfx/logo.png", {"startscreen"}},
    {"res/gfx/logo_de.png", {"startscreen"}},
};

// Pictures with words, in the languages other than English; optional.
const Picture LOCALIZED_PICTURES[] = {
    {"res/gfx/logo_de.png", "logo_de", nullptr},
    {"res/gfx/gameover_de.png", "gameover_de", nullptr},
};

// Order matters: SWEET_SPRITE_INDEX refers to these entries by position, so inserting or moving a
// file changes which picture a kind gets.
const char* const SWEET_PICTURES[] = {
    "res/gfx/sweet_lollipop2_blue.png",      "res/gfx/sweet_chocolatebar3_blue.png",
    "res/gfx/sweet_candy3_pink.png",         "res/gfx/sweet_candy2_yellow.png",
    "res/gfx/sweet_lollipop1_red.png",       "res/gfx/sweet_candy1_purple.png",
    "res/gfx/sweet_chocolatebar2_green.png", "res/gfx/sweet_chocolatebar1_yellow.png",
};

struct Receiver {
    const char* file;
    const char* name;
};
const Receiver RECEIVER_PICTURES[] = {
    {"res/gfx/receiver_witch.png", "witch"},
    {"res/gfx/receiver_mummy.png", "mummy"},
    {"res/gfx/receiver_werewolf.png", "werewolf"},
};

struct Registered {
    const char* name;
    TAssets::SpritePtr TAssets::*field;
};
const Registered REGISTRY_SPRITES[] = {
    {"hud_top_right", &TAssets::hudTopRight},
    {"bag.left", &TAssets::bagLeft},
    {"bag.center", &TAssets::bagCenter},
    {"bag.right", &TAssets::bagRight},
    {"bag_slot_bg", &TAssets::bagSlotBG},
    {"bag_slot_bg.overlay", &TAssets::bagSlotBGOverlay},
    {"bag_slot_counter", &TAssets::bagSlotCounter},
    {"bag_slot_progress", &TAssets::bagSlotProgress},
    {"bag_slot_progress.overlay", &TAssets::bagSlotProgressOverlay},
};

// playTime is a base value that _LoadMusic multiplies by a random factor before handing it to the
// stream.
struct Music {
    const char* file;
    int playTime;
};
const Music MUSIC[] = {
    {"res/sfx/POL-trick-or-treat-short.ogg", 16000},       {"res/sfx/POL-phantom-mansion-short.ogg", 17800},
    {"res/sfx/POL-a-sinister-courtyard-short.ogg", 18000}, {"res/sfx/POL-horror-ambience-2-short.ogg", 14000},
    {"res/sfx/POL-children-of-shadows-short.ogg", 11000},  {"res/sfx/POL-castle-run-short.ogg", 16000},
};

struct Effect {
    const char* file;
    const char* name;
    const char* playlist;
};
const Effect EFFECTS[] = {
    {"res/sfx/door-knock-3.ogg", "doorKnock1", "doorKnocks"},
    {"res/sfx/addcoins1.ogg", "addCoins1", "addCoins"},
    {"res/sfx/addcoins2.ogg", "addCoins2", "addCoins"},
    {"res/sfx/addtobag1.ogg", "addToBag1", "addToBag"},
    {"res/sfx/level-done.ogg", "levelDone1", "levelDone"},
    {"res/sfx/refuse.ogg", "refuse1", "refuse"},
};

// Entry of `sweetSprites` for each kind 0..8; -1: no picture.
constexpr int SWEET_SPRITE_INDEX[] = {-1, 0, 4, 3, 6, 2, 1, 5, 7};

struct Rgb {
    int r, g, b;
};
// Colours of the kinds 0..9.
constexpr Rgb SWEET_COLORS[] = {{150, 150, 150}, {0, 50, 180},  {180, 20, 0},   {180, 150, 0}, {20, 180, 0},
                                {210, 20, 50},   {30, 20, 190}, {160, 20, 190}, {80, 40, 20},  {80, 100, 20}};

void LogMissing(const std::string& file) {
    TLogger::Log("Assets.Initialize", "File \"" + file + "\" is missing or corrupt.", LOG_ERR, 0);
}

// The language a picture with words is for ("logo_de": "de").
std::string LanguageOf(const Picture& p) {
    const std::string name = p.name;
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? "" : name.substr(cut + 1);
}

// Pictures with words in a language the texts are not in wait until drawn:
// only a language chosen later shows them.
bool OtherLanguage(const Picture& p) {
    return LanguageOf(p) != TLocalization::GetCurrentLanguageCode();
}

// Every picture file the catalogue reads, in the order Initialize asks for
// them, so the first are ready first.
std::vector<std::string> PictureFiles() {
    std::vector<std::string> files;
    for (const Picture& p : SCREEN_PICTURES)
        if (!Deferred(p.file))
            files.emplace_back(p.file);
    files.emplace_back("res/gfx/cursor.png");
    for (const char* file : SWEET_PICTURES)
        files.emplace_back(file);
    for (const Receiver& r : RECEIVER_PICTURES)
        files.emplace_back(r.file);
    for (const Picture& p : LOCALIZED_PICTURES)
        if (!Deferred(p.file) && !OtherLanguage(p))
            files.emplace_back(p.file);
    return files;
}

// A thread that works ahead for the drawing thread runs when that one does
// not need the core: the window and its context open first.
void YieldToTheDrawingThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

// Decodes files one after the other on its own thread: pictures, then the
// sound effects. Decoding touches no drawing or playing state: the results
// wait for the thread that draws and plays.
template <class T>
class TFileDecoder {
public:
    using Load = std::shared_ptr<T> (*)(const std::string&);
    TFileDecoder(std::vector<std::string> files, Load load) : _files(std::move(files)) {
        std::vector<std::promise<std::shared_ptr<T>>> promises(_files.size());
        for (auto& promise : promises)
            _results.push_back(promise.get_future());
        _worker = std::thread([files = _files, load, promises = std::move(promises)]() mutable {
            YieldToTheDrawingThread();
            for (size_t i = 0; i < files.size(); ++i)
                promises[i].set_value(load(files[i]));
        });
    }
    ~TFileDecoder() {
        if (_worker.joinable())
            _worker.join();
    }
    TFileDecoder(const TFileDecoder&) = delete;
    TFileDecoder& operator=(const TFileDecoder&) = delete;

    // What was decoded of `file` once, waiting for it; null when the file is
    // not one of the list, was taken before or could not be decoded.
    std::shared_ptr<T> Take(const std::string& file) {
        for (size_t i = 0; i < _files.size(); ++i) {
            if (_files[i] == file && _results[i].valid())
                return _results[i].get();
        }
        return nullptr;
    }

private:
    std::vector<std::string> _files;
    std::vector<std::future<std::shared_ptr<T>>> _results;
    std::thread _worker;
};

std::unique_ptr<TFileDecoder<TPixmap>>& Decoder() {
    static std::unique_ptr<TFileDecoder<TPixmap>> decoder;
    return decoder;
}

std::shared_ptr<TSound> DecodeEffect(const std::string& file) {
    return TAudioDriver::LoadSound(file, 2);
}

std::unique_ptr<TFileDecoder<TSound>>& EffectDecoder() {
    static std::unique_ptr<TFileDecoder<TSound>> decoder;
    return decoder;
}

// What the decoding thread made of `file`, if it was started and made
// something the graphics can hold; null otherwise.
std::shared_ptr<TPixmap> TakeDecoded(const std::string& file) {
    std::shared_ptr<TPixmap> pixmap = Decoder() ? Decoder()->Take(file) : nullptr;
    const int limit = TPixelUtils::MaxTextureSize();
    return pixmap && pixmap->width <= limit && pixmap->height <= limit ? pixmap : nullptr;
}

TAssets::SpritePtr LoadPicture(const std::string& file, const std::string& name) {
    // A picture the game cannot do without: a missing or damaged file is
    // logged and shown as a placeholder, so the game goes on.
    std::shared_ptr<TPixmap> decoded = TakeDecoded(file);
    auto sprite = decoded ? TSprite::InitFromImage(TImage::FromOwnPixmap(decoded, max2d::GetDefaultImageFlags()), name)
                          : TSprite::InitFromFile(file, name);
    // The texture alone holds the pixels once it is made.
    if (TImage* image = sprite ? sprite->PackImage() : nullptr)
        image->releasePixels = true;
    GetRegistry().Set(name, sprite);
    return sprite;
}

// How a font of the game looks: its glyphs' effects.
enum class Look { PLAIN, SHADED, OUTLINED };

TBitmapFontChar::Ptr OutlineEffect(TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr glyph,
                                   const TResourceConfig* config);

void SetLook(TBitmapFont& font, Look look, int radius) {
    if (look == Look::PLAIN)
        return;
    auto gradient = TResourceConfig::Create();
    gradient->AddNumber("gradientBottom", 125);
    font.SetCharsEffectFunction(1, &TCharsEffects::GradientEffect, gradient);
    if (look == Look::SHADED) {
        auto shadow = TResourceConfig::Create();
        shadow->AddNumber("size", 2);
        shadow->AddNumber("blur", 0.5);
        shadow->AddNumber("intensity", 0.5);
        font.SetCharsEffectFunction(2, &TCharsEffects::ShadowEffect, shadow);
    } else {
        // the score face with a dark outline, readable over the door and its wreath
        auto outline = TResourceConfig::Create();
        outline->AddNumber("radius", radius);
        font.SetCharsEffectFunction(2, &OutlineEffect, outline);
    }
}

// A dark rim of `radius` pixels around every glyph, so that light letters
// hold over any picture behind them. Square dilation of the glyph's alpha in
// two passes; the glyph grows by the rim on every side.
TBitmapFontChar::Ptr OutlineEffect(TBitmapFont& font, uint32_t, TBitmapFontChar::Ptr glyph,
                                   const TResourceConfig* config) {
    if (!glyph || !glyph->img)
        return glyph;
    const int radius = config ? config->GetInt("radius", 0) : 0;
    if (radius <= 0)
        return glyph;
    std::shared_ptr<TPixmap> src = TPixelUtils::PixmapOf(glyph->img.get(), false);
    if (src)
        src = src->Convert(TPixmap::PF_RGBA8888);
    if (!src)
        return glyph;
    const int w = src->width + 2 * radius, h = src->height + 2 * radius;
    std::vector<uint8_t> alpha(static_cast<size_t>(w * h), 0), wide(alpha.size(), 0);
    for (int y = 0; y < src->height; ++y)
        for (int x = 0; x < src->width; ++x)
            alpha[static_cast<size_t>((y + radius) * w + x + radius)] =
                static_cast<uint8_t>(src->ReadPixel(x, y) >> 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int d = std::max(0, x - radius); d <= std::min(w - 1, x + radius); ++d)
                m = std::max(m, alpha[static_cast<size_t>(y * w + d)]);
            wide[static_cast<size_t>(y * w + x)] = m;
        }
    std::shared_ptr<TPixmap> out = max2d::CreatePixmap(w, h);
    if (!out)
        return glyph;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int d = std::max(0, y - radius); d <= std::min(h - 1, y + radius); ++d)
                m = std::max(m, wide[static_cast<size_t>(d * w + x)]);
            out->WritePixel(x, y, TPixelUtils::PackARGB(m, 20, 12, 0));
        }
    TPixelUtils::DrawPixmapOnPixmap(src.get(), out.get(), radius, radius, nullptr);
    glyph->area.x -= static_cast<float>(radius);
    glyph->area.y -= static_cast<float>(radius);
    glyph->area.w += static_cast<float>(2 * radius);
    glyph->area.h += static_cast<float>(2 * radius);
    glyph->charWidth += static_cast<float>(radius);
    glyph->img = max2d::LoadImage(out, 0);
    font._pixmapFormat = TPixmap::PF_RGBA8888;
    return glyph;
}

struct FontRecipe {
    const char* name;
    const char* file;
    int size;
    Look look;
    int radius;
    // Only the characters the game's own texts use (the announcements): the
    // large outlined glyphs of every Latin-1 letter would take as much room
    // in the shared picture as all the play screen's pictures.
    bool textsOnly = false;
};

// Printable ASCII (figures and names), the ellipsis, and every other
// character of the game's texts in the languages loaded.
std::u32string TextCharacters() {
    std::u32string chars;
    for (char32_t c = 32; c < 127; ++c)
        chars.push_back(c);
    chars.push_back(U'\u2026');
    chars += TGameTexts::CharactersBeyondAscii();
    return chars;
}

// Every font the game makes at start, in the order the font manager lists
// them. Sizes of "score" asked for later take the file of the last "score"
// in the list, so the count face goes in before the game's face. The last
// two are the start screen's button and version texts, which its first frame
// would otherwise make.
const FontRecipe FONTS[] = {
    {"default", GAME_FONT, 16, Look::PLAIN, 0},     {"score", COUNT_FONT, COUNT_FONT_SIZE, Look::SHADED, 0},
    {"score", GAME_FONT, 40, Look::SHADED, 0},      {"score", GAME_FONT, 32, Look::SHADED, 0},
    {"announce", GAME_FONT, 72, Look::OUTLINED, 6, true}, {"announce", GAME_FONT, 44, Look::OUTLINED, 4, true},
    {"default", GAME_FONT, 28, Look::PLAIN, 0},     {"default", GAME_FONT, 20, Look::PLAIN, 0},
};

// The order in which the threads take the recipes: the dearest first, so
// that no thread is left with a large font at the end.
constexpr size_t FONT_ORDER[] = {4, 2, 3, 5, 6, 0, 7, 1};
static_assert(std::size(FONT_ORDER) == std::size(FONTS));

// The recipe's looks and glyph set, before the glyphs are made.
void Prepare(TBitmapFont& font, const FontRecipe& recipe, const std::u32string& textCharacters) {
    SetLook(font, recipe.look, recipe.radius);
    font.releaseGlyphPictures = true;
    if (recipe.textsOnly) {
        font.MaxSigns = 0;
        font.ExtraChars = textCharacters;
    }
}

int FreeCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Rasterises the game's fonts with their effects on threads of their own
// while the window opens. FreeType and the effects touch no drawing state;
// the glyphs wait for the drawing thread to place them in the glyph atlas.
class TFontMaker {
public:
    TFontMaker() : _textCharacters(TextCharacters()) {
        std::vector<std::promise<TBitmapFont::Ptr>> promises(std::size(FONTS));
        for (auto& promise : promises)
            _results.push_back(promise.get_future());
        _promises = std::move(promises);
        // Beside the drawing thread and the picture decoder.
        const int threads = std::clamp(FreeCores() - 1, 1, 3);
        for (int i = 0; i < threads; ++i)
            _workers.emplace_back([this] {
                YieldToTheDrawingThread();
                _Work();
            });
    }
    ~TFontMaker() {
        for (std::thread& worker : _workers)
            worker.join();
    }
    TFontMaker(const TFontMaker&) = delete;
    TFontMaker& operator=(const TFontMaker&) = delete;

    // The prepared font of recipe `i`, waiting for it; null when its file
    // could not be used (the drawing thread then makes it the usual way,
    // which logs why and falls back).
    TBitmapFont::Ptr Take(size_t i) { return i < _results.size() && _results[i].valid() ? _results[i].get() : nullptr; }

private:
    void _Work() {
        for (size_t next; (next = _next.fetch_add(1)) < std::size(FONT_ORDER);) {
            const FontRecipe& r = FONTS[FONT_ORDER[next]];
            TBitmapFont::Ptr font = TBitmapFont::Open(r.name, r.file, r.size, 4, nullptr);
            if (font) {
                Prepare(*font, r, _textCharacters);
                font->PrepareGlyphs(nullptr);
            }
            _promises[FONT_ORDER[next]].set_value(std::move(font));
        }
    }

    const std::u32string _textCharacters;
    std::vector<std::promise<TBitmapFont::Ptr>> _promises;
    std::vector<std::future<TBitmapFont::Ptr>> _results;
    std::atomic<size_t> _next{0};
    std::vector<std::thread> _workers;
};

std::unique_ptr<TFontMaker>& FontMaker() {
    static std::unique_ptr<TFontMaker> maker;
    return maker;
}

} // namespace

TAssets::TAssets() : SimpleSoundSource(TSimpleSoundSource::Create()) {}

TAssets::Ptr& TAssets::_Instance() {
    static Ptr instance;
    return instance;
}

// Gives null while no instance exists and never starts loading itself, unlike GetInstance().
TAssets::Ptr TAssets::GetLoaded() {
    return _Instance();
}

TAssets::Ptr TAssets::GetInstance() {
    Ptr& instance = _Instance();
    if (!instance) {
        // The pointer is stored before Initialize() runs, so a GetInstance() call made during
        // loading gets the partly filled object instead of starting a second load.
        instance = std::make_shared<TAssets>();
        instance->Initialize();
    }
    return instance;
}

std::shared_ptr<TAssets> GetAssets() {
    return TAssets::GetInstance();
}

TAssets& TAssets::Initialize() {
    if (initialized && bg)
        return *this;
    // The shared pictures are made once, at the size the score fonts' glyphs
    // and the play screen's pictures need together.
    TBitmapFontManager& fonts = GetBitmapFontManager();
    const std::shared_ptr<TGlyphAtlas> atlases[] = {fonts.GlyphAtlas(2), fonts.GlyphAtlas(6)};
    for (const auto& atlas : atlases)
        if (atlas)
            atlas->BeginBatch();
    // Before the manifests, whose font is one of the game's, made ahead.
    _LoadFonts();
    startup_phases::Mark("fonts");
    _LoadManifests();
    startup_phases::Mark("manifests");
    _LoadPictures();
    startup_phases::Mark("pictures");
    _LoadMusic();
    startup_phases::Mark("music");
    _LoadSoundEffects();
    startup_phases::Mark("effects");
    _LookUpRegistrySprites();
    _PackPictures();
    for (const auto& atlas : atlases)
        if (atlas)
            atlas->EndBatch();
    startup_phases::Mark("packing");
    initialized = 1;
    TLogger::Log("TAssets.Initialize", "Loaded assets", LOG_LOAD, 0);
    return *this;
}

void TAssets::_LoadManifests() {
    TRegistryLoader loader;
    loader.LoadFromXML("config/gui.xml", 1);
    loader.LoadFromXML("config/hud.xml", 1);
}

namespace {

bool AllOpaque(TImage* image) {
    std::shared_ptr<TPixmap> pix = image && image->FrameCount() == 1 ? image->Lock(0, true, false) : nullptr;
    if (!pix || !pix->HasAlpha())
        return pix != nullptr;
    if (pix->format != TPixmap::PF_RGBA8888 && pix->format != TPixmap::PF_BGRA8888) {
        for (int y = 0; y < pix->height; ++y)
            for (int x = 0; x < pix->width; ++x)
                if ((pix->ReadPixel(x, y) >> 24) != 0xFF)
                    return false;
        return true;
    }
    // the alpha bytes alone: two full-screen pictures are looked at while the game starts
    for (int y = 0; y < pix->height; ++y) {
        const uint8_t* p = pix->PixelPtr(0, y) + 3;
        unsigned all = 0xFF;
        for (int x = 0; x < pix->width; ++x, p += 4)
            all &= *p;
        if (all != 0xFF)
            return false;
    }
    return true;
}

} // namespace

bool TAssets::CoversTheWindow(const SpritePtr& picture) {
    const Ptr& assets = _Instance();
    if (!picture || !assets ||
        std::find(assets->opaquePictures.begin(), assets->opaquePictures.end(), picture.get()) ==
            assets->opaquePictures.end())
        return false;
    const TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    const TVirtualGfx* area = TVirtualGfx::getInstance();
    if (!gfx || !area || max2d::GetAlpha() < 1.0f)
        return false;
    const float w = static_cast<float>(gfx->GetWidth()), h = static_cast<float>(gfx->GetHeight());
    // no bars: the designed area is the window, edge to edge
    return picture->area.w >= w && picture->area.h >= h && area->ToWindowX(0) == 0.0f &&
           area->ToWindowY(0) == 0.0f && area->ToWindowX(w) >= static_cast<float>(gfx->GetRealWidth()) &&
           area->ToWindowY(h) >= static_cast<float>(gfx->GetRealHeight());
}

TAssets::SpritePtr TAssets::_DeferPicture(const std::string& file, const std::string& name,
                                          const std::vector<std::string>& screens) {
    int w = 0, h = 0;
    const int limit = TPixelUtils::MaxTextureSize();
    if (!TPixmapIO::ReadDeclaredSize(file, w, h) || w < 1 || h < 1 || w > limit || h > limit)
        return nullptr;
    // Its pixmap comes zeroed from the system and takes no memory until the
    // decoded pixels replace it.
    std::shared_ptr<TImage> image = TImage::Create(w, h, 1, max2d::GetDefaultImageFlags());
    SpritePtr sprite = image ? TSprite::InitFromImage(image, name) : nullptr;
    if (!sprite)
        return nullptr;
    image->releasePixels = true;
    GetRegistry().Set(name, sprite);
    pendingPictures.push_back({file, name, sprite, screens, {}});
    return sprite;
}

void TAssets::_TakePixels(TPendingPicture& pending) {
    std::shared_ptr<TPixmap> pixels =
        pending.pixels.valid() ? pending.pixels.get() : TPixmapIO::Load(pending.file);
    TImage* image = pending.sprite->PackImage();
    if (!image)
        return;
    if (!pixels || pixels->width != image->width || pixels->height != image->height) {
        // Read again where the reason is logged, as at start.
        const char* source = "TSprite.InitFromFile()";
        pixels = TRegistryImageLoader::LoadPicture(pending.file, source);
        if (!pixels || pixels->width != image->width || pixels->height != image->height)
            pixels = TRegistryImageLoader::PlaceholderFor(pending.file, image->width, image->height, source);
    }
    if (pixels)
        image->SetPixmap(0, pixels);
    if (pending.sprite == bg && bg->area.x == 0 && bg->area.y == 0 &&
        std::find(opaquePictures.begin(), opaquePictures.end(), bg.get()) == opaquePictures.end() &&
        AllOpaque(image))
        opaquePictures.push_back(bg.get());
}

void TAssets::PrepareScreen(const std::string& screenName) {
    if (const Ptr& assets = _Instance())
        assets->PreparePicturesFor(screenName);
}

void TAssets::EnsurePixels(const SpritePtr& picture) {
    if (const Ptr& assets = _Instance())
        assets->PixelsFor(picture);
}

void TAssets::AfterDrawingBackground(const SpritePtr& picture) {
    const Ptr& assets = _Instance();
    if (!assets || !picture || !max2d::DrawsAtHalf())
        return;
    // The full-window backgrounds only, by their files in the table.
    const char* file = nullptr;
    if (picture == assets->bg || picture == assets->bgStartScreen)
        for (const Picture& p : SCREEN_PICTURES)
            if ((*assets).*p.field == picture)
                file = p.file;
    auto& half = assets->halfOnlyPictures;
    if (!file || std::any_of(half.begin(), half.end(), [&](const auto& h) { return h.first == picture; }))
        return;
    TImage* image = picture->PackImage();
    if (!image || image->FrameCount() != 1 || image->pixmaps[0] || !image->frames[0])
        return;
    // Not in the frame that uploaded it, nor in the rest of a switch: half a
    // second of frames later, when nothing else is due.
    int& draws = assets->halfDraws[picture.get()];
    if (++draws < HALF_DRAWS_BEFORE_DROP)
        return;
    assets->halfDraws.erase(picture.get());
    if (image->frames[0]->DropFullTexture()) {
        half.emplace_back(picture, file);
        os::ReturnFreeMemory();
    }
}

void TAssets::PreparePicturesFor(const std::string& screenName) {
    for (TPendingPicture& pending : pendingPictures) {
        if (pending.pixels.valid() ||
            std::find(pending.screens.begin(), pending.screens.end(), screenName) == pending.screens.end())
            continue;
        pending.pixels = std::async(std::launch::async, [file = pending.file] { return TPixmapIO::Load(file); });
    }
}

void TAssets::PixelsFor(const SpritePtr& picture) {
    if (!picture)
        return;
    // A background that kept only its half-size copy, in a window that needs
    // more (or that lost the copy): its file again.
    for (auto it = halfOnlyPictures.begin(); it != halfOnlyPictures.end(); ++it) {
        if (it->first != picture)
            continue;
        TImage* image = picture->PackImage();
        const TImageFrame* frame = image && image->FrameCount() == 1 ? image->frames[0].get() : nullptr;
        if (max2d::DrawsAtHalf() && frame && frame->HalfTextureName())
            return;
        const std::string file = it->second;
        halfOnlyPictures.erase(it);
        if (image)
            pendingPictures.push_back({file, picture->name, picture, {}, {}});
        break;
    }
    if (pendingPictures.empty())
        return;
    for (auto it = pendingPictures.begin(); it != pendingPictures.end(); ++it) {
        if (it->sprite != picture)
            continue;
        _TakePixels(*it);
        pendingPictures.erase(it);
        return;
    }
}

void TAssets::LetGoOf(const std::string& screenName) {
    if (const Ptr& assets = _Instance())
        assets->ReleasePicturesOf(screenName);
}

void TAssets::ReleasePicturesOf(const std::string& screenName) {
    const std::shared_ptr<TGlyphAtlas> shared = GetBitmapFontManager().GlyphAtlas(6);
    const TImage* sharedImage = shared && shared->Pack() ? shared->Pack()->image.get() : nullptr;
    auto spriteOf = [this](const std::string& file) -> SpritePtr {
        for (const Picture& p : SCREEN_PICTURES)
            if (file == p.file)
                return this->*p.field;
        for (const Picture& p : LOCALIZED_PICTURES) {
            const auto found = localizedPictures.find(p.name);
            if (file == p.file && found != localizedPictures.end())
                return found->second;
        }
        return nullptr;
    };
    for (const DeferredPicture& m : MENU_PICTURES) {
        if (std::find(m.screens.begin(), m.screens.end(), screenName) == m.screens.end())
            continue;
        const SpritePtr sprite = spriteOf(m.file);
        TImage* image = sprite ? sprite->PackImage() : nullptr;
        // Only a picture with a texture of its own, and one that has pixels.
        if (!image || image == sharedImage || image->FrameCount() != 1 || Waiting(sprite) ||
            (!image->frames[0] && !image->pixmaps[0]))
            continue;
        image->ReleaseFrame(0);
        halfOnlyPictures.erase(std::remove_if(halfOnlyPictures.begin(), halfOnlyPictures.end(),
                                              [&sprite](const auto& h) { return h.first == sprite; }),
                               halfOnlyPictures.end());
        pendingPictures.push_back({m.file, sprite->name, sprite, m.screens, {}});
    }
}

bool TAssets::Waiting(const SpritePtr& picture) const {
    return std::any_of(pendingPictures.begin(), pendingPictures.end(),
                       [&picture](const TPendingPicture& p) { return p.sprite == picture; });
}

void TAssets::_LoadPictures() {
    pendingPictures.clear();
    for (const Picture& p : SCREEN_PICTURES) {
        const DeferredPicture* later = Deferred(p.file);
        SpritePtr deferred = later ? _DeferPicture(p.file, p.name, later->screens) : nullptr;
        this->*p.field = deferred ? deferred : LoadPicture(p.file, p.name);
    }
    opaquePictures.clear();
    for (const SpritePtr& s : {bg, bgStartScreen}) {
        if (s && !Waiting(s) && s->area.x == 0 && s->area.y == 0 && AllOpaque(s->PackImage()))
            opaquePictures.push_back(s.get());
    }
    const std::shared_ptr<TPixmap> cursor = TakeDecoded("res/gfx/cursor.png");
    mouseCursor = cursor ? max2d::LoadAnimImage(cursor, 32, 32, 0, 3, -1)
                         : max2d::LoadAnimImage("res/gfx/cursor.png", 32, 32, 0, 3, -1);
    // The screens draw no cursor without it; not worth ending the game for.
    if (!mouseCursor)
        LogMissing("res/gfx/cursor.png");
    sweetSprites.clear();
    int sweetNumber = 1;
    for (const char* file : SWEET_PICTURES)
        sweetSprites.push_back(LoadPicture(file, "sweet_" + std::to_string(sweetNumber++)));
    for (size_t i = 0; i < std::size(RECEIVER_PICTURES); ++i)
        sweetReceiverSprites[i] = LoadPicture(RECEIVER_PICTURES[i].file, RECEIVER_PICTURES[i].name);
    // The English pictures stand in for a missing translation.
    localizedPictures.clear();
    for (const Picture& p : LOCALIZED_PICTURES) {
        const DeferredPicture* later = Deferred(p.file);
        SpritePtr deferred = OtherLanguage(p) ? _DeferPicture(p.file, p.name, {})
                             : later          ? _DeferPicture(p.file, p.name, later->screens)
                                              : nullptr;
        if (deferred) {
            localizedPictures[p.name] = deferred;
            continue;
        }
        const std::shared_ptr<TPixmap> decoded = TakeDecoded(p.file);
        if (auto image = decoded ? TImage::FromOwnPixmap(decoded, max2d::GetDefaultImageFlags())
                                 : max2d::LoadImage(p.file, -1)) {
            localizedPictures[p.name] = TSprite::InitFromImage(image, p.name);
            GetRegistry().Set(p.name, localizedPictures[p.name]);
        } else {
            LogMissing(p.file);
        }
    }
    // Every file was taken; the thread has ended or is about to.
    Decoder().reset();
}

void TAssets::StartDecoding() {
    if (!Decoder())
        Decoder() = std::make_unique<TFileDecoder<TPixmap>>(PictureFiles(), &TPixmapIO::Load);
    if (!EffectDecoder()) {
        std::vector<std::string> files;
        for (const Effect& e : EFFECTS)
            files.emplace_back(e.file);
        EffectDecoder() = std::make_unique<TFileDecoder<TSound>>(std::move(files), &DecodeEffect);
    }
    if (!FontMaker())
        FontMaker() = std::make_unique<TFontMaker>();
}

TAssets::SpritePtr TAssets::GetLocalized(const std::string& name, const SpritePtr& english) const {
    const std::string language = TLocalization::GetCurrentLanguageCode();
    if (language.empty() || language == "en")
        return english;
    const auto found = localizedPictures.find(name + "_" + language);
    return found != localizedPictures.end() && found->second ? found->second : english;
}

void TAssets::_LoadFonts() {
    if (!FontMaker())
        FontMaker() = std::make_unique<TFontMaker>();
    TBitmapFontManager& fonts = GetBitmapFontManager();
    for (size_t i = 0; i < std::size(FONTS); ++i) {
        if (TBitmapFont::Ptr prepared = FontMaker()->Take(i)) {
            fonts.Adopt(prepared)->PlaceGlyphs();
            continue;
        }
        const FontRecipe& r = FONTS[i];
        if (TBitmapFont::Ptr font = fonts.Add(r.name, r.file, r.size, 0, false)) {
            Prepare(*font, r, TextCharacters());
            font->InitFont(nullptr);
        }
    }
    FontMaker().reset();
}

namespace {
// Set by an early LoadMusic and taken by the next Initialize, so the music is
// added, and a missing title logged, once.
bool musicLoadedEarly = false;
} // namespace

void TAssets::_LoadMusic() {
    if (musicLoadedEarly) {
        musicLoadedEarly = false;
        return;
    }
    _AddMusic();
}

void TAssets::LoadMusic() {
    _AddMusic();
    musicLoadedEarly = true;
}

void TAssets::_AddMusic() {
    TSoundManager* sound = TSoundManager::GetInstance();
    for (const Music& m : MUSIC) {
        const std::string name = "soundloop_" + std::filesystem::path(m.file).stem().string();
        auto stream = TKexAudioStreamOgg::CreateWithFile(m.file, 1, 0);
        if (!stream) {
            LogMissing(m.file);
            continue;
        }
        stream->SetLoopedPlaytime(m.playTime * os::Rand(1, 3));
        sound->AddSound(name, stream, "default");
    }
}

void TAssets::_LoadSoundEffects() {
    TSoundManager* sound = TSoundManager::GetInstance();
    for (const Effect& e : EFFECTS) {
        // Decoded ahead when StartDecoding ran; a file it could not decode is
        // read again here, so the reason is this thread's to log.
        std::shared_ptr<TSound> effect = EffectDecoder() ? EffectDecoder()->Take(e.file) : nullptr;
        if (!effect)
            effect = TAudioDriver::LoadSound(e.file, 2);
        if (!effect) {
            LogMissing(e.file);
            continue;
        }
        sound->AddSound(e.name, effect, e.playlist);
    }
    EffectDecoder().reset();
}

// Runs after _LoadManifests so that the registry has been filled before these names are looked up.
void TAssets::_LookUpRegistrySprites() {
    for (const Registered& r : REGISTRY_SPRITES)
        this->*r.field = GetSpriteFromRegistry(r.name);
}

// Kinds outside 0..9 get white instead of an error.
std::shared_ptr<TColor> TAssets::GetSweetColor(int sweetID) const {
    if (sweetID < 0 || sweetID >= static_cast<int>(std::size(SWEET_COLORS)))
        return TColor::Create(255, 255, 255);
    const Rgb& c = SWEET_COLORS[sweetID];
    return TColor::Create(c.r, c.g, c.b);
}

// Kind 2 maps to index 4, the red lollipop. Null comes back for kind 0, whose index is -1, for
// kind 9, which has a colour but no picture entry, and for an index beyond the loaded sprites, so
// callers must check the result.
TAssets::SpritePtr TAssets::GetSweetSprite(int sweetID) const {
    if (sweetID < 0 || sweetID >= static_cast<int>(std::size(SWEET_SPRITE_INDEX)))
        return nullptr;
    const int index = SWEET_SPRITE_INDEX[sweetID];
    if (index < 0 || index >= static_cast<int>(sweetSprites.size()))
        return nullptr;
    return sweetSprites[static_cast<size_t>(index)];
}
