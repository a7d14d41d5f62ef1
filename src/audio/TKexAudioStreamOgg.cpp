/*
 * Makes music titles from files that pass an Ogg Vorbis test, leaving channels and timing to the
 * base class.
 */
#include "audio/TKexAudioStreamOgg.h"

#include "core/TLogger.h"
#include "platform/audio/TOggReader.h"

std::shared_ptr<TKexAudioStreamOgg> TKexAudioStreamOgg::CreateWithFile(const std::string& url, int loop,
                                                                       int) {
    std::string error;
    if (!TOggReader::Test(url, &error)) {
        TLogger::Log("TKexAudioStreamOgg.CreateWithFile()", error, LOG_ERR);
        return nullptr;
    }
    auto s = std::make_shared<TKexAudioStreamOgg>();
    s->loop = loop;
    s->url = url;
    return s;
}

std::shared_ptr<TKexAudioStream> TKexAudioStreamOgg::Clone() const {
    // Builds the Ogg type so that the clone's isValid also tests the file; the file is not tested
    // here.
    auto s = std::make_shared<TKexAudioStreamOgg>();
    s->loop = loop;
    if (!url.empty())
        s->url = url;
    return s;
}

int TKexAudioStreamOgg::isValid() const {
    // The file is tested anew on each call, and an empty url is answered without touching it.
    return !url.empty() && TOggReader::Test(url) ? 1 : 0;
}
