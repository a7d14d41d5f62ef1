#include "audio/TSfxSettings.h"

#include "audio/TSoundSourcePosition.h"

float TSfxSettings::GetVolumeByDistance(TSoundSourcePosition* source, TSoundSourcePosition* receiver) const {
    if (!source || !receiver)
        return minVolume;
    TVec3D s = source->GetCenter();
    TVec3D r = receiver->GetCenter();
    int d = static_cast<int>(s.DistanceTo(r, 1));
    // A range of zero or less would divide by zero: everything counts as far away.
    if (d > maxDistanceRange || maxDistanceRange <= 0)
        return minVolume;
    if (d < nearbyDistanceRange)
        return nearbyRangeVolume;
    double f = static_cast<double>(d) / maxDistanceRange;
    return static_cast<float>(midRangeVolume * (1.0 - f * f));
}
