// Sound files come from the game's folder, which anyone can change: whatever
// the bytes, opening and decoding ends with frames or a reason, never a crash
// or an endless loop.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInputFile.h"
#include "platform/audio/TOggReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path: hand it the bytes through an in-memory file.
    static FuzzInputFile input("fuzz_ogg_input");
    const std::string& path = input.Hold(data, size);
    if (path.empty())
        return 0;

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
