#include "audio/TSoundSourcePosition.h"

#include "audio/TSfxSettings.h"

#include <cmath>

int TSoundSourcePosition::_lastID = 0;

TSoundSourcePosition::TSoundSourcePosition() : ID(++_lastID) {}

std::string TSoundSourcePosition::GetGUID() { return GetClassIdentifier() + "-" + std::to_string(ID); }

float TSfxSettings::GetVolumeByDistance(TSoundSourcePosition* source, TSoundSourcePosition* receiver) const {
    if (!source || !receiver)
        return minVolume;
    TVec3D s = source->GetCenter();
    TVec3D r = receiver->GetCenter();
    double dx = s.x - r.x, dy = s.y - r.y, dz = s.z - r.z;
    int d = static_cast<int>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // A range of zero or less would divide by zero: everything counts as far away.
    if (d > maxDistanceRange || maxDistanceRange <= 0)
        return minVolume;
    if (d < nearbyDistanceRange)
        return nearbyRangeVolume;
    double f = static_cast<double>(d) / maxDistanceRange;
    return static_cast<float>(midRangeVolume * (1.0 - f * f));
}
