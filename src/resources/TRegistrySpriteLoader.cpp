/*
 * Turns sprite, image and spritepack nodes into registered sprites and packs. GetConfigFromXML()
 * gathers a node's values and those of its child sprites into a configuration, and
 * LoadFromConfig() later builds the resource from it. Both load paths put their result into the
 * registry first and then call LoadScriptResults(). RunScriptData() carries out one tint or copy
 * command on a finished sprite, pack or image. A picture that cannot be loaded is replaced by a
 * placeholder where one can be made.
 */
#include "resources/TRegistrySpriteLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/draw2d/Max2D.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"
#include "resources/TSprite.h"

// Both names are set before Register() runs, so they are in place when the loader is registered.
// The three types listed here are the ones LoadFromConfig() knows how to build.
void TRegistrySpriteLoader::Init() {
    name = "Sprite";
    resourceNames = "sprite|spritepack|image";
    if (!registered)
        Register();
}

// The list is built on the first call and shared afterwards; it serves the node itself as well as
// its child sprites. Configuration keys ignore case, so "ninepatch" here is what
// TSprite::InitFromConfig() reads as "ninePatch".
const std::vector<std::string>& TRegistrySpriteLoader::SpriteValueNames() {
    static const std::vector<std::string> names = {"name",
                                                   "id",
                                                   "x",
                                                   "y",
                                                   "w",
                                                   "h",
                                                   "offsetLeft",
                                                   "offsetTop",
                                                   "offsetRight",
                                                   "offsetBottom",
                                                   "paddingLeft",
                                                   "paddingTop",
                                                   "paddingRight",
                                                   "paddingBottom",
                                                   "r",
                                                   "g",
                                                   "b",
                                                   "frames|f",
                                                   "ninepatch",
                                                   "rotated"};
    return names;
}

// Extends the configuration of the image loader; when that one gives null, the node is dropped
// here too. Children are read one level deep and get only the values in SpriteValueNames(),
// because they take their picture from the pack.
TResourceConfig::Ptr TRegistrySpriteLoader::GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) {
    TResourceConfig::Ptr config = TRegistryImageLoader::GetConfigFromXML(loader, node);
    if (!config)
        return nullptr;
    TXmlHelper::LoadValuesToData(node, config, SpriteValueNames());
    if (xmlNodePtr children = TXmlHelper::FindChild(node, "children")) {
        auto list = std::make_shared<TResourceConfig::List>();
        for (xmlNodePtr child : TXmlHelper::GetNodeChildElements(children)) {
            list->push_back(
                TXmlHelper::LoadValuesToData(child, TResourceConfig::Create(), SpriteValueNames()));
        }
        // An empty list is not stored, so readers of "childrenData" must expect GetList() to give
        // null.
        if (!list->empty())
            config->AddObject("childrenData", list);
    }
    return config;
}

// The type is compared in lower case. An "image" node gives a TSprite here, not a TImage. A failed
// load returns a null pointer, which Of() turns into an empty value, the same result as for an
// unknown type.
TRegistryValue TRegistrySpriteLoader::LoadFromConfig(const TResourceConfig::Ptr& config,
                                                     const std::string& resourceType) {
    const std::string type = ResText::Lower(resourceType);
    if (type == "sprite" || type == "image")
        return TRegistryValue::Of(LoadSpriteFromConfig(config));
    if (type == "spritepack")
        return TRegistryValue::Of(LoadSpritePackFromConfig(config));
    return {};
}

std::shared_ptr<TSprite> TRegistrySpriteLoader::LoadSpriteFromConfig(const TResourceConfig::Ptr& config) {
    if (!config)
        return nullptr;
    auto sprite = TSprite::InitFromConfig(*config);
    if (!sprite) {
        ResLog::Log("TRegistrySpriteLoader.LoadSpriteFromConfig()",
                    "File \"" + config->GetString("url", "") + "\" could not be loaded as sprite.",
                    ResLog::ERR);
        return nullptr;
    }
    GetRegistry().Set(GetNameFromConfig(*config), sprite);
    LoadScriptResults(*config, TRegistryValue::Of(sprite));
    return sprite;
}

// Builds the pack in a fixed order: picture, pack, child sprites, scripts. Gives null only without
// a configuration, without a url, or when not even a placeholder image can be made.
std::shared_ptr<TSpritePack>
TRegistrySpriteLoader::LoadSpritePackFromConfig(const TResourceConfig::Ptr& config) {
    const char* source = "TRegistrySpriteLoader.LoadSpritePackFromConfig()";
    if (!config)
        return nullptr;
    const std::string url = config->GetString("url", "");
    if (url.empty()) {
        ResLog::Log(source, "Url is missing.", ResLog::ERR);
        return nullptr;
    }
    auto pixmap = LoadPicture(url, source);
    auto image = pixmap ? max2d::LoadImage(pixmap, config->GetInt("flags", 0)) : nullptr;
    if (!image) {
        if (pixmap)
            ResLog::Log(source, "File \"" + url + "\" is missing or corrupt.", ResLog::ERR);
        // The stand-in covers every child's area, so each child shows it.
        int w = 0, h = 0;
        if (const TResourceConfig::List* children = config->GetList("childrenData")) {
            for (const auto& child : *children) {
                if (!child)
                    continue;
                // The far edges of the children decide the size: x 10 with w 20.5 ends at 30.5 and
                // asks for a width of 31. Edges of a million or more are ignored, so one absurd
                // value cannot demand a huge picture. Without children both sizes stay 0.
                const float right = child->GetFloat("x", 0) + child->GetFloat("w", 0);
                const float bottom = child->GetFloat("y", 0) + child->GetFloat("h", 0);
                if (right > static_cast<float>(w) && right < 1e6f)
                    w = static_cast<int>(std::ceil(right));
                if (bottom > static_cast<float>(h) && bottom < 1e6f)
                    h = static_cast<int>(std::ceil(bottom));
            }
        }
        auto placeholder = PlaceholderFor(url, w, h, source);
        // The masked flag is removed for the placeholder, so no mask colour is applied to its
        // pixels.
        image = placeholder ? max2d::LoadImage(placeholder, config->GetInt("flags", 0) & ~TImage::MASKEDIMAGE)
                            : nullptr;
        if (!image)
            return nullptr;
    }
    auto pack = TSpritePack::Create(image, config->GetString("name", ""));
    GetRegistry().Set(pack->name, pack);
    if (const TResourceConfig::List* children = config->GetList("childrenData")) {
        for (const auto& child : *children) {
            if (!child)
                continue;
            // The parent must be set before InitFromConfig(), which would otherwise try to load a
            // picture for the child alone. InitFromConfig() also adds the sprite to the pack, so
            // only the registry entry is left to do here. The child's configuration holds the pack
            // from now on.
            child->AddObject("parent", pack);
            if (auto sprite = TSprite::InitFromConfig(*child)) {
                GetRegistry().Set(child->GetString("name", ""), sprite);
            }
        }
    }
    // Runs after the loop because the copy commands look up their sprites in the pack by name.
    LoadScriptResults(*config, TRegistryValue::Of(pack));
    return pack;
}

// Needs the default image to be registered already, which is why the image loader is initialized
// before this one; without it no sprite defaults are set. The default pack is the one
// InitFromImage() made around the sprite.
void TRegistrySpriteLoader::CreateDefaultResource() {
    auto image = GetRegistry().GetDefault("image").As<TImage>();
    if (!image)
        return;
    auto sprite = TSprite::InitFromImage(image, "defaultsprite", 1);
    sprite->EnableNinePatch();
    GetRegistry().SetDefault("sprite", sprite);
    GetRegistry().SetDefault("spritepack", sprite->parent);
}

// Runs one script command, matched without regard to case, and returns 0 on every path. The
// destination name is lower-cased, so new resources are registered under the lower-cased name. A
// command that lacks a name or a sprite it needs changes nothing.
int TRegistrySpriteLoader::RunScriptData(const TResourceConfig& script, const TRegistryValue& resource) {
    const std::string written = script.GetString("do", "");
    const std::string command = ResText::Upper(written);
    const std::string dest = ResText::Lower(script.GetString("dest", ""));
    const std::string src = script.GetString("src", "");
    const TPixelUtils::Tint color = GetScriptColor(script);
    // As() compares the exact type, so at most one of these three is set. The branches below use
    // that to tell what the script works on.
    auto pack = resource.As<TSpritePack>();
    auto sprite = resource.As<TSprite>();
    auto image = resource.As<TImage>();

    if (command == "COLORIZECOPY") {
        if (dest.empty())
            return 0;
        // A source name narrows the work from the whole pack to one sprite. The name of the sprite
        // found is compared again, and without a match the whole pack is tinted. Clearing pack
        // makes the later branches treat the result as a single sprite.
        if (pack && !src.empty()) {
            auto named = pack->GetSprite(src);
            if (named && ResText::Lower(named->name) == ResText::Lower(src)) {
                sprite = named;
                pack = nullptr;
            }
        }
        std::shared_ptr<TImage> tinted;
        if (image)
            tinted = TPixelUtils::ColorizeImage(image.get(), nullptr, color);
        else if (pack && pack->image)
            tinted = TPixelUtils::ColorizeImage(pack->image.get(), nullptr, color);
        else if (sprite)
            tinted = sprite->GetColorizedImage(color, -1, 0);
        if (!tinted)
            return 0;
        // The copy has the same kind as its source: an image stays an image, a pack becomes a new
        // pack around the tinted picture, and a sprite becomes a one-frame sprite with a pack of
        // its own.
        if (image)
            GetRegistry().Set(dest, tinted);
        else if (pack)
            GetRegistry().Set(dest, TSpritePack::Create(tinted, dest));
        else
            GetRegistry().Set(dest, TSprite::InitFromImage(tinted, dest, 1));
        return 0;
    }
    if (command == "COPYSPRITE") {
        if (dest.empty() || src.empty() || !pack)
            return 0;
        auto from = pack->GetSprite(src);
        auto to = pack->GetSprite(dest);
        // The target counts only when its name is the one asked for, so a different sprite is
        // never overwritten. dest is already lower-cased, so only the sprite's name needs
        // converting.
        if (!from || !to || ResText::Lower(to->name) != dest)
            return 0;
        auto picture = from->GetImage(-1, 0);
        if (picture)
            to->SetImageContent(picture.get(), color);
        return 0;
    }
    if (command == "ADDCOPYSPRITE") {
        if (dest.empty() || src.empty() || !pack)
            return 0;
        auto from = pack->GetSprite(src);
        if (!from)
            return 0;
        auto picture = from->GetImage(-1, 0);
        // Values the script leaves out come from the source sprite. With only x="64" given, the
        // copy sits at x 64 and keeps the source's y, width and height.
        TSpriteRect a{script.GetFloat("x", from->area.x), script.GetFloat("y", from->area.y),
                      script.GetFloat("w", from->area.w), script.GetFloat("h", from->area.h)};
        TSpriteBorder off{script.GetFloat("offsetTop", from->offset.top),
                          script.GetFloat("offsetLeft", from->offset.left),
                          script.GetFloat("offsetBottom", from->offset.bottom),
                          script.GetFloat("offsetRight", from->offset.right)};
        auto copy = std::make_shared<TSprite>();
        // Frame sizes of 0 make Init() derive them from the new area and frame count, so they fit
        // a copy whose size the script changed.
        copy->Init(pack, dest, a, &off, script.GetInt("frames", from->frames), 0, 0, 0);
        if (picture)
            copy->SetImageContent(picture.get(), color);
        GetRegistry().Set(dest, copy);
        return 0;
    }
    // A manifest written for another version, or damaged: the script is
    // skipped, the resource stays as it is.
    ResLog::Log("TRegistrySpriteLoader.RunScriptData()",
                "Sprite script contains unknown command: \"" + written + "\". Skipped.", ResLog::WRN);
    return 0;
}
