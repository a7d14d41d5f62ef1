#pragma once
// The immediate-mode 2D drawing layer. Every call sees the current drawing
// state (colour, alpha, blend, scale, rotation, origin, handle, viewport) at
// the moment it is made; the drawing is queued into one batch and reaches
// OpenGL at the next state change that needs it. Code that makes its own GL
// calls calls Flush() before them and ResetGLState() after them.
//
// Coordinates are virtual units: SetVirtualResolution(w, h) maps (0,0)-(w,h)
// onto the whole window. The default is the window size (plain pixels).
// Failures are told by return values and LastError(); nothing here logs.
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TImageFont.h"
#include "platform/draw2d/TMax2DGraphics.h"
#include "platform/draw2d/TPixmap.h"

#include <memory>
#include <string>

namespace max2d {

constexpr int MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5;

// --- window
// depth 0 windowed, 16/24/32 full screen; null (and LastError()) on failure
std::shared_ptr<TMax2DGraphics> Graphics(int width, int height, int depth = 0, int hertz = 0, int flags = 0);
void CloseGraphics();
std::shared_ptr<TMax2DGraphics> CurrentGraphics();
int GraphicsWidth();
int GraphicsHeight();
// The window changed size since the graphics were opened or last followed it
// (the user, the window manager or full screen resized it): the graphics
// take the new size, keeping their identity, so textures and render images
// stay as they are. The virtual resolution is left to the caller. True when
// the size changed.
bool FollowWindowSize();
const std::string& LastError();

// sync 1 waits for the display, 0 presents at once, -1 paces to the hertz
void Flip(int sync = 1);
// clears the current viewport to the clear colour
void Cls();

// --- drawing state
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();
void SetTransform(float degrees, float sx, float sy);
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
// virtual units, not moved by the origin
void SetViewport(float x, float y, float w, float h);
void GetViewport(float& x, float& y, float& w, float& h);
void SetVirtualResolution(float width, float height);
float VirtualResolutionWidth();
float VirtualResolutionHeight();
float VirtualMouseX();
float VirtualMouseY();
void SetMaskColor(int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);
void SetLineWidth(float width);
float GetLineWidth();
void SetImageFont(const std::shared_ptr<TImageFont>& font); // null = the built-in font
std::shared_ptr<TImageFont> GetImageFont();
// the flags LoadImage uses when given -1 (masked + filtered unless changed)
void SetDefaultImageFlags(int flags);
int GetDefaultImageFlags();

// --- shapes, in the current colour and alpha
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
void Plot(float x, float y);

// --- images
void DrawImage(TImage* image, float x, float y, int frame = 0);
void DrawImageRect(TImage* image, float x, float y, float w, float h, int frame = 0);
// the source rectangle (sx, sy, sw, sh) of a frame into (x, y, w, h); the
// handle (hx, hy) is in source pixels
void DrawSubImageRect(TImage* image, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, float hx = 0, float hy = 0, int frame = 0);
// a convex polygon of a frame: corner i at local position (xy[2i], xy[2i+1])
// from the drawing point (moved by the image handle, scaled and rotated like
// any image), showing source pixel (uv[2i], uv[2i+1]). Used to leave out the
// empty corners of a picture, which costs fill rate but shows nothing.
void DrawImagePolygon(TImage* image, float x, float y, const float* xy, const float* uv, int count,
                      int frame = 0);
// the same with an explicit frame, for frames not owned by an image
void DrawFrame(TImageFrame* frame, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
               float hx, float hy);

std::shared_ptr<TImage> LoadImage(const std::string& path, int flags = -1);
std::shared_ptr<TImage> LoadImage(const std::shared_ptr<TPixmap>& pixmap, int flags = -1);
std::shared_ptr<TImage> LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                      int cellCount, int flags = -1);
std::shared_ptr<TImage> LoadAnimImage(const std::shared_ptr<TPixmap>& pixmap, int cellWidth, int cellHeight,
                                      int firstCell, int cellCount, int flags = -1);
std::shared_ptr<TImage> CreateImage(int width, int height, int frames = 1, int flags = -1);
std::shared_ptr<TPixmap> LockImage(TImage* image, int frame = 0, bool read = true, bool write = true);
void UnlockImage(TImage* image, int frame = 0);
void SetImageHandle(TImage* image, float x, float y);
void MidHandleImage(TImage* image);

// --- pixmaps
std::shared_ptr<TPixmap> LoadPixmap(const std::string& path);
std::shared_ptr<TPixmap> CreatePixmap(int width, int height, int format = TPixmap::PF_RGBA8888,
                                      int align = 4);
bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int level = 5);
// window pixels (top-left origin) of what is drawn so far; RGBA8888
std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int w, int h);

// --- text, in the current image font
void DrawText(const std::string& utf8, float x, float y);
float TextWidth(const std::string& utf8);
float TextHeight(const std::string& utf8);
// style bits: 1 bold, 2 italic, 4 smooth (anti-aliased); null on failure
std::shared_ptr<TImageFont> LoadImageFont(const std::string& path, int size, int style = 4);
// The same on any thread: touches no drawing state, and gives the reason of a
// failure in `reason` instead of LastError().
std::shared_ptr<TImageFont> OpenImageFont(const std::string& path, int size, int style, std::string* reason);

// --- OpenGL
// Whether the window shows the virtual resolution at exactly half size (the
// size at which pictures draw from their half-size copies).
bool DrawsAtHalf();
void Flush();
// re-applies the layer's GL state (projection, viewport, client arrays,
// bindings) after GL calls made by others
void ResetGLState();
int DrawCallsLastFrame();
int DrawCallsThisFrame();
// the side of the largest texture the current context takes, capped at
// 16384; 8192 while no window is open. Asked of OpenGL once.
int MaxTextureSize();

} // namespace max2d
