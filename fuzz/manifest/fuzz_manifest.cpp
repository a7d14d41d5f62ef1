// Feeds arbitrary bytes to the manifest walker as a manifest file, through the
// path the game takes: reading the file, the limits check, parsing with
// recovery for damaged files, value lookups, groups, data blocks and includes
// (which must refuse unsafe urls and stop at cycles), and the real picture,
// sprite, sprite pack, nine-patch and font loaders with their scripts. The
// manifest sits in a scratch folder beside pictures and fonts that are whole,
// cut short, too large, garbage, a FIFO and a folder, so every loader meets
// both good and damaged files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "FuzzInputFile.h"
#include "app/ModuleInit.h"
#include "platform/draw2d/TPixmap.h"
#include "platform/draw2d/TPixmapIO.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"
#include "resources/TXmlHelper.h"

namespace {

std::string g_folder;

void RemoveFolder() {
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The scratch folder with the files manifests may name: "ok.png" (8 x 8,
// a valid nine-patch), "wide.png" (9000 x 1), "cut.png", "garbage.png",
// "fifo.png", "folder.png", and fonts "font.ttf" (garbage) and "fifo.ttf".
std::string MakeFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_manifest_XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "";
    g_folder = pattern;
    std::atexit(RemoveFolder);
    const std::string dir = pattern + "/";
    auto ok = TPixmap::Create(8, 8, TPixmap::PF_RGBA8888, 4);
    ok->ClearPixels(0xFFFFFFFFu);
    ok->WritePixel(3, 0, 0xFF000000u);
    ok->WritePixel(0, 3, 0xFF000000u);
    TPixmapIO::SavePNG(*ok, dir + "ok.png", 6);
    auto wide = TPixmap::Create(9000, 1, TPixmap::PF_RGB888, 4);
    wide->ClearPixels(0);
    TPixmapIO::SavePNG(*wide, dir + "wide.png", 6);
    std::string whole;
    {
        std::ifstream in(dir + "ok.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    WriteBytes(dir + "cut.png", whole.substr(0, whole.size() / 2));
    WriteBytes(dir + "garbage.png", std::string(512, 'g'));
    WriteBytes(dir + "font.ttf", std::string(512, 'f'));
    mkfifo((dir + "fifo.png").c_str(), 0600);
    mkfifo((dir + "fifo.ttf").c_str(), 0600);
    mkdir((dir + "folder.png").c_str(), 0700);
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string folder;
    static bool initialized = false;
    if (!initialized) {
        InitializeModules();
        InitializeResourceLoaders();
        folder = MakeFolder();
        // Every refused document says so on standard output; at thousands
        // of runs a second that is noise.
        std::cout.setstate(std::ios_base::badbit);
        initialized = true;
    }
    if (folder.empty())
        return 0;
    static FuzzInputFile input("fuzz_manifest_input");
    const std::string& path = input.Hold(data, size);
    if (path.empty())
        return 0;
    // The manifest is found through a link in the scratch folder, so that
    // the names in it are taken relative to the pictures there.
    static const bool linked = symlink(path.c_str(), (folder + "manifest.xml").c_str()) == 0;
    if (!linked)
        return 0;
    auto loader = std::make_shared<TRegistryLoader>();
    loader->SetBaseURI(folder);
    if (loader->LoadFromXML("manifest.xml", 1)) {
        xmlNodePtr root = loader->xmlHelper->GetRootNode();
        TXmlHelper::LoadAllValuesToData(root, TResourceConfig::Create());
        TXmlHelper::FindValue(root, "a|b|url", "", "", {"*"});
    }
    auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
    int guard = 0;
    while (!collection.FinishedLoading() && guard++ < 100000)
        collection.Update();
    GetRegistry().Init();
    TRegistryUnloadedResourceCollection::GetInstance().Reset();
    GetBitmapFontManager().Reset();
    return 0;
}
