#include "base/THelper.h"

#include "app/TAppServices.h"
#include "base/MathHelper.h"
#include "base/TRectangle.h"

int THelper::IsIn(int px, int py, int x, int y, int w, int h) {
    // 64-bit edges: x + w must not overflow for large values.
    const long long x2 = static_cast<long long>(x) + w, y2 = static_cast<long long>(y) + h;
    return (x <= px && px < x2 && y <= py && py < y2) ? 1 : 0;
}

int THelper::MouseIn(int x, int y, int w, int h) {
    IInputService& input = TAppServices::Input();
    return IsIn(MathHelper::TruncToInt(input.MouseX()), MathHelper::TruncToInt(input.MouseY()), x, y, w, h);
}

int THelper::MouseInRect(const TRectangle& rect) {
    return MouseIn(rect.GetIntX(), rect.GetIntY(), rect.GetIntW(), rect.GetIntH());
}
