/*
 * Turns bitmap font nodes of a manifest into fonts held by the font manager. A node first becomes
 * a configuration with a checked url; LoadFromConfig later makes the font from it, or reuses one
 * the manager already holds for the same name, file, size and style. A group node yields no
 * configuration of its own and queues its members instead. Nothing is written to the registry
 * here; the font is only returned to the caller.
 */
#include "resources/TRegistryBitmapFontLoader.h"

#include <algorithm>

#include "platform/draw2d/Max2D.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistryLoader.h"

void TRegistryBitmapFontLoader::Init() {
    name = "BitmapFont";
    resourceNames = "bitmapfont|bitmapfonts";
    if (!registered)
        Register();
}

TResourceConfig::Ptr TRegistryBitmapFontLoader::GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) {
    const std::string elementName = TXmlHelper::GetNodeName(node);
    // The name decides whether this is a group; the element name counts only when the node gives
    // no name.
    if (ResText::Lower(TXmlHelper::FindValue(node, "name", elementName)) == "bitmapfonts") {
        // A group: its fonts are always created when the queue is driven.
        for (xmlNodePtr child : TXmlHelper::GetNodeChildElements(node)) {
            if (ResText::Lower(TXmlHelper::GetNodeName(child)) != "bitmapfont")
                continue;
            auto config = GetConfigFromXML(loader, child);
            if (!config)
                continue;
            TRegistryLoader::AddLazyLoadedResource(GetNameFromConfig(*config), "bitmapfont", config);
        }
        // Null tells the walker that the group itself has nothing to load or queue.
        return nullptr;
    }
    auto config = TResourceConfig::Create();
    TXmlHelper::LoadValuesToData(
        node, config,
        {"name", "url", "size", "default", "flags", "lineHeightModifier", "spaceWidthModifier"});
    if (config->Has("url")) {
        const std::string url = config->GetString("url", "");
        if (!url.empty() && !TRegistryLoader::IsSafeUrl(url, "TRegistryBitmapFontLoader.LoadFromXML"))
            return nullptr;
        config->AddString("url", loader.GetUri(url));
    }
    return config;
}

std::string TRegistryBitmapFontLoader::GetNameFromConfig(const TResourceConfig& config) {
    return config.GetString("name", "unknown bitmapfont");
}

TRegistryValue TRegistryBitmapFontLoader::LoadFromConfig(const TResourceConfig::Ptr& config,
                                                         const std::string&) {
    const char* source = "TRegistryBitmapFontLoader.LoadFromConfig()";
    if (!config)
        return {};
    const std::string fontName = ResText::Lower(GetNameFromConfig(*config));
    const std::string url = config->GetString("url", "");
    // A size of 0 is raised to 1 and 900 is cut to 512 before both the lookup and the creation, so
    // repeated nodes match.
    const int size = std::clamp(config->GetInt("size", 10), 1, 512);
    const int isDefault = config->GetBool("default", 0);
    int style = 0;
    for (const std::string& part : ResText::Split(config->GetString("flags", ""), ',')) {
        const std::string word = ResText::Upper(ResText::Trim(part));
        if (word == "BOLDFONT")
            style += 1;
        if (word == "ITALICFONT")
            style += 2;
    }
    style &= 3;
    if (url.empty()) {
        ResLog::Log(source, "Url is missing.", ResLog::ERR);
        return {};
    }
    // GetNameFromConfig would hide a missing name behind "unknown bitmapfont", so the
    // configuration itself is asked.
    if (!config->Has("name") || config->GetString("name", "").empty()) {
        ResLog::Log(source, "Name is missing.", ResLog::ERR);
        return {};
    }
    auto& manager = GetBitmapFontManager();
    // The same font made already (the game makes its own ahead) is the one
    // the manifest names: its glyphs are not made twice.
    auto font = manager.FindPlain(fontName, url, size, style + 4);
    if (!font)
        font = manager.Add(fontName, url, size, style + 4);
    if (isDefault) {
        // Bold is tested first: a default with BOLDFONT,ITALICFONT has style 3 and replaces the
        // bold base font, not the italic one. Only the last branch also changes the font used for
        // drawing.
        if (style & 1)
            manager.baseFontBold = font;
        else if (style & 2)
            manager.baseFontItalic = font;
        else if (fontName == "smalldefault")
            manager.baseFontSmall = font;
        else {
            manager.baseFont = font;
            max2d::SetImageFont(font->FImageFont);
        }
    }
    // Applied only when the node gives them, so a reused font otherwise keeps the modifiers it
    // has.
    if (config->Has("lineHeightModifier"))
        font->lineHeightModifier = config->GetFloat("lineHeightModifier", 1.2f);
    if (config->Has("spaceWidthModifier"))
        font->spaceWidthModifier = config->GetFloat("spaceWidthModifier", 1.0f);
    return TRegistryValue::Of(font);
}
