#pragma once
// Tests of files we may not read run as root here, whom file modes do not
// stop. While one of these lives, the process is without the capabilities
// that override modes, so mode 000 means what it means for a player.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace storagetest {

class WithoutModeOverride {
public:
    WithoutModeOverride() {
        if (::geteuid() != 0) {
            ok = true;
            return;
        }
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            lowered[i] = saved[i];
        // Only the effective set: the permitted set lets the destructor
        // raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok = ::syscall(SYS_capset, &header, lowered) == 0;
        lowered_ = ok;
    }
    ~WithoutModeOverride() {
        if (lowered_)
            ::syscall(SYS_capset, &header, saved);
    }
    WithoutModeOverride(const WithoutModeOverride&) = delete;
    WithoutModeOverride& operator=(const WithoutModeOverride&) = delete;

    // False when the capabilities could not be lowered: the case cannot run.
    bool ok = false;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool lowered_ = false;
};

} // namespace storagetest
