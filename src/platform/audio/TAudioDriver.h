#pragma once
// The audio output: one process-wide mixer, played through RtAudio on the engine
// chosen by name, or on a null engine that keeps every call working in silence.
//
// Supported engine names: "AUTOMATIC" (whatever RtAudio finds first),
// "LINUX_PULSE", "LINUX_ALSA", "LINUX_OSS", "UNIX_JACK", and "NONE" (the null
// engine). Others are refused. An engine counts as started only when RtAudio
// really opened that engine (it quietly falls back to another otherwise), found
// an output device, and a 44.1 kHz stereo float stream is running on it.
// RtAudio reports failures by throwing; every throw stops here and becomes a
// false return with the reason in GetLastError().
//
// Output only, always 44.1 kHz stereo float on the default output device (or
// the first device with outputs when the default has none). No capture, no
// surround, no device selection by name, and none of the non-Linux engines.
//
// A device can go away while it plays (the sound server is killed or restarts).
// The audio thread only raises a flag and parks its stream; the main thread
// takes the loss (TakeDeviceLoss), which closes the stream and lets a silent
// clock drive the mixer at the device's pace, so voices keep their place and
// time. Reopening runs on a thread of its own (BeginReconnect), since opening a
// stream can block while a server is half there; FinishReconnect hands the
// mixer over to the new device once one is open.

#include <memory>
#include <string>
#include <vector>

class TChannel;
class TMixer;
class TSound;

class TAudioDriver {
public:
    // Lets RtAudio print its own warnings on standard error.
    static void ShowWarnings(bool on);
    // Closes the running engine, if any, and starts the named one. On failure the
    // null engine takes over and false is returned.
    static bool Init(const std::string& engineName);
    // True while a device stream runs (false on the null engine).
    static bool IsRunning();
    // Name of the engine in use: the one asked for, "NONE" on the null engine.
    static std::string GetEngineName();
    // Names Init accepts.
    static const std::vector<std::string>& GetEngineNames();
    // Stops the device; the null engine takes over.
    static void Shutdown();

    // ---- losing and regaining the device (main thread) ----
    // True once for each loss of the running device's stream: the stream is
    // closed, the reason is in GetLastError(), and the silent clock takes over.
    static bool TakeDeviceLoss();
    // True from a taken loss until a device is back or Init is called.
    static bool IsDeviceLost();
    // The engine that was lost ("" when none is).
    static std::string GetLostEngineName();
    // Starts one attempt, in the background, to open the first of `engines` that
    // works. False when no device is lost or an attempt is still running.
    static bool BeginReconnect(const std::vector<std::string>& engines);
    static bool IsReconnecting();
    // When the background attempt has opened a device: the mixer moves from the
    // silent clock to it and true is returned. False while the attempt runs or
    // when it failed (the reason is then in GetLastError()).
    static bool FinishReconnect();
    // Microseconds the last finished attempt took, all engines tried included.
    static long long GetLastReconnectMicros();

    static TMixer& GetMixer();
    // A fresh channel on the process mixer (never null).
    static std::shared_ptr<TChannel> AllocChannel();
    // Decodes a sound effect; null on failure (see GetLastError()).
    static std::shared_ptr<TSound> LoadSound(const std::string& url, int flags);
    // Opens a music file as a stream on a new, paused channel; null when the file
    // cannot be opened as Ogg Vorbis.
    static std::shared_ptr<TChannel> CueMusic(const std::string& url, bool loop);

    // libasound's own error lines since the last call, oldest first (see
    // TAlsaMessages: they no longer reach standard error); `dropped` receives
    // how many were lost to a full store.
    static std::vector<std::string> TakeLibraryMessages(int* dropped = nullptr);

    static const std::string& GetLastError();
    static void SetLastError(const std::string& text);
};
