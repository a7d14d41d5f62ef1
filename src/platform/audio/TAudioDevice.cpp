#include "platform/audio/TAudioDevice.h"

#include "platform/audio/TAlsaMessages.h"
#include "platform/audio/TMixer.h"

#include <RtAudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct EngineName {
    const char* name;
    RtAudio::Api api;
};

const EngineName ENGINES[] = {
    {"AUTOMATIC", RtAudio::UNSPECIFIED},   {"LINUX_ALSA", RtAudio::LINUX_ALSA},
    {"LINUX_PULSE", RtAudio::LINUX_PULSE}, {"LINUX_OSS", RtAudio::LINUX_OSS},
    {"UNIX_JACK", RtAudio::UNIX_JACK},
};

const EngineName* FindEngine(const std::string& name) {
    for (const auto& e : ENGINES)
        if (name == e.name)
            return &e;
    return nullptr;
}

// The first reason is copied into a fixed buffer: the audio thread must not
// allocate or lock.
struct LossSignal {
    std::atomic<int> state{0}; // 0 clear, 1 reason being written, 2 reason ready
    char reason[256] = {};
};
LossSignal lossSignal;

void RaiseLoss(const char* text, size_t length) {
    int expected = 0;
    if (!lossSignal.state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
        return;
    size_t n = std::min(length, sizeof lossSignal.reason - 1);
    std::memcpy(lossSignal.reason, text, n);
    lossSignal.reason[n] = '\0';
    lossSignal.state.store(2, std::memory_order_release);
}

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

} // namespace

struct TAudioDevice::Link {
    TMixer* mixer = nullptr;
    Clock::time_point windowStart{};
    uint64_t windowFrames = 0;

    // A device that takes blocks far faster than it can play them is broken even
    // if it reports no error: mixing at that pace would burn a core and run every
    // sound to its end at once.
    bool Runaway(unsigned frames) {
        auto now = Clock::now();
        if (windowFrames == 0)
            windowStart = now;
        windowFrames += frames;
        auto elapsed = now - windowStart;
        if (elapsed < std::chrono::milliseconds(500))
            return false;
        double playable = std::chrono::duration<double>(elapsed).count() * TMixer::SAMPLE_RATE;
        bool runaway = static_cast<double>(windowFrames) > 4.0 * playable + 16384.0;
        windowFrames = 0;
        return runaway;
    }

    static int Callback(void* output, void* /*input*/, unsigned int frames, double /*time*/,
                        RtAudioStreamStatus /*status*/, void* user) {
        // An underflow flagged in the status is a late block, not a lost device.
        auto* link = static_cast<Link*>(user);
        if (lossSignal.state.load(std::memory_order_acquire) != 0)
            return 2; // park the stream; the main thread closes it
        if (link->Runaway(frames)) {
            static const char text[] = "the device takes sound faster than it can play it";
            RaiseLoss(text, sizeof text - 1);
            return 2;
        }
        link->mixer->Mix(static_cast<float*>(output), frames);
        return 0;
    }

    // RtAudio reports stream errors from its own threads; they must not end the
    // program, and after one the stream no longer plays.
    static void ErrorCallback(RtAudioError::Type /*type*/, const std::string& text) {
        RaiseLoss(text.data(), text.size());
    }
};

TAudioDevice::~TAudioDevice() {
    Close(false);
}

bool TAudioDevice::IsKnownEngine(const std::string& engine) {
    return FindEngine(engine) != nullptr;
}

namespace {

// RtAudio's own automatic choice counts each engine's devices inside its
// constructor, before a caller can turn its warnings off, so a sound server
// that is not running is reported on standard error at every start and every
// reconnect attempt. The same choice made here (the compiled engines in
// RtAudio's order, the first with a device) stays quiet.
std::unique_ptr<RtAudio> CreateEngine(RtAudio::Api api, bool warnings) {
    if (api != RtAudio::UNSPECIFIED) {
        auto rt = std::make_unique<RtAudio>(api);
        rt->showWarnings(warnings);
        return rt;
    }
    std::vector<RtAudio::Api> compiled;
    RtAudio::getCompiledApi(compiled);
    std::unique_ptr<RtAudio> last;
    for (RtAudio::Api each : compiled) {
        if (each == RtAudio::RTAUDIO_DUMMY)
            continue;
        auto rt = std::make_unique<RtAudio>(each);
        rt->showWarnings(warnings);
        if (rt->getDeviceCount() > 0)
            return rt;
        last = std::move(rt);
    }
    return last;
}

} // namespace

std::unique_ptr<TAudioDevice> TAudioDevice::Open(const std::string& engine, bool warnings, TMixer* mixer,
                                                 std::string* error) {
    // Before RtAudio first reaches libasound, on whichever thread that is.
    TAlsaMessages::Install();
    const EngineName* wanted = FindEngine(engine);
    if (!wanted) {
        *error = "unknown audio engine \"" + engine + "\"";
        return nullptr;
    }
    if (wanted->api != RtAudio::UNSPECIFIED) {
        // RtAudio falls back to another engine for one it was built without, and
        // says so on standard error; asking first keeps retries quiet.
        std::vector<RtAudio::Api> compiled;
        RtAudio::getCompiledApi(compiled);
        if (std::find(compiled.begin(), compiled.end(), wanted->api) == compiled.end()) {
            *error = "audio engine \"" + engine + "\" is not available (not built into RtAudio)";
            return nullptr;
        }
    }
    try {
        auto rt = CreateEngine(wanted->api, warnings);
        if (!rt) {
            *error = "audio engine \"" + engine + "\" is not available (RtAudio was built without any)";
            return nullptr;
        }
        if (wanted->api != RtAudio::UNSPECIFIED && rt->getCurrentApi() != wanted->api) {
            *error = "audio engine \"" + engine + "\" is not available (got \"" +
                     RtAudio::getApiName(rt->getCurrentApi()) + "\")";
            return nullptr;
        }
        if (rt->getDeviceCount() == 0) {
            *error = "audio engine \"" + engine + "\" has no output device";
            return nullptr;
        }
        RtAudio::StreamParameters params;
        params.deviceId = PickOutputDevice(*rt);
        params.nChannels = 2;
        params.firstChannel = 0;
        RtAudio::StreamOptions options;
        options.streamName = "Brimkettle";
        options.numberOfBuffers = 4;
        unsigned int bufferFrames = 512;
        std::unique_ptr<TAudioDevice> device(new TAudioDevice());
        device->link_ = std::make_unique<Link>();
        device->link_->mixer = mixer;
        device->engine_ = engine;
        rt->openStream(&params, nullptr, RTAUDIO_FLOAT32, TMixer::SAMPLE_RATE, &bufferFrames, &Link::Callback,
                       device->link_.get(), &options, &Link::ErrorCallback);
        device->rt_ = std::move(rt);
        return device;
    } catch (const RtAudioError& e) {
        *error = "audio engine \"" + engine + "\" failed: " + e.getMessage();
    } catch (const std::exception& e) {
        *error = "audio engine \"" + engine + "\" failed: " + e.what();
    }
    return nullptr;
}

bool TAudioDevice::Start(std::string* error) {
    ClearLoss();
    try {
        rt_->startStream();
        return true;
    } catch (const RtAudioError& e) {
        *error = "audio engine \"" + engine_ + "\" failed: " + e.getMessage();
    } catch (const std::exception& e) {
        *error = "audio engine \"" + engine_ + "\" failed: " + e.what();
    }
    Close(false);
    return false;
}

void TAudioDevice::Close(bool drain) {
    if (!rt_)
        return;
    try {
        if (rt_->isStreamRunning()) {
            if (drain)
                rt_->stopStream();
            else
                rt_->abortStream();
        }
        // Joins the stream's thread: after this nobody mixes through it.
        if (rt_->isStreamOpen())
            rt_->closeStream();
    } catch (const std::exception&) {
        // A device that fails to close leaves nothing for us to do.
    }
    rt_.reset();
}

bool TAudioDevice::IsPlaying() const {
    return rt_ && rt_->isStreamRunning() && !LossRaised();
}

void TAudioDevice::ShowWarnings(bool on) {
    if (rt_)
        rt_->showWarnings(on);
}

bool TAudioDevice::LossRaised() {
    return lossSignal.state.load(std::memory_order_acquire) != 0;
}

std::string TAudioDevice::LossReason() {
    if (lossSignal.state.load(std::memory_order_acquire) != 2)
        return "";
    return lossSignal.reason;
}

void TAudioDevice::ClearLoss() {
    lossSignal.state.store(0, std::memory_order_release);
}
