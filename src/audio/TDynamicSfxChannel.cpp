/*
 * Places a sound around a listener by setting volume, pan and depth on its platform channel.
 * AdjustSettings works them out from the centres of source and receiver at the time of the call,
 * with the force flags in the settings choosing fixed values instead. The receiver has to be set
 * before playing for the placement to take effect.
 */
#include "audio/TDynamicSfxChannel.h"

#include "audio/TSfxSettings.h"
#include "audio/TSoundManager.h"
#include "audio/TSoundSourceElement.h"

#include "platform/audio/TChannel.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TDynamicSfxChannel> TDynamicSfxChannel::CreateDynamicSfxChannel(TSoundSourceElement* source) {
    auto c = std::make_shared<TDynamicSfxChannel>();
    c->Source = source;
    return c;
}

void TDynamicSfxChannel::AdjustSettings(int) {
    GetChannel();
    // Without a source, a listener or settings there is nothing to place the sound by.
    if (!Source || !Receiver || !CurrentSettings)
        return;
    const TSfxSettings& s = *CurrentSettings;
    TSoundManager* sm = TSoundManager::GetInstance();
    TVec3D S = Source->GetCenter();
    TVec3D R = Receiver->GetCenter();

    float volume =
        s.forceVolume != 0 ? s.defaultVolume : sm->sfxVolume * s.GetVolumeByDistance(Source, Receiver.get());
    _Channel->SetVolume(volume);

    constexpr double DEG = 180.0 / M_PI;
    // At z 0 pan simply follows the horizontal distance: 85 units to the right of the listener
    // gives 0.5.
    if (S.z == 0) {
        _Channel->SetPan(s.forcePan != 0 ? s.defaultPan : static_cast<float>((S.x - R.x) / 170.0));
        _Channel->SetDepth(0);
        return;
    }
    double dz = std::fabs(S.z - R.z);
    double dx = std::fabs(S.x - R.x);
    if (s.forcePan != 0) {
        _Channel->SetPan(s.defaultPan);
    } else {
        // atan2 keeps a source straight above the listener (dx = dz = 0) defined.
        double a = std::atan2(dz, dx) * DEG;
        // Pan grows with sideways distance, full at 170 units, and shrinks as the source moves
        // away in z. With dx and dz both 85 the angle is 45 degrees, so p is 0.5 * 45 / 90 = 0.25.
        double p = std::clamp(dx / 170.0, 0.0, 1.0) * (90.0 - a) / 90.0;
        _Channel->SetPan(static_cast<float>(S.x < R.x ? -p : (S.x > R.x ? p : 0.0)));
    }
    if (s.forceDepth != 0) {
        _Channel->SetDepth(s.defaultDepth);
    } else {
        double planar = S.DistanceTo(R, 0);
        double b = std::atan2(planar, dz) * DEG;
        // Depth is 1 when the source differs from the listener in z alone, 0.5 when the planar
        // distance equals dz, and nears 0 as the planar distance grows.
        double depth = (90.0 - b) / 90.0;
        _Channel->SetDepth(static_cast<float>(S.z < 0 ? -depth : depth));
    }
}
