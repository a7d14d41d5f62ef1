// Sound files come from the game's folder, which anyone can change: whatever
// the bytes, opening and decoding ends with frames or a reason, never a crash
// or an endless loop.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/TOggReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path: hand it the bytes through a file of this process.
    static const std::string path = "fuzz_ogg_input_" + std::to_string(getpid()) + ".ogg";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    TOggReader reader;
    if (reader.Open(path)) {
        std::vector<float> frames(2 * 1024);
        // A bounded number of reads: a file that never ends must still let go.
        for (int i = 0; i < 4096; ++i) {
            const long n = reader.ReadFrames(frames.data(), 1024);
            if (n <= 0)
                break;
        }
        reader.Rewind();
        reader.ReadFrames(frames.data(), 1024);
    }
    return 0;
}
