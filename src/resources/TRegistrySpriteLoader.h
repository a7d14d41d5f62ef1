#pragma once

#include "resources/TRegistryImageLoader.h"

class TSprite;
class TSpritePack;

// "sprite", "image" and "spritepack" nodes: sprites from picture files, packs
// with child sprites, and the scripts that tint and copy sprites so colour
// variants need no artwork of their own.
class TRegistrySpriteLoader : public TRegistryImageLoader {
public:
    void Init() override;
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) override;
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                  const std::string& resourceType) override;
    void CreateDefaultResource() override;
    int RunScriptData(const TResourceConfig& script, const TRegistryValue& resource) override;

    std::shared_ptr<TSprite> LoadSpriteFromConfig(const TResourceConfig::Ptr& config);
    std::shared_ptr<TSpritePack> LoadSpritePackFromConfig(const TResourceConfig::Ptr& config);

    static const std::vector<std::string>& SpriteValueNames();
};
