#include "resources/TRegistryImageLoader.h"

#include <algorithm>

#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmapIO.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"

void TRegistryImageLoader::Init() {
    name = "Image";
    resourceNames = "image|pixmap";
    if (!registered)
        Register();
}

TResourceConfig::Ptr TRegistryImageLoader::GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) {
    const std::string elementName = TXmlHelper::GetNodeName(node);
    std::string url = TXmlHelper::FindValue(node, "url", "");
    if (url.empty()) {
        ResLog::Log("TRegistryImageLoader.LoadFromXML",
                    "Node \"<" + elementName + ">\" contained no or empty url field. Skipped.", ResLog::WRN);
        return nullptr;
    }
    // The url is checked before the base is put in front, because the base may itself be absolute
    // or hold a colon, which the check refuses.
    if (!TRegistryLoader::IsSafeUrl(url, "TRegistryImageLoader.LoadFromXML"))
        return nullptr;
    url = loader.GetUri(url);
    auto config = TResourceConfig::Create();
    config->AddString("url", url);
    std::string resName = TXmlHelper::FindValue(node, "name", elementName);
    // An unnamed <image url="a.png"> would take the name "image" from its element, so all such
    // nodes would collide; with the base "gfx/" it is stored as "gfx/a.png" instead. An unnamed
    // pixmap node keeps its element name.
    if (resName.empty() || ResText::Upper(resName) == "IMAGE")
        resName = url;
    config->AddString("name", resName);
    config->AddNumber("flags", GetImageFlags(node));
    TXmlHelper::LoadValuesToData(
        node, config, {"img", "frames|f", "frameW|cellwidth|cw", "frameH|cellheight|ch", "r", "g", "b"});
    auto scripts = LoadScriptsDataFromXML(node);
    if (scripts && !scripts->empty())
        config->AddObject("scriptsData", scripts);
    return config;
}

std::string TRegistryImageLoader::GetNameFromConfig(const TResourceConfig& config) {
    return config.GetString("name", "unknown image");
}

// Combines the known words with OR, so a repeated word changes nothing and an unknown one is
// ignored: "maskedimage, foo" gives just MASKEDIMAGE.
int TRegistryImageLoader::GetImageFlags(xmlNodePtr node) {
    const std::string value = TXmlHelper::FindValue(node, "flags", "");
    if (value.empty())
        return 0;
    int flags = 0;
    for (const std::string& part : ResText::Split(value, ',')) {
        const std::string word = ResText::Upper(ResText::Trim(part));
        if (word == "MASKEDIMAGE")
            flags |= TImage::MASKEDIMAGE;
        else if (word == "FILTEREDIMAGE")
            flags |= TImage::FILTEREDIMAGE;
        else if (word == "DYNAMICIMAGE")
            flags |= TImage::DYNAMICIMAGE;
    }
    return flags;
}

// Gives an empty list, not null, when the node has no scripts. An entry lacking any of the three
// colour components, or with a negative one, is dropped here; values above 255 pass and are
// clamped in GetScriptColor.
std::shared_ptr<TResourceConfig::List> TRegistryImageLoader::LoadScriptsDataFromXML(xmlNodePtr node) {
    auto list = std::make_shared<TResourceConfig::List>();
    xmlNodePtr scripts = TXmlHelper::FindChild(node, "scripts");
    if (!scripts)
        return list;
    for (xmlNodePtr child : TXmlHelper::GetNodeChildElements(scripts)) {
        auto script = TResourceConfig::Create();
        TXmlHelper::LoadValuesToData(child, script,
                                     {"do", "src", "dest", "r", "g", "b", "x", "y", "w", "h", "frames",
                                      "offsetTop", "offsetLeft", "offsetBottom", "offsetRight"});
        if (script->GetInt("r", -1) < 0 || script->GetInt("g", -1) < 0 || script->GetInt("b", -1) < 0)
            continue;
        list->push_back(script);
    }
    return list;
}

// Runs the scripts in manifest order. The result 1 says only that there were scripts, not that one
// of them did anything.
int TRegistryImageLoader::LoadScriptResults(const TResourceConfig& config, const TRegistryValue& resource) {
    const TResourceConfig::List* scripts = config.GetList("scriptsData");
    if (!scripts || scripts->empty())
        return 0;
    for (const auto& script : *scripts) {
        if (script)
            RunScriptData(*script, resource);
    }
    return 1;
}

// Handles COLORIZECOPY alone, and needs both a destination name and an image; other commands do
// nothing. The source image is left as it is and the tinted copy is registered under the
// destination, replacing an entry of that name. With a cell size of 0 the copy is one single
// picture.
int TRegistryImageLoader::RunScriptData(const TResourceConfig& script, const TRegistryValue& resource) {
    const std::string command = ResText::Upper(script.GetString("do", ""));
    const std::string dest = ResText::Lower(script.GetString("dest", ""));
    auto image = resource.As<TImage>();
    if (command == "COLORIZECOPY" && !dest.empty() && image) {
        auto tinted =
            TPixelUtils::ColorizeImage(image.get(), nullptr, GetScriptColor(script), 0, 0, 0, 1, 0, 0);
        if (tinted)
            GetRegistry().Set(dest, tinted);
    }
    return 0;
}

// Leaves `tint` untouched when it returns false. For example 300, 128, 0 gives 255, 128, 0, while
// 300, 128 without a blue value gives no tint at all.
bool TRegistryImageLoader::GetTint(const TResourceConfig& config, TPixelUtils::Tint& tint) {
    const int r = config.GetInt("r", -1), g = config.GetInt("g", -1), b = config.GetInt("b", -1);
    if (r < 0 || g < 0 || b < 0)
        return false;
    tint = TPixelUtils::Tint{std::min(r, 255), std::min(g, 255), std::min(b, 255), 1.0f};
    return true;
}

TPixelUtils::Tint TRegistryImageLoader::GetScriptColor(const TResourceConfig& script) {
    auto c = [&](const char* key) { return std::clamp(script.GetInt(key, 0), 0, 255); };
    return TPixelUtils::Tint{c("r"), c("g"), c("b"), 1.0f};
}

std::shared_ptr<TPixmap> TRegistryImageLoader::LoadPicture(const std::string& url,
                                                           const std::string& source) {
    std::shared_ptr<TPixmap> pixmap = url.empty() ? nullptr : max2d::LoadPixmap(url);
    if (!pixmap) {
        // The decoder's reason, without the file name it starts with.
        std::string reason = url.empty() ? std::string("no file name") : max2d::LastError();
        // The log line below names the file already, so a reason such as "a.png": bad header is
        // cut to bad header.
        const std::string prefix = "\"" + url + "\": ";
        if (reason.compare(0, prefix.size(), prefix) == 0)
            reason.erase(0, prefix.size());
        ResLog::Log(source, "File \"" + url + "\" is missing or corrupt. Reason: " + reason + ".", ResLog::ERR);
        return nullptr;
    }
    // One side over the limit is enough to refuse the picture, for pixmaps as well, since they may
    // be turned into images later.
    const int limit = TPixelUtils::MaxTextureSize();
    if (pixmap->width > limit || pixmap->height > limit) {
        ResLog::Log(source,
                    "File \"" + url + "\" is larger than the graphics allow (" +
                        std::to_string(pixmap->width) + " x " + std::to_string(pixmap->height) +
                        ", at most " + std::to_string(limit) + ").",
                    ResLog::ERR);
        return nullptr;
    }
    return pixmap;
}

TRegistryValue TRegistryImageLoader::LoadFromConfig(const TResourceConfig::Ptr& config,
                                                    const std::string& resourceType) {
    if (!config)
        return {};
    const std::string url = config->GetString("url", "");
    std::shared_ptr<TPixmap> pixmap = LoadPicture(url, "TRegistryImageLoader.LoadFromConfig()");
    if (!pixmap)
        return {};
    TPixelUtils::Tint tint;
    // The tint goes onto the pixels before an image is made from them, so images and pixmaps are
    // tinted alike. Mode 0 is MODE_MULTIPLY.
    if (GetTint(*config, tint))
        pixmap = TPixelUtils::ColorizePixmap(pixmap.get(), tint, 0);
    const std::string resName = GetNameFromConfig(*config);
    // Every type other than "image" ends here as a pixmap: its flags are not used and its scripts
    // are not run.
    if (ResText::Lower(resourceType) != "image") {
        GetRegistry().Set(resName, pixmap);
        return TRegistryValue::Of(pixmap);
    }
    auto image = max2d::LoadImage(pixmap, config->GetInt("flags", 0));
    if (!image) {
        ResLog::Log("TRegistryImageLoader.LoadFromConfig()",
                    "File \"" + url + "\" could not be loaded as image.", ResLog::ERR);
        return {};
    }
    TRegistryValue value = TRegistryValue::Of(image);
    // Registered before the scripts run, so a script whose destination is the resource's own name
    // replaces this entry with the tinted copy.
    GetRegistry().Set(resName, value);
    LoadScriptResults(*config, value);
    return value;
}

std::shared_ptr<TPixmap> TRegistryImageLoader::CreatePlaceholderPixmap() {
    auto pix = TPixmap::Create(32, 32, TPixmap::PF_RGBA8888, 4);
    if (!pix)
        return nullptr;
    pix->ClearPixels(0);
    const uint32_t black = 0xFF000000u, red = 0xFFFF0000u, white = 0xFFFFFFFFu;
    // The middle pixels 12 to 18 of each edge are the black nine-patch marks; the rest of the
    // border stays transparent.
    for (int i = 12; i <= 18; ++i) {
        pix->WritePixel(i, 0, black);
        pix->WritePixel(i, 31, black);
        pix->WritePixel(0, i, black);
        pix->WritePixel(31, i, black);
    }
    for (int y = 1; y <= 30; ++y) {
        for (int x = 1; x <= 30; ++x) {
            // The inner 30 x 30 pixels form three by three cells of 10. At x = 25, y = 5 the cell
            // is (2, 0), a corner, so red; at x = 11, y = 5 it is (1, 0), so white.
            const int cx = (x - 1) / 10, cy = (y - 1) / 10;
            const bool corner = (cx != 1) && (cy != 1);
            pix->WritePixel(x, y, corner ? red : white);
        }
    }
    return pix;
}

// Picks the nearest source pixel, without blending. A size of 0 or less gives the 32 x 32 picture
// unchanged.
std::shared_ptr<TPixmap> TRegistryImageLoader::CreatePlaceholderPixmap(int width, int height) {
    auto base = CreatePlaceholderPixmap();
    if (!base || width <= 0 || height <= 0)
        return base;
    if (width == base->width && height == base->height)
        return base;
    auto pix = TPixmap::Create(width, height, TPixmap::PF_RGBA8888, 4);
    if (!pix)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Multiplied in 64 bits so that large sizes cannot overflow. The result stays below the
        // base height: row 63 of 64 reads 63 * 32 / 64 = 31, the last row.
        const int by = static_cast<int>(static_cast<long long>(y) * base->height / height);
        for (int x = 0; x < width; ++x) {
            const int bx = static_cast<int>(static_cast<long long>(x) * base->width / width);
            pix->WritePixel(x, y, base->ReadPixel(bx, by));
        }
    }
    return pix;
}

std::shared_ptr<TPixmap> TRegistryImageLoader::PlaceholderFor(const std::string& url, int width, int height,
                                                              const std::string& source) {
    // One missing side discards the other too: 100 x 0 becomes the declared size or 32 x 32, not
    // 100 x 32.
    if (width <= 0 || height <= 0) {
        width = height = 32;
        int declaredW = 0, declaredH = 0;
        if (!url.empty() && TPixmapIO::ReadDeclaredSize(url, declaredW, declaredH)) {
            width = declaredW;
            height = declaredH;
        }
    }
    // A stand-in never needs more than 64 MiB, whatever a manifest asks for.
    const int limit = std::min({TPixelUtils::MaxTextureSize(), TPixmapIO::MAX_SIDE, MAX_PLACEHOLDER_SIDE});
    width = std::clamp(width, 1, limit);
    height = std::clamp(height, 1, limit);
    ResLog::Log(source,
                "Picture \"" + url + "\" is shown as a placeholder of " + std::to_string(width) + " x " +
                    std::to_string(height) + ".",
                ResLog::WRN);
    return CreatePlaceholderPixmap(width, height);
}

// May be called repeatedly, as the loader is registered under two names. The flag is set only once
// the pixmap exists, so a failure to create it leaves the next call free to try again.
void TRegistryImageLoader::CreateDefaultResource() {
    if (_createdDefaults)
        return;
    auto pix = CreatePlaceholderPixmap();
    if (!pix)
        return;
    auto image = max2d::LoadImage(pix, TImage::FILTEREDIMAGE | TImage::DYNAMICIMAGE);
    GetRegistry().SetDefault("pixmap", pix);
    if (image)
        GetRegistry().SetDefault("image", image);
    _createdDefaults = 1;
}

// The type name passed on makes a lookup that finds nothing end at the placeholder set by
// CreateDefaultResource.
std::shared_ptr<TImage> GetImageFromRegistry(const std::string& name, const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "image").As<TImage>();
}

std::shared_ptr<TPixmap> GetPixmapFromRegistry(const std::string& name, const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "pixmap").As<TPixmap>();
}
