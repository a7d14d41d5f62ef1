#pragma once
// The game's pictures, fonts, music and effects, loaded once after the window
// is open and handed out by field or by sweet kind.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TColor;
class TImage;
class TPixmap;
class TSimpleSoundSource;
class TSprite;

class TAssets : public std::enable_shared_from_this<TAssets> {
public:
    using Ptr = std::shared_ptr<TAssets>;
    using SpritePtr = std::shared_ptr<TSprite>;

    TAssets();
    virtual ~TAssets() = default;
    TAssets(const TAssets&) = delete;
    TAssets& operator=(const TAssets&) = delete;

    // The shared catalogue, loaded on the first call (a window must be open).
    static Ptr GetInstance();

    // Loads everything; a second call after a complete load does nothing.
    virtual TAssets& Initialize();
    // A new colour object per call; white for ids that are no kind.
    virtual std::shared_ptr<TColor> GetSweetColor(int sweetID) const;
    // Null for kinds outside 1 to 8.
    virtual SpritePtr GetSweetSprite(int sweetID) const;
    // max2d::DrawRect, but from the white patch of the shared picture when
    // the catalogue is loaded, so a shape between pictures does not end their
    // run. Never loads the catalogue itself.
    static void DrawRect(float x, float y, float w, float h);
    // The shared catalogue when it exists, else null; loads nothing.
    static Ptr GetLoaded();
    // A picture with words in it (`name` "logo", "gameover") in the current
    // language: its "_de" version while the texts are German, `english`
    // whenever the language has none.
    SpritePtr GetLocalized(const std::string& name, const SpritePtr& english) const;
    // Whether drawing `picture` at (0, 0) at its size covers every window
    // pixel with opaque colour: one of the catalogue's full-screen
    // backgrounds whose pixels are all opaque, the window without letterbox
    // bars, the drawing alpha 1. A clear before it would only cost fill.
    static bool CoversTheWindow(const SpritePtr& picture);
    // Opens the sound device and adds the music to the default playlist, so
    // the music can start before the window and the pictures are there.
    // The next Initialize then leaves the music as it is.
    static void LoadMusic();
    // Starts decoding the catalogue's picture files on a thread of their own,
    // and rasterising its fonts with their effects on a few more, so that the
    // window can open meanwhile; the next Initialize takes the decoded pixels
    // and glyphs instead of making them itself. A file a thread could not
    // use is read again by Initialize, which logs why.
    static void StartDecoding();
    // The pictures that no screen shows before play (the play background,
    // the game-over titles), and those with words in a language the texts
    // are not in, hold no pixels at start: their sprites and sizes
    // exist, and their files are decoded on a thread when a screen that shows
    // them is on its way (PrepareScreen, called as a switch begins), or at
    // the latest when they are first drawn (EnsurePixels, which waits for the
    // thread or decodes itself). A file found damaged then is logged and
    // shown as a placeholder of its size, as at start.
    static void PrepareScreen(const std::string& screenName);
    static void EnsurePixels(const SpritePtr& picture);
    // The menu's full-screen pictures (its background, the logos) are let go
    // once the menu has faded out, and come back through PrepareScreen and
    // EnsurePixels as above: play does not hold them.
    static void LetGoOf(const std::string& screenName);
    // After a full-window background was drawn: in a window that shows the
    // designed area at half size only its half-size copy is sampled, so its
    // full-size texture goes; EnsurePixels reads the file again when the
    // window changes.
    static void AfterDrawingBackground(const SpritePtr& picture);
    void ReleasePicturesOf(const std::string& screenName);
    // The same for this catalogue.
    void PreparePicturesFor(const std::string& screenName);
    void PixelsFor(const SpritePtr& picture);
    // Whether `picture` is one of those still without pixels.
    bool Waiting(const SpritePtr& picture) const;

    // The steps of Initialize, in its order. A missing picture ends the
    // program; a missing sound is logged and left out.
    void _LoadManifests();
    void _LoadPictures();
    void _LoadFonts();
    void _LoadMusic();
    void _LoadSoundEffects();
    void _LookUpRegistrySprites();
    // Moves the play screen's pictures (everything but the full-screen ones,
    // the logo and the game-over title) into the score font's glyph picture,
    // so that a play frame draws from one texture. A picture that does not
    // fit keeps its own texture.
    void _PackPictures();
    // The sprites _PackPictures may move, in no particular order.
    std::vector<SpritePtr> _PackedSprites() const;

    struct TPendingPicture {
        std::string file;
        std::string name;
        SpritePtr sprite;
        // The screens that show it.
        std::vector<std::string> screens;
        std::future<std::shared_ptr<TPixmap>> pixels;
    };
    std::vector<TPendingPicture> pendingPictures;
    // Backgrounds holding only their half-size copy, with their files, and
    // the half-size draws of those about to.
    std::vector<std::pair<SpritePtr, std::string>> halfOnlyPictures;
    std::map<const TSprite*, int> halfDraws;
    static constexpr int HALF_DRAWS_BEFORE_DROP = 30;
    // A picture of the deferred list as a sprite of its declared size
    // without pixels; null when its header cannot be read (it is then loaded
    // at once, which logs why).
    SpritePtr _DeferPicture(const std::string& file, const std::string& name,
                            const std::vector<std::string>& screens);
    void _TakePixels(TPendingPicture& pending);

    // Witch, mummy, werewolf; the fourth entry stays empty.
    std::vector<SpritePtr> sweetReceiverSprites = std::vector<SpritePtr>(4);
    SpritePtr paper;
    SpritePtr paperItemOverlay;
    SpritePtr sunburst;
    SpritePtr hudTopRight;
    SpritePtr bagLeft;
    SpritePtr bagCenter;
    SpritePtr bagRight;
    SpritePtr bagSlotBG;
    SpritePtr bagSlotBGOverlay;
    SpritePtr bagSlotCounter;
    SpritePtr bagSlotProgress;
    SpritePtr bagSlotProgressOverlay;
    SpritePtr bg;
    SpritePtr bgStartScreen;
    // the full-screen pictures whose every pixel is opaque
    std::vector<const TSprite*> opaquePictures;
    SpritePtr logo;
    SpritePtr gameover;
    // Pictures with words in another language, by "name_language" ("logo_de").
    std::map<std::string, SpritePtr> localizedPictures;
    // Three cells of 32 x 32.
    std::shared_ptr<TImage> mouseCursor;
    // The same three cells as one-frame sprites in the shared picture (empty
    // without a cursor), so the cursor joins the run of what is under it.
    std::vector<SpritePtr> mouseCursorFrames;
    int initialized = 0;
    // The sweet pictures in file order ("sweet_1" .. "sweet_8").
    std::vector<SpritePtr> sweetSprites;
    // The game plays its effects through this source.
    std::shared_ptr<TSimpleSoundSource> SimpleSoundSource;
    // A white patch in the shared picture (null when there is none): shapes
    // drawn with it stay in the batch of the pictures around them.
    SpritePtr whiteSprite;

private:
    static Ptr& _Instance();
    static void _AddMusic();
};

// The same object as TAssets::GetInstance().
std::shared_ptr<TAssets> GetAssets();
