// Loading and making images and pixmaps.
#include "platform/draw2d/Max2D.h"

#include "platform/draw2d/TDrawContext.h"
#include "platform/draw2d/TFreeTypeImageFont.h"
#include "platform/draw2d/TPixmapIO.h"

namespace max2d {
namespace {
// Any negative value stands for the default flags, looked up on each call, so a change of default
// applies from the next image on.
int Flags(int flags) {
    return flags < 0 ? GetDefaultImageFlags() : flags;
}

// On failure the reason is copied to the shared lastError. Success does not clear it, so an old
// message can remain and lastError says something only after a null result.
std::shared_ptr<TPixmap> Load(const std::string& path) {
    auto p = TPixmapIO::Load(path);
    if (!p)
        TDrawContext::Get().lastError = TPixmapIO::LastError();
    return p;
}
} // namespace

std::shared_ptr<TImage> LoadImage(const std::string& path, int flags) {
    auto p = Load(path);
    // the pixels just loaded are nobody else's: no copy
    return p ? TImage::FromOwnPixmap(p, Flags(flags)) : nullptr;
}

std::shared_ptr<TImage> LoadImage(const std::shared_ptr<TPixmap>& pixmap, int flags) {
    // the image keeps its own pixels, so the caller may go on changing theirs
    return pixmap ? TImage::FromOwnPixmap(pixmap->Copy(), Flags(flags)) : nullptr;
}

std::shared_ptr<TImage> LoadAnimImage(const std::string& path, int cw, int ch, int first, int count,
                                      int flags) {
    // The flags are resolved and the cells cut only once the file has loaded; otherwise null is
    // returned with the reason in lastError.
    auto p = Load(path);
    return p ? TImage::FromPixmapCells(p, cw, ch, first, count, Flags(flags)) : nullptr;
}

std::shared_ptr<TImage> LoadAnimImage(const std::shared_ptr<TPixmap>& pixmap, int cw, int ch, int first,
                                      int count, int flags) {
    return TImage::FromPixmapCells(pixmap, cw, ch, first, count, Flags(flags));
}

std::shared_ptr<TImage> CreateImage(int width, int height, int frames, int flags) {
    return TImage::Create(width, height, frames, Flags(flags));
}

// A null image gives null. The same frame number must be given to UnlockImage afterwards, as the
// two calls work on one frame.
std::shared_ptr<TPixmap> LockImage(TImage* image, int frame, bool read, bool write) {
    return image ? image->Lock(frame, read, write) : nullptr;
}

void UnlockImage(TImage* image, int frame) {
    if (image)
        image->Unlock(frame);
}

void SetImageHandle(TImage* image, float x, float y) {
    if (image)
        image->SetHandle(x, y);
}

void MidHandleImage(TImage* image) {
    if (image)
        image->MidHandle();
}

std::shared_ptr<TPixmap> LoadPixmap(const std::string& path) {
    return Load(path);
}

std::shared_ptr<TPixmap> CreatePixmap(int width, int height, int format, int align) {
    return TPixmap::Create(width, height, format, align);
}

bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int level) {
    if (TPixmapIO::SavePNG(pixmap, path, level))
        return true;
    TDrawContext::Get().lastError = TPixmapIO::LastError();
    return false;
}

// Loading does not make the font current; that takes a call to SetImageFont.
std::shared_ptr<TImageFont> LoadImageFont(const std::string& path, int size, int style) {
    auto f = TFreeTypeImageFont::Load(path, size, style);
    if (!f)
        TDrawContext::Get().lastError = TFreeTypeImageFont::LastError();
    return f;
}

// The same load as LoadImageFont, but the reason goes to the caller's string and the shared
// lastError stays untouched. `reason` may be null, and it is not written on success.
std::shared_ptr<TImageFont> OpenImageFont(const std::string& path, int size, int style, std::string* reason) {
    auto f = TFreeTypeImageFont::Load(path, size, style);
    if (!f && reason)
        *reason = TFreeTypeImageFont::LastError();
    return f;
}

} // namespace max2d
