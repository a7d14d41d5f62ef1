#include "platform/audio/TAudioDriver.h"

#include "platform/audio/TAlsaMessages.h"
#include "platform/audio/TAudioDevice.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggStream.h"
#include "platform/audio/TSilentClock.h"
#include "platform/audio/TSound.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// One background reopening attempt, shared by the main thread and the worker,
// which may outlive the driver's interest in it.
struct Reconnect {
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<TAudioDevice> device;
    std::string error;
    long long micros = 0;
};

// Kept for the whole run and never destroyed: channels held by other
// process-wide objects may be released after static destruction began.
struct DriverState {
    TMixer mixer;
    std::unique_ptr<TAudioDevice> device;
    std::string engine = "NONE";
    bool warnings = true;
    // Drives the mixer while a lost device is away.
    TSilentClock clock;
    bool lost = false;
    std::string lostEngine;
    std::shared_ptr<Reconnect> reconnect;
    long long lastReconnectMicros = 0;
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

void CloseDevice(DriverState& s) {
    // A device whose loss is raised but not yet taken has nothing to drain into.
    if (s.device)
        s.device->Close(s.device->IsPlaying());
    s.device.reset();
    s.clock.Stop();
    // A worker still running keeps its own share and closes what it opened.
    s.reconnect.reset();
    s.lost = false;
    s.lostEngine.clear();
    TAudioDevice::ClearLoss();
    s.engine = "NONE";
    s.mixer.SetOffline(true);
}

// Nobody else may be mixing when an opened device starts.
bool StartDevice(DriverState& s, std::unique_ptr<TAudioDevice> device) {
    std::string error;
    if (!device->Start(&error)) {
        TAudioDriver::SetLastError(error);
        return false;
    }
    s.engine = device->GetEngine();
    s.device = std::move(device);
    return true;
}

} // namespace

void TAudioDriver::ShowWarnings(bool on) {
    DriverState& s = State();
    s.warnings = on;
    if (s.device)
        s.device->ShowWarnings(on);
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
    if (!TAudioDevice::IsKnownEngine(engineName)) {
        SetLastError("unknown audio engine \"" + engineName + "\"");
        return false;
    }
    // The mixer must be live before the first callback can use it; an offline
    // mixer's Mix() would be harmless too, so the order is safe either way.
    s.mixer.SetOffline(false);
    std::string error;
    auto device = TAudioDevice::Open(engineName, s.warnings, &s.mixer, &error);
    if (!device)
        SetLastError(error);
    else if (StartDevice(s, std::move(device)))
        return true;
    s.mixer.SetOffline(true);
    return false;
}

bool TAudioDriver::IsRunning() {
    return State().device != nullptr;
}

std::string TAudioDriver::GetEngineName() {
    return State().engine;
}

void TAudioDriver::Shutdown() {
    DriverState& s = State();
    CloseDevice(s);
    s.mixer.GetDecoder().Shutdown();
}

bool TAudioDriver::TakeDeviceLoss() {
    DriverState& s = State();
    if (!s.device || s.device->IsPlaying())
        return false;
    // Closing joins the device's thread: after it nobody mixes, and the reason is complete.
    s.device->Close(false);
    s.device.reset();
    std::string reason = TAudioDevice::LossReason();
    while (!reason.empty() &&
           (reason.back() == '.' || std::isspace(static_cast<unsigned char>(reason.back()))))
        reason.pop_back();
    if (reason.empty())
        reason = "its stream stopped";
    TAudioDevice::ClearLoss();
    s.lostEngine = s.engine;
    s.lost = true;
    s.engine = "NONE";
    s.clock.Start(&s.mixer);
    SetLastError("audio engine \"" + s.lostEngine + "\" lost: " + reason);
    return true;
}

bool TAudioDriver::IsDeviceLost() {
    return State().lost;
}

std::string TAudioDriver::GetLostEngineName() {
    return State().lostEngine;
}

bool TAudioDriver::BeginReconnect(const std::vector<std::string>& engines) {
    DriverState& s = State();
    if (!s.lost || s.reconnect)
        return false;
    auto attempt = std::make_shared<Reconnect>();
    s.reconnect = attempt;
    bool warnings = s.warnings;
    TMixer* mixer = &s.mixer;
    // Detached: an attempt stuck on a server that never answers must hold up
    // neither the game nor its exit; its result is then never collected.
    std::thread([attempt, engines, warnings, mixer] {
        auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<TAudioDevice> device;
        std::string error = "no audio engine to try";
        for (const std::string& name : engines) {
            // An attempt is expected to fail while the server is away; that is
            // no news for standard error every few seconds.
            device = TAudioDevice::Open(name, false, mixer, &error);
            if (device) {
                device->ShowWarnings(warnings);
                break;
            }
        }
        auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                .count();
        std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->device = std::move(device);
        attempt->error = std::move(error);
        attempt->micros = micros;
        attempt->done = true;
    }).detach();
    return true;
}

bool TAudioDriver::IsReconnecting() {
    return State().reconnect != nullptr;
}

bool TAudioDriver::FinishReconnect() {
    DriverState& s = State();
    if (!s.reconnect)
        return false;
    std::unique_ptr<TAudioDevice> device;
    {
        std::lock_guard<std::mutex> lock(s.reconnect->mutex);
        if (!s.reconnect->done)
            return false;
        device = std::move(s.reconnect->device);
        s.lastReconnectMicros = s.reconnect->micros;
        if (!device)
            SetLastError(s.reconnect->error);
    }
    s.reconnect.reset();
    if (!device)
        return false;
    // Hand the mixer over: the clock's last block is done before the device's first.
    s.clock.Stop();
    if (!StartDevice(s, std::move(device))) {
        s.clock.Start(&s.mixer);
        return false;
    }
    s.lost = false;
    s.lostEngine.clear();
    return true;
}

long long TAudioDriver::GetLastReconnectMicros() {
    return State().lastReconnectMicros;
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

std::vector<std::string> TAudioDriver::TakeLibraryMessages(int* dropped) {
    return TAlsaMessages::Take(dropped);
}

namespace {
// Sounds may be decoded on other threads than the one that plays them; each
// keeps the reason of its own last failure.
thread_local std::string lastError;
} // namespace

const std::string& TAudioDriver::GetLastError() {
    return lastError;
}

void TAudioDriver::SetLastError(const std::string& text) {
    lastError = text;
}
