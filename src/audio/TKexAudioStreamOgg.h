#pragma once
// The music title type the game makes for Ogg Vorbis files.

#include "audio/TKexAudioStream.h"

class TKexAudioStreamOgg : public TKexAudioStream {
public:
    // The third argument is accepted and ignored. Returns null, with the reason
    // logged, when the file does not open as Ogg Vorbis, so a missing or broken
    // title is noticed at load time and not in the middle of play.
    static std::shared_ptr<TKexAudioStreamOgg> CreateWithFile(const std::string& url, int loop,
                                                              int ignored = 0);
    std::shared_ptr<TKexAudioStream> Clone() const override;
    // The url names a file that opens as Ogg Vorbis.
    int isValid() const override;
};
