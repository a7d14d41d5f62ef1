#pragma once
// Anything with a place in the world that sounds can come from or be heard at.

#include "base/TVec3D.h"

#include <string>

class TSoundSourcePosition {
public:
    TSoundSourcePosition();
    virtual ~TSoundSourcePosition() = default;

    virtual TVec3D GetCenter() = 0;
    virtual int IsMovable() = 0;
    virtual std::string GetClassIdentifier() = 0;
    virtual std::string GetGUID();

    int ID = 0;

private:
    static int _lastID;
};
