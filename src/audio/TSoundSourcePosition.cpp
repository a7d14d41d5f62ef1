#include "audio/TSoundSourcePosition.h"

#include "audio/TSfxSettings.h"


int TSoundSourcePosition::_lastID = 0;

TSoundSourcePosition::TSoundSourcePosition() : ID(++_lastID) {}

std::string TSoundSourcePosition::GetGUID() { return GetClassIdentifier() + "-" + std::to_string(ID); }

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
