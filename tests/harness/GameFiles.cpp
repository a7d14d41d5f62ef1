/*
 * Builds the scratch folder a test runs the game in, and reads and writes files there as whole
 * strings. PrepareFolder makes real directories where the game writes or where entries must be
 * left out, and links the rest to the source tree, which BK_SOURCE_DIR names or else is the
 * current folder.
 */
#include "harness/GameFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace harness {

namespace {

fs::path SourceDir() {
    const char* src = std::getenv("BK_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// A failure goes into `ec` instead of being thrown, so one link that cannot be made does not stop
// the others.
void Link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    if (fs::is_directory(target))
        fs::create_directory_symlink(target, link, ec);
    else
        fs::create_symlink(target, link, ec);
}

} // namespace

std::string PrepareFolder(const std::string& name, const FolderOptions& options) {
    const fs::path dir = fs::absolute(name);
    // Whatever an earlier run left is deleted. Symbolic links are removed themselves, not
    // followed, so the source tree stays whole.
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    // The game reads its manifests and pictures relative to its folder; the
    // settings and profiles it writes stay in the scratch folder.
    const fs::path src = SourceDir();
    // settings.xml is not linked: the game would write through the link into the source tree.
    for (const auto& entry : fs::directory_iterator(src / "config"))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "settings.xml")
            Link(entry.path(), dir / "config" / entry.path().filename());
    if (options.music) {
        Link(src / "res", dir / "res");
    } else {
        // A single link to res could leave nothing out, so res and res/sfx become real directories
        // filled entry by entry.
        fs::create_directories(dir / "res" / "sfx");
        for (const auto& entry : fs::directory_iterator(src / "res"))
            if (entry.path().filename() != "sfx")
                Link(entry.path(), dir / "res" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(src / "res" / "sfx"))
            if (entry.path().filename().string().rfind("POL-", 0) != 0)
                Link(entry.path(), dir / "res" / "sfx" / entry.path().filename());
    }
    return dir.string();
}

std::string ReadFile(const std::string& path) {
    // A file that does not exist yet reads as "", which lets callers poll for it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool WriteFileText(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string StoredValue(const std::string& xml, const std::string& key) {
    // For key `name` in <name value="Tester"/> the opening is 13 characters, so the value runs
    // from 13 up to the quote at 19. The "<" and the space keep the key from matching part of a
    // longer element name.
    const std::string open = "<" + key + " value=\"";
    const size_t at = xml.find(open);
    if (at == std::string::npos)
        return "";
    const size_t start = at + open.size();
    const size_t end = xml.find('"', start);
    return end == std::string::npos ? "" : xml.substr(start, end - start);
}

} // namespace harness
