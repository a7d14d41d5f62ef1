#include "platform/audio/TAudioDriver.h"

#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <RtAudio.h>

#include <cstdlib>
#include <mutex>

namespace {

struct EngineName {
    const char* name;
    RtAudio::Api api;
};

const EngineName ENGINES[] = {
    {"AUTOMATIC", RtAudio::UNSPECIFIED},   {"LINUX_ALSA", RtAudio::LINUX_ALSA},
    {"LINUX_PULSE", RtAudio::LINUX_PULSE}, {"LINUX_OSS", RtAudio::LINUX_OSS},
    {"UNIX_JACK", RtAudio::UNIX_JACK},
};

// Kept for the whole run and never destroyed: channels held by other
// process-wide objects may be released after static destruction began.
struct DriverState {
    TMixer mixer;
    std::unique_ptr<RtAudio> rt;
    std::string engine = "NONE";
    bool running = false;
    bool warnings = true;
    std::string lastError;
};

DriverState& State() {
    static DriverState* state = [] {
        auto* s = new DriverState();
        s->mixer.SetOffline(true);
        std::atexit([] { TAudioDriver::Shutdown(); });
        return s;
    }();
    return *state;
}

int Callback(void* output, void* /*input*/, unsigned int frames, double /*time*/,
             RtAudioStreamStatus /*status*/, void* user) {
    static_cast<TMixer*>(user)->Mix(static_cast<float*>(output), frames);
    return 0;
}

// RtAudio reports stream errors from its own threads too; they must not end the program.
void ErrorCallback(RtAudioError::Type /*type*/, const std::string& /*text*/) {}

// The default output device, or the first that has outputs when the default has
// none (RtAudio may name a capture-only device, such as a monitor, as default).
unsigned int PickOutputDevice(RtAudio& rt) {
    unsigned int def = rt.getDefaultOutputDevice();
    unsigned int count = rt.getDeviceCount();
    if (def < count && rt.getDeviceInfo(def).outputChannels >= 1)
        return def;
    for (unsigned int i = 0; i < count; ++i)
        if (rt.getDeviceInfo(i).outputChannels >= 1)
            return i;
    return def;
}

void CloseDevice(DriverState& s) {
    if (s.rt) {
        try {
            if (s.rt->isStreamRunning())
                s.rt->stopStream();
            if (s.rt->isStreamOpen())
                s.rt->closeStream();
        } catch (const std::exception&) {
            // A device that fails to close leaves nothing for us to do.
        }
        s.rt.reset();
    }
    s.running = false;
    s.engine = "NONE";
    s.mixer.SetOffline(true);
}

} // namespace

void TAudioDriver::ShowWarnings(bool on) {
    DriverState& s = State();
    s.warnings = on;
    if (s.rt)
        s.rt->showWarnings(on);
}

const std::vector<std::string>& TAudioDriver::GetEngineNames() {
    static const std::vector<std::string> names = {"AUTOMATIC", "LINUX_ALSA", "LINUX_PULSE",
                                                   "LINUX_OSS", "UNIX_JACK",  "NONE"};
    return names;
}

bool TAudioDriver::Init(const std::string& engineName) {
    DriverState& s = State();
    CloseDevice(s);
    if (engineName == "NONE")
        return true;
    const EngineName* wanted = nullptr;
    for (const auto& e : ENGINES)
        if (engineName == e.name)
            wanted = &e;
    if (!wanted) {
        SetLastError("unknown audio engine \"" + engineName + "\"");
        return false;
    }
    try {
        auto rt = std::make_unique<RtAudio>(wanted->api);
        rt->showWarnings(s.warnings);
        if (wanted->api != RtAudio::UNSPECIFIED && rt->getCurrentApi() != wanted->api) {
            SetLastError("audio engine \"" + engineName + "\" is not available (got \"" +
                         RtAudio::getApiName(rt->getCurrentApi()) + "\")");
            return false;
        }
        if (rt->getDeviceCount() == 0) {
            SetLastError("audio engine \"" + engineName + "\" has no output device");
            return false;
        }
        RtAudio::StreamParameters params;
        params.deviceId = PickOutputDevice(*rt);
        params.nChannels = 2;
        params.firstChannel = 0;
        RtAudio::StreamOptions options;
        options.streamName = "Brimkettle";
        options.numberOfBuffers = 4;
        unsigned int bufferFrames = 512;
        // The stream must be running before the mixer goes live, and the mixer must
        // be live before the first callback can use it; both hold for offline mode
        // too, because an offline mixer's Mix() is harmless.
        s.mixer.SetOffline(false);
        rt->openStream(&params, nullptr, RTAUDIO_FLOAT32, TMixer::SAMPLE_RATE, &bufferFrames, &Callback,
                       &s.mixer, &options, &ErrorCallback);
        rt->startStream();
        s.rt = std::move(rt);
        s.running = true;
        s.engine = engineName;
        return true;
    } catch (const RtAudioError& e) {
        SetLastError("audio engine \"" + engineName + "\" failed: " + e.getMessage());
    } catch (const std::exception& e) {
        SetLastError("audio engine \"" + engineName + "\" failed: " + e.what());
    }
    s.mixer.SetOffline(true);
    return false;
}

bool TAudioDriver::IsRunning() {
    return State().running;
}

std::string TAudioDriver::GetEngineName() {
    return State().engine;
}

void TAudioDriver::Shutdown() {
    DriverState& s = State();
    CloseDevice(s);
    s.mixer.GetDecoder().Shutdown();
}

TMixer& TAudioDriver::GetMixer() {
    return State().mixer;
}

std::shared_ptr<TChannel> TAudioDriver::AllocChannel() {
    auto channel = std::make_shared<TChannel>(&State().mixer);
    if (!channel->HasVoice())
        SetLastError("all " + std::to_string(TMixer::VOICES) + " channels are in use; this one stays silent");
    return channel;
}

std::shared_ptr<TSound> TAudioDriver::LoadSound(const std::string& url, int flags) {
    return TSound::Load(url, flags);
}

std::shared_ptr<TChannel> TAudioDriver::CueMusic(const std::string& url, bool loop) {
    std::string error;
    auto stream = TOggStream::Open(url, loop, &error);
    if (!stream) {
        SetLastError(error);
        return nullptr;
    }
    auto channel = AllocChannel();
    channel->PlayStream(std::move(stream), true);
    return channel;
}

const std::string& TAudioDriver::GetLastError() {
    return State().lastError;
}

void TAudioDriver::SetLastError(const std::string& text) {
    State().lastError = text;
}
