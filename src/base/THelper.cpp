/*
 * Tests whether a point, given directly or taken from the mouse, lies inside a rectangle; the
 * mouse variants end in IsIn.
 */
#include "base/THelper.h"

#include "base/MathHelper.h"
#include "base/TMouseManager.h"
#include "base/TRectangle.h"

int THelper::IsIn(int px, int py, int x, int y, int w, int h) {
    // 64-bit edges: x + w must not overflow for large values.
    const long long x2 = static_cast<long long>(x) + w, y2 = static_cast<long long>(y) + h;
    // With x 10 and w 5 the columns 10 to 14 count as inside; a zero or negative size contains
    // nothing.
    return (x <= px && px < x2 && y <= py && py < y2) ? 1 : 0;
}

int THelper::MouseIn(int x, int y, int w, int h) {
    const TMouseManager* mouse = TMouseManager::GetInstance();
    return IsIn(MathHelper::TruncToInt(mouse->GetX()), MathHelper::TruncToInt(mouse->GetY()), x, y, w, h);
}

int THelper::MouseInRect(const TRectangle& rect) {
    return MouseIn(rect.GetIntX(), rect.GetIntY(), rect.GetIntW(), rect.GetIntH());
}
