#pragma once
// What libasound would print on standard error ("ALSA lib pcm.c:...: Unknown
// PCM ..."), kept for the main thread instead. RtAudio reaches libasound while
// it probes engines and opens streams, on whichever thread does that: the main
// thread, the background reconnect attempt or the audio thread itself. To a
// player who started the game from a terminal the lines look like a crash,
// and every reconnect attempt while the sound server is away prints them anew.
//
// The handler formats each line into a fixed slot of a process-wide store
// without locking or allocating, so it is safe on the audio thread; a line that
// finds every slot taken is counted and dropped. The main thread takes the
// lines (Take) and decides what to log.

#include <string>
#include <vector>

class TAlsaMessages {
public:
    static constexpr int SLOTS = 64;
    static constexpr int LINE_BYTES = 256;

    // Sends libasound's messages to the store from now on. Once per process is
    // enough; later calls do nothing. Any thread.
    static void Install();
    static bool IsInstalled();
    // The lines stored since the last call, oldest first, each as libasound
    // would have printed it (without the line feed). `dropped`, when given,
    // receives how many lines found the store full since the last call.
    // Main thread.
    static std::vector<std::string> Take(int* dropped = nullptr);
};
