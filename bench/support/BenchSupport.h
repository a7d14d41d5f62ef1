#pragma once
// The scaffolding the benchmark programs share, so each measures the same way:
// the frame options, the process CPU clock, a scratch folder that sees the
// project's game files, and the last frame saved as a picture.
#include <functional>
#include <string>

namespace bench {

// The drawing benchmarks' common options, with each program's defaults.
struct FrameOptions {
    int frames = 600;
    int warmup = 30;
    int width = 1920;
    int height = 1080;
};

// A whole number from `min` to 100000, and nothing after it.
bool ParseInt(const char* s, int& out, int min);
// Takes "--frames", "--warmup", "--width" and "--height" with their value;
// false for any other name. `ok` turns false for a value out of range.
bool ParseFrameOption(const std::string& name, const char* value, FrameOptions& options, bool& ok);

// The command line: the names in `flags` stand alone and go to `flag`; every
// other name takes the next argument as its value and is a frame option or
// goes to `other`, which returns false for a name it does not know. False for
// an unknown name, a missing value or a frame option out of range.
bool ParseOptions(int argc, char** argv, FrameOptions& options,
                  const std::function<bool(const std::string& name, const char* value)>& other,
                  const std::function<bool(const std::string& name)>& flag = nullptr);

// CPU time of the whole process so far, every thread included.
double ProcessCpuSeconds();

// Makes a fresh folder "<temp>/<name>-<pid>" that sees the project's res/
// and resource manifests under `root` and makes it the working folder, so
// the game's code loads the real files and nothing is written into the
// project. Its path, or "" with `error` set.
std::string EnterGameFolder(const std::string& root, const std::string& name, std::string& error);

// The frame drawn so far (w x h from the top-left), as a PNG; false with
// `error` set when it cannot be read or saved.
bool SaveFrame(int w, int h, const std::string& path, std::string& error);

} // namespace bench
