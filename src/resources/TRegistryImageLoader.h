#pragma once

#include <memory>
#include <string>

#include "resources/TPixelUtils.h"
#include "resources/TRegistryBaseLoader.h"

class TImage;
class TPixmap;

// "pixmap" nodes (and, as the base of the sprite loader, the common reading
// of picture nodes): the url, name, image flags, tint and scripts of a node,
// and the registry's placeholder picture.
class TRegistryImageLoader : public TRegistryBaseLoader {
public:
    int _createdDefaults = 0;

    void Init() override;
    TResourceConfig::Ptr GetConfigFromXML(TRegistryLoader& loader, xmlNodePtr node) override;
    std::string GetNameFromConfig(const TResourceConfig& config) override;
    TRegistryValue LoadFromConfig(const TResourceConfig::Ptr& config,
                                  const std::string& resourceType) override;
    void CreateDefaultResource() override;

    static int GetImageFlags(xmlNodePtr node);
    static std::shared_ptr<TResourceConfig::List> LoadScriptsDataFromXML(xmlNodePtr node);
    int LoadScriptResults(const TResourceConfig& config, const TRegistryValue& resource);
    virtual int RunScriptData(const TResourceConfig& script, const TRegistryValue& resource);

    // The tint of a configuration when "r", "g" and "b" are all given and not
    // negative; components above 255 are clamped.
    static bool GetTint(const TResourceConfig& config, TPixelUtils::Tint& tint);
    // A script's colour: missing components count as 0.
    static TPixelUtils::Tint GetScriptColor(const TResourceConfig& script);
    // Loads a picture file named by a manifest, refusing pictures larger than
    // the graphics can hold. Null (already logged) on failure.
    static std::shared_ptr<TPixmap> LoadPicture(const std::string& url, const std::string& source);
    // The 32 x 32 placeholder, also a valid nine-patch picture.
    static std::shared_ptr<TPixmap> CreatePlaceholderPixmap();
    // The placeholder stretched to `width` x `height`.
    static std::shared_ptr<TPixmap> CreatePlaceholderPixmap(int width, int height);
    static constexpr int MAX_PLACEHOLDER_SIDE = 4096;
    // Stands in for the picture `url` that could not be loaded, so that a
    // player sees which picture is broken and the rest goes on as before. Its
    // size is `width` x `height` when both are positive, else the size the
    // file's header declares, else 32 x 32; at most the largest texture and
    // MAX_PLACEHOLDER_SIDE a side.
    // Logged with `source`.
    static std::shared_ptr<TPixmap> PlaceholderFor(const std::string& url, int width, int height,
                                                   const std::string& source);
};

std::shared_ptr<TImage> GetImageFromRegistry(const std::string& name,
                                             const TRegistryValue& defaultObject = {});
std::shared_ptr<TPixmap> GetPixmapFromRegistry(const std::string& name,
                                               const TRegistryValue& defaultObject = {});
