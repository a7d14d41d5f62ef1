#pragma once

#include "base/TColor.h"

// Lets TColor's setRGB/setCls/get family read and write the drawing layer's
// real colour state instead of the in-memory stand-in.
class TMax2DColorState : public IColorDrawState {
public:
    void SetColor(int r, int g, int b) override;
    void SetAlpha(float a) override;
    void SetClsColor(int r, int g, int b) override;
    void GetColor(int& r, int& g, int& b) override;
    float GetAlpha() override;
    void GetClsColor(int& r, int& g, int& b) override;

    // Installs the one instance; idempotent.
    static void Install();
};
