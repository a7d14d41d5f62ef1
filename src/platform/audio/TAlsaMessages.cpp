/*
 * Passes text lines from whichever thread libasound reports on to the thread that collects them,
 * through slots claimed and released by atomic state changes. Install registers Handler, which
 * builds a line on its own stack and gives it to Put; Put copies it into a free slot under a
 * sequence number. Take empties the ready slots and sorts by that number, because slot order is
 * not arrival order.
 */
#include "platform/audio/TAlsaMessages.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// 0 free, 1 being written, 2 ready for the main thread, 3 being read.
struct Slot {
    std::atomic<int> state{0};
    unsigned long long sequence = 0;
    char text[TAlsaMessages::LINE_BYTES] = {};
};

struct Store {
    Slot slots[TAlsaMessages::SLOTS];
    std::atomic<unsigned long long> next{0};
    std::atomic<int> dropped{0};
    std::atomic<bool> installed{false};
};

// Never destroyed: a library thread may still report while the process ends.
Store& TheStore() {
    static Store* store = new Store();
    return *store;
}

void Put(const char* text) {
    Store& s = TheStore();
    // The number gives both the line's age and the slot where the search begins, so writers
    // running together start at different slots. With 64 slots, number 70 starts at slot 6 and the
    // search wraps from 63 to 0.
    const unsigned long long sequence = s.next.fetch_add(1, std::memory_order_relaxed);
    for (int i = 0; i < TAlsaMessages::SLOTS; ++i) {
        Slot& slot = s.slots[(sequence + static_cast<unsigned long long>(i)) % TAlsaMessages::SLOTS];
        int expected = 0;
        // Acquire pairs with the release in Take that frees the slot, so the old text has been
        // copied out before it is overwritten.
        if (!slot.state.compare_exchange_strong(expected, 1, std::memory_order_acquire))
            continue;
        slot.sequence = sequence;
        const size_t n = strnlen(text, sizeof slot.text - 1);
        std::memcpy(slot.text, text, n);
        slot.text[n] = '\0';
        slot.state.store(2, std::memory_order_release);
        return;
    }
    s.dropped.fetch_add(1, std::memory_order_relaxed);
}

// libasound's own format: "ALSA lib file:line:(function) message[: error]".
// Formatting into a buffer on the stack: no allocation, no lock, any thread.
void Handler(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[TAlsaMessages::LINE_BYTES];
    int n = std::snprintf(text, sizeof text, "ALSA lib %s:%i:(%s) ", file ? file : "?", line,
                          function ? function : "?");
    if (n < 0)
        return;
    // snprintf returns the length the whole text would have had. A 300-character prefix gives 300,
    // cut here to 255, the terminator's index; without that, text + used would point past the
    // buffer.
    size_t used = std::min(static_cast<size_t>(n), sizeof text - 1);
    if (fmt && used < sizeof text - 1) {
        va_list args;
        va_start(args, fmt);
        const int m = std::vsnprintf(text + used, sizeof text - used, fmt, args);
        va_end(args);
        if (m > 0)
            used = std::min(used + static_cast<size_t>(m), sizeof text - 1);
    }
    if (err && used < sizeof text - 1)
        std::snprintf(text + used, sizeof text - used, ": %s", snd_strerror(err));
    // a message that ends in a line feed of its own would give an empty line
    size_t end = std::strlen(text);
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        text[--end] = '\0';
    Put(text);
}

} // namespace

void TAlsaMessages::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&Handler);
        TheStore().installed.store(true, std::memory_order_release);
    });
}

bool TAlsaMessages::IsInstalled() {
    return TheStore().installed.load(std::memory_order_acquire);
}

std::vector<std::string> TAlsaMessages::Take(int* dropped) {
    Store& s = TheStore();
    std::vector<std::pair<unsigned long long, std::string>> found;
    for (Slot& slot : s.slots) {
        int expected = 2;
        if (!slot.state.compare_exchange_strong(expected, 3, std::memory_order_acquire))
            continue;
        // Copied while the state is 3, which Put cannot claim; only the store of 0 below lets a
        // writer in again.
        found.emplace_back(slot.sequence, slot.text);
        slot.state.store(0, std::memory_order_release);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    lines.reserve(found.size());
    for (auto& f : found)
        lines.push_back(std::move(f.second));
    // Reading and zeroing in one step keeps a drop counted meanwhile for the next call. The count
    // is cleared even when the caller passes null.
    const int lost = s.dropped.exchange(0, std::memory_order_relaxed);
    if (dropped)
        *dropped = lost;
    return lines;
}
