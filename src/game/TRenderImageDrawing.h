#pragma once
// Drawing into a render image from inside a frame: the drawing state is global,
// so the caller's viewport, origin, virtual resolution, colour, alpha and
// rotation are kept while the picture is drawn and given back afterwards.
class TRenderImage;

class TRenderImageDrawing {
public:
    // Draws go to `image` from here on, in its own pixel space.
    explicit TRenderImageDrawing(TRenderImage* image);
    // Draws go to the frame again, with the caller's state.
    ~TRenderImageDrawing();
    TRenderImageDrawing(const TRenderImageDrawing&) = delete;
    TRenderImageDrawing& operator=(const TRenderImageDrawing&) = delete;

private:
    float vx = 0, vy = 0, vw = 0, vh = 0;
    float ox = 0, oy = 0;
    float virtW = 0, virtH = 0;
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    float rotation = 0.0f;
};
