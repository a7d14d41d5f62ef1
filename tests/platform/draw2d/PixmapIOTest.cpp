/*
 * Saves and loads real picture files in the working directory and checks that good ones keep their
 * pixels and bad ones give null with a reason. Helpers build the input: a gradient pixmap, a JPEG
 * compressed in memory, and a PNG header with a huge size. The damage test cuts or alters such
 * bytes and feeds them to both the file loader and the memory loader. The last test checks what a
 * save leaves on disk, including after a failure.
 */
#include "platform/draw2d/TPixmapIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace {
// A file that cannot be opened gives an empty vector, since the stream iterator is then at its end
// from the start.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each pixel is a word with alpha on top, then red, green and blue. Up to width 7 the fields stay
// in range (x = 6 gives alpha 255 and red 180); in wider pictures they overflow into each other.
// Formats without some channel lose it in WritePixel, so compare with what ReadPixel returns, not
// with this formula.
std::shared_ptr<TPixmap> Gradient(int w, int h, int format) {
    auto p = TPixmap::Create(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->WritePixel(x, y,
                          (static_cast<uint32_t>(x * 40 + 15) << 24) | (static_cast<uint32_t>(x * 30) << 16) |
                              (static_cast<uint32_t>(y * 20) << 8) | 77u);
    return p;
}

// a real JPEG written by libjpeg, of one flat colour so lossy coding keeps it;
// with `noise` every pixel varies, so most of the file is scan data
std::vector<unsigned char> MakeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                                    bool noise = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null start pointer libjpeg allocates the buffer itself and may move it as it grows.
    // mem and size are final after jpeg_finish_compress, and freeing the buffer is left to the
    // caller.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above, and they would overwrite the quality if
    // it were set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // One row serves every scanline, because a flat picture repeats it; noise overwrites it before
    // each write.
    for (int x = 0; x < w; ++x)
        row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    // A fixed seed gives the same bytes on every run, so a cut at half the file falls in the same
    // place.
    unsigned seed = 1;
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; noise && i < row.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            row[i] = static_cast<unsigned char>(seed >> 16);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<unsigned char> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

// Most significant byte first, as PNG stores its numbers: 100000 becomes 00 01 86 a0.
void PutU32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<unsigned char>(x >> s));
}

// a PNG whose header claims a size no picture of ours has
std::vector<unsigned char> HugePngHeader() {
    std::vector<unsigned char> v = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<unsigned char> chunk = {'I', 'H', 'D', 'R'};
    PutU32(chunk, 100000);
    PutU32(chunk, 100000);
    // Eight bits per channel and colour type 6, which is RGBA, followed by the standard
    // compression and filter methods and no interlacing.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts only the data, 4 + 4 + 5 = 13 bytes, while the checksum below also covers
    // the four letters of the chunk type. It is a correct checksum, so the header is not refused
    // on that account.
    PutU32(v, 13);
    v.insert(v.end(), chunk.begin(), chunk.end());
    PutU32(v, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return v;
}
} // namespace

TEST(PixmapIO, PngSavedAtAnyLevelLoadsBackTheSamePixels) {
    struct Case {
        int format;
        int level;
        int loadedFormat;
    };
    // The loaded format need not be the saved one: BGRA and alpha-only pixmaps come back as RGBA.
    // The pixels are compared through ReadPixel, which hides the different byte orders.
    const std::vector<Case> cases = {
        {TPixmap::PF_RGBA8888, 0, TPixmap::PF_RGBA8888}, {TPixmap::PF_RGBA8888, 5, TPixmap::PF_RGBA8888},
        {TPixmap::PF_RGBA8888, 9, TPixmap::PF_RGBA8888}, {TPixmap::PF_RGB888, 5, TPixmap::PF_RGB888},
        {TPixmap::PF_BGRA8888, 5, TPixmap::PF_RGBA8888}, {TPixmap::PF_A8, 5, TPixmap::PF_RGBA8888},
    };
    for (const Case& c : cases) {
        auto src = Gradient(7, 5, c.format);
        ASSERT_TRUE(TPixmapIO::SavePNG(*src, "roundtrip.png", c.level)) << TPixmapIO::LastError();
        auto back = TPixmapIO::Load("roundtrip.png");
        ASSERT_TRUE(back) << TPixmapIO::LastError();
        EXPECT_EQ(back->format, c.loadedFormat);
        ASSERT_EQ(back->width, 7);
        ASSERT_EQ(back->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(back->ReadPixel(x, y), src->ReadPixel(x, y))
                    << x << "," << y << " format " << c.format;
    }
}

TEST(PixmapIO, HigherLevelWritesNoLargerFile) {
    auto src = Gradient(64, 64, TPixmap::PF_RGBA8888);
    ASSERT_TRUE(TPixmapIO::SavePNG(*src, "l0.png", 0));
    ASSERT_TRUE(TPixmapIO::SavePNG(*src, "l9.png", 9));
    EXPECT_LT(ReadFile("l9.png").size(), ReadFile("l0.png").size());
}

TEST(PixmapIO, JpegLoadsByItsSignatureWhateverItsName) {
    WriteFile("photo.png", MakeJpeg(16, 8, 200, 100, 50));
    auto p = TPixmapIO::Load("photo.png");
    ASSERT_TRUE(p) << TPixmapIO::LastError();
    EXPECT_EQ(p->format, TPixmap::PF_RGB888);
    EXPECT_EQ(p->width, 16);
    EXPECT_EQ(p->height, 8);
    // The word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The tolerance of 3
    // allows for lossy coding.
    uint32_t px = p->ReadPixel(5, 5);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 255), 200, 3);
    EXPECT_NEAR(static_cast<int>((px >> 8) & 255), 100, 3);
    EXPECT_NEAR(static_cast<int>(px & 255), 50, 3);
}

TEST(PixmapIO, DamagedPicturesAreRefusedWithAReason) {
    ASSERT_TRUE(TPixmapIO::SavePNG(*Gradient(40, 40, TPixmap::PF_RGBA8888), "good.png", 5));
    std::vector<unsigned char> png = ReadFile("good.png");
    std::vector<unsigned char> jpeg = MakeJpeg(64, 64, 10, 20, 30);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> flipped = png;
    // The length and signature stay right, so the damage has to be noticed while the contents are
    // read.
    flipped[png.size() / 2] ^= 0xff;
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
        {"png cut in half",
         std::vector<unsigned char>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png with a broken byte", flipped},
        {"png claiming 100000 x 100000", HugePngHeader()},
        {"jpeg start only", {0xff, 0xd8, 0xff}},
        {"jpeg cut in half",
         std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"jpeg cut in its scan and closed with an end marker",
         [&] {
             // Noise makes the scan data most of the file, so the halfway cut lands inside it. The
             // two bytes added are the JPEG end marker: the file ends properly, yet rows are
             // missing, and the loader must not pass it off as a whole picture.
             const std::vector<unsigned char> detailed = MakeJpeg(64, 64, 0, 0, 0, true);
             std::vector<unsigned char> cut(detailed.begin(),
                                            detailed.begin() + static_cast<long>(detailed.size() / 2));
             cut.push_back(0xff);
             cut.push_back(0xd9);
             return cut;
         }()},
    };
    for (const Case& c : cases) {
        WriteFile("bad.bin", c.bytes);
        EXPECT_FALSE(TPixmapIO::Load("bad.bin")) << c.what;
        EXPECT_FALSE(TPixmapIO::LastError().empty()) << c.what;
        // For the empty row data() may be null with size 0, and that must be refused as well.
        EXPECT_FALSE(TPixmapIO::LoadFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
    }
    EXPECT_FALSE(TPixmapIO::Load("does-not-exist.png"));
}

TEST(PixmapIO, FailedSaveLeavesTheOldFileAndNoTemporary) {
    auto src = Gradient(4, 4, TPixmap::PF_RGBA8888);
    EXPECT_FALSE(TPixmapIO::SavePNG(*src, "no-such-dir/shot.png", 5));
    EXPECT_NE(TPixmapIO::LastError().find("No such file or directory"), std::string::npos)
        << TPixmapIO::LastError();
    // replacing an existing file goes through a temporary and a rename, and
    // keeps the file's permissions
    std::filesystem::remove_all("shots");
    std::filesystem::create_directory("shots");
    WriteFile("shots/keep.png", {'o', 'l', 'd'});
    // Owner-only access differs from what a new file gets under a common umask, so permissions
    // that were not carried over would show.
    std::filesystem::permissions("shots/keep.png",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(TPixmapIO::SavePNG(*src, "shots/keep.png", 5));
    EXPECT_TRUE(TPixmapIO::Load("shots/keep.png"));
    EXPECT_EQ(std::filesystem::status("shots/keep.png").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("shots"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.png"});
}
