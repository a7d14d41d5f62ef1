/*
 * Forwards colour, alpha and clear-colour calls made through TColor's draw-state interface to
 * max2d, keeping no copy of the values, and registers one static instance with TColor that lives
 * until the program ends.
 */
#include "app/TMax2DColorState.h"

#include "platform/draw2d/Max2D.h"

void TMax2DColorState::SetColor(int r, int g, int b) {
    max2d::SetColor(r, g, b);
}
void TMax2DColorState::SetAlpha(float a) {
    max2d::SetAlpha(a);
}
void TMax2DColorState::SetClsColor(int r, int g, int b) {
    max2d::SetClsColor(r, g, b);
}
void TMax2DColorState::GetColor(int& r, int& g, int& b) {
    max2d::GetColor(r, g, b);
}
float TMax2DColorState::GetAlpha() {
    return max2d::GetAlpha();
}
void TMax2DColorState::GetClsColor(int& r, int& g, int& b) {
    max2d::GetClsColor(r, g, b);
}

void TMax2DColorState::Install() {
    static TMax2DColorState state;
    TColor::SetDrawState(&state);
}
