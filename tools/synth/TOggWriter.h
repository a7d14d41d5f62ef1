#pragma once
// Encodes a stereo buffer as Ogg Vorbis. The file is written under a temporary
// name and renamed into place, so a failed run never leaves half a file.
#include <string>

class TStereoBuffer;

class TOggWriter {
public:
    static bool Write(const std::string& path, const TStereoBuffer& buffer, int sampleRate, float quality,
                      const std::string& title);
};
