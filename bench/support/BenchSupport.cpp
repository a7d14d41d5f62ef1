/*
 * Reads the benchmarks' command lines, prepares their working folder, reads the CPU clock and
 * saves frames. ParseOptions offers each name and value to ParseFrameOption, which checks the
 * number through ParseInt. Failures come back as false or an empty string, and nothing here prints
 * or exits. EnterGameFolder changes the working folder of the whole process, so relative paths
 * used afterwards resolve inside the scratch folder.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmap.h"

namespace fs = std::filesystem;

namespace bench {

bool ParseInt(const char* s, int& out, int min) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // Empty text needs its own test, because strtol returns 0 for it with end at the terminator.
    // The range is checked before the cast to int, and out keeps its value on failure.
    if (!s[0] || *end || v < min || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFrameOption(const std::string& name, const char* value, FrameOptions& o, bool& ok) {
    if (name == "--frames")
        ok = ParseInt(value, o.frames, 1);
    else if (name == "--warmup")
        ok = ParseInt(value, o.warmup, 0);
    else if (name == "--width")
        ok = ParseInt(value, o.width, 1);
    else if (name == "--height")
        ok = ParseInt(value, o.height, 1);
    else
        return false;
    return true;
}

bool ParseOptions(int argc, char** argv, FrameOptions& options,
                  const std::function<bool(const std::string& name, const char* value)>& other,
                  const std::function<bool(const std::string& name)>& flag) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (flag && flag(name))
            continue;
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        bool ok = true;
        // A frame option never reaches other, even with a bad value: "--frames 0" is recognised,
        // sets ok to false and ends the parse below.
        if (!ParseFrameOption(name, value, options, ok) && !other(name, value))
            return false;
        if (!ok)
            return false;
    }
    return true;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string EnterGameFolder(const std::string& root, const std::string& name, std::string& error) {
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "config", ec);
    const fs::path project(root);
    // A link can be made to a target that does not exist, so a wrong root shows only in the
    // picture check below. A relative root would resolve from the link's folder, so root should be
    // absolute.
    fs::create_directory_symlink(project / "res", dir / "res", ec);
    for (const char* manifest : {"gui.xml", "hud.xml"})
        fs::create_symlink(project / "config" / manifest, dir / "config" / manifest, ec);
    fs::current_path(dir, ec);
    if (ec || !fs::exists("res/gfx/bg.png")) {
        error = "no game files below " + root;
        return "";
    }
    return dir.string();
}

bool SaveFrame(int w, int h, const std::string& path, std::string& error) {
    auto shot = max2d::GrabPixmap(0, 0, w, h);
    auto rgb = shot ? shot->Convert(TPixmap::PF_RGB888) : nullptr;
    if (!rgb || !max2d::SavePixmapPNG(*rgb, path, 5)) {
        error = "cannot save " + path + ": " + max2d::LastError();
        return false;
    }
    return true;
}

} // namespace bench
