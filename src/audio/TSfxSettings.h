#pragma once
// How loud, and where, a sound effect plays: fixed values for plain play and the
// distance rules of positional play.

#include <memory>

class TSoundSourcePosition;

class TSfxSettings {
public:
    static std::shared_ptr<TSfxSettings> Create() { return std::make_shared<TSfxSettings>(); }
    virtual ~TSfxSettings() = default;

    virtual float GetVolume() const { return defaultVolume; }
    // Volume factor for the distance between the two centres (z included).
    virtual float GetVolumeByDistance(TSoundSourcePosition* source, TSoundSourcePosition* receiver) const;

    float forceVolume = 0;
    float forcePan = 0;
    float forceDepth = 0;
    float defaultVolume = 1.0f;
    float defaultPan = 0;
    float defaultDepth = 0;
    int nearbyDistanceRange = -1;
    int maxDistanceRange = 1000;
    float nearbyRangeVolume = 1.0f;
    float midRangeVolume = 0.8f;
    float minVolume = 0;
};
