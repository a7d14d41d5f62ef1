#pragma once
// One RtAudio output stream feeding the mixer: 44.1 kHz stereo float on the
// engine's default output device. Open() may block while a sound server is slow
// to answer, so it may run on any thread; the stream plays only from Start().
//
// A stream that fails while it plays (its server went away, its device broke)
// raises the process-wide loss signal from the audio thread, without locking or
// allocating, and parks itself so the mixer is no longer called. Only one device
// plays at a time, which is what lets the signal be process-wide: RtAudio's
// error callback carries no user data.

#include <memory>
#include <string>

class RtAudio;
class TMixer;

class TAudioDevice {
public:
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    // True when RtAudio knows the engine name.
    static bool IsKnownEngine(const std::string& engine);
    // Null with the reason in `error` when the engine is unknown, is not the one
    // RtAudio really opened, has no output device or refuses the stream.
    static std::unique_ptr<TAudioDevice> Open(const std::string& engine, bool warnings, TMixer* mixer,
                                              std::string* error);

    bool Start(std::string* error);
    // Stops and closes the stream; a lost device is not drained (that could block).
    void Close(bool drain);
    // True while the stream plays and no loss was raised.
    bool IsPlaying() const;
    void ShowWarnings(bool on);
    const std::string& GetEngine() const { return engine_; }

    // Whether a playing stream raised the loss signal, and the first reason given.
    static bool LossRaised();
    static std::string LossReason();
    static void ClearLoss();

    struct Link; // what the audio thread works with

private:
    TAudioDevice() = default;
    std::unique_ptr<Link> link_; // outlives rt_: the stream's callback reads it
    std::unique_ptr<RtAudio> rt_;
    std::string engine_;
};
