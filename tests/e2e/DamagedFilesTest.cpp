#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"

// The real game with one of its files replaced by something it cannot use: a
// FIFO (whose open() would wait for a writer for ever), a folder, a picture
// cut short or too large, a font of garbage. Each is logged with the file's
// name and the reason, the game shows a stand-in, and it reaches its start
// screen and ends normally.
namespace {

using namespace harness;
namespace fs = std::filesystem;

// Turns the links PrepareFolder made on the way to `relative` into real
// folders of links, so that this one file can be replaced without touching
// the project's own copy.
void Unshare(const std::string& dir, const std::string& relative) {
    fs::path at = dir;
    const fs::path rel = relative;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        const fs::path next = at / *it;
        if (std::next(it) == rel.end()) {
            fs::remove(next);
            return;
        }
        if (fs::is_symlink(next)) {
            const fs::path target = fs::read_symlink(next);
            fs::remove(next);
            fs::create_directory(next);
            for (const auto& entry : fs::directory_iterator(target))
                fs::create_symlink(entry.path(), next / entry.path().filename());
        }
        at = next;
    }
}

std::string HalfOf(const std::string& dir, const std::string& relative) {
    const std::string bytes = ReadFile(dir + "/" + relative);
    return bytes.substr(0, bytes.size() / 2);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            png += static_cast<char>((v >> s) & 0xff);
    };
    be32(static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                     static_cast<uInt>(body.size()))));
}

// A whole, valid grey PNG of 8193 x 1 pixels: one pixel wider than any
// picture the game accepts.
std::string TooWidePng() {
    const uint32_t w = 8193;
    std::string ihdr;
    for (uint32_t v : {w, 1u})
        for (int s = 24; s >= 0; s -= 8)
            ihdr += static_cast<char>((v >> s) & 0xff);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);
    std::string raw(1 + w, '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

// A JPEG that ends right after its frame header (960 x 540).
std::string CutJpeg() {
    return std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
                       "\xff\xc0\x00\x11\x08\x02\x1c\x03\xc0\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                       39);
}

struct Damage {
    const char* label;
    // Puts the damaged file in place; the game's folder is given.
    std::function<void(const std::string&)> make;
    // Each must be in the log or on standard output.
    std::vector<std::string> expected;
};

auto Fifo(const char* file) {
    return [file](const std::string& dir) {
        Unshare(dir, file);
        ASSERT_EQ(::mkfifo((dir + "/" + file).c_str(), 0644), 0) << file;
    };
}

auto Text(const char* file, std::function<std::string(const std::string&)> bytes) {
    return [file, bytes](const std::string& dir) {
        // Read what is needed before the link is gone.
        const std::string data = bytes(dir);
        Unshare(dir, file);
        ASSERT_TRUE(WriteFileText(dir + "/" + file, data)) << file;
    };
}

class DamagedFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    GameWindow window;
};

TEST_F(DamagedFilesTest, EachIsLoggedAndTheGameGoesOn) {
    const std::string notRegular = "not a regular file";
    const Damage cases[] = {
        {"core picture is a FIFO", Fifo("res/gfx/bg.png"),
         {"res/gfx/bg.png", notRegular, "placeholder of 32 x 32"}},
        {"core picture cut in half", Text("res/gfx/paper.png", [](const std::string& d) { return HalfOf(d, "res/gfx/paper.png"); }),
         {"File \"res/gfx/paper.png\" is missing or corrupt. Reason: bad PNG", "res/gfx/paper.png\" is shown as a placeholder of 750 x 800"}},
        {"core picture of 8193 pixels", Text("res/gfx/logo.png", [](const std::string&) { return TooWidePng(); }),
         {"File \"res/gfx/logo.png\" is missing or corrupt. Reason: PNG size out of range",
          "res/gfx/logo.png\" is shown as a placeholder of"}},
        {"core picture a cut JPEG", Text("res/gfx/bg_startscreen.png", [](const std::string&) { return CutJpeg(); }),
         {"File \"res/gfx/bg_startscreen.png\" is missing or corrupt", "placeholder of 960 x 540"}},
        {"manifest picture is a folder", [](const std::string& dir) {
             Unshare(dir, "res/gfx/gui/button_default.png");
             fs::create_directory(dir + "/res/gfx/gui/button_default.png");
         },
         {"res/gfx/gui/button_default.png", "not a regular file (a directory)"}},
        {"font is a FIFO", Fifo("res/fonts/griffy/Griffy-Regular.ttf"),
         {"Font \"res/fonts/griffy/Griffy-Regular.ttf\" cannot be used", notRegular, "built-in font"}},
        {"font of garbage", Text("res/fonts/griffy/Griffy-Regular.ttf", [](const std::string&) { return std::string(4096, 'x'); }),
         {"Font \"res/fonts/griffy/Griffy-Regular.ttf\" cannot be used", "not a font"}},
        {"language file is a FIFO", Fifo("res/lang/game_en.txt"),
         {"res/lang/game_en.txt", notRegular}},
        {"manifest is a FIFO", Fifo("config/hud.xml"), {"config/hud.xml", notRegular}},
        {"window icon is a FIFO", Fifo("res/icons/brimkettle_32.png"),
         {"res/icons/brimkettle_32.png", notRegular}},
        // Broken into lines on the start screen: one word, no break point.
        {"profile name of 100 KB",
         [](const std::string& dir) {
             std::string profile = TesterAtLevelTwo();
             profile.replace(profile.find("Tester"), 6, std::string(100000, 'W'));
             ASSERT_TRUE(WriteTester(dir, profile));
         },
         {}},
        {"sound effect is a FIFO", Fifo("res/sfx/addcoins1.ogg"),
         {"res/sfx/addcoins1.ogg"}},
    };
    int index = 0;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = PrepareFolder("damaged_" + std::to_string(index++));
        ASSERT_NO_FATAL_FAILURE(c.make(dir));
        GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr() << game.Log();
        ASSERT_TRUE(game.WaitForStartScreen()) << game.Stderr() << game.Log();
        const std::string said = game.Log() + game.Stdout();
        for (const std::string& text : c.expected)
            EXPECT_NE(said.find(text), std::string::npos) << "missing \"" << text << "\" in:\n" << said;
        ::kill(game.pid, SIGTERM);
        EXPECT_EQ(game.WaitExit(20000), 0) << game.Stderr();
        ASSERT_TRUE(window.WaitForNoWindow(10000));
    }
}

} // namespace
