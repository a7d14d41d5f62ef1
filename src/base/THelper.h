#pragma once
// Hit tests on integer rectangles (right and bottom edges excluded).
class TRectangle;

class THelper {
public:
    static int IsIn(int px, int py, int x, int y, int w, int h);
    // The mouse position in designed coordinates, truncated.
    static int MouseIn(int x, int y, int w, int h);
    static int MouseInRect(const TRectangle& rect);
};
