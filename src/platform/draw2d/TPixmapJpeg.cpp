// JPEG decoding for TPixmapIO, apart from the PNG code because libjpeg
// reports errors by longjmp and wants its own small error manager.
#include "platform/draw2d/TPixmapIO.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace {
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// libjpeg pads a cut-off file with grey and calls it a warning; a picture
// that is partly grey is not the picture, so that counts as a failure. A file
// cut short and closed with an end marker is the same cut: the marker comes
// where scan data should be ("premature end of data segment").
void OnJpegMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// Decodes into rows that the caller owns; nothing with a destructor lives here.
bool Decode(jpeg_decompress_struct& cinfo, JpegError& err, const unsigned char* data, size_t size,
            TPixmap* (*make)(int, int, void*), void* ctx) {
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > static_cast<unsigned>(TPixmapIO::MAX_SIDE) ||
        cinfo.image_height > static_cast<unsigned>(TPixmapIO::MAX_SIDE)) {
        std::snprintf(err.message, sizeof err.message, "JPEG size out of range");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    TPixmap* p = make(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), ctx);
    if (!p || cinfo.output_components != 3) {
        std::snprintf(err.message, sizeof err.message, "unsupported JPEG");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = p->PixelPtr(0, static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (err.truncated) {
        std::snprintf(err.message, sizeof err.message, "truncated JPEG");
        return false;
    }
    return true;
}

TPixmap* MakePixmap(int w, int h, void* ctx) {
    auto* out = static_cast<std::shared_ptr<TPixmap>*>(ctx);
    *out = TPixmap::Create(w, h, TPixmap::PF_RGB888, 4);
    return out->get();
}
} // namespace

std::shared_ptr<TPixmap> TPixmapIO::LoadJPEG(const unsigned char* data, size_t size) {
    std::shared_ptr<TPixmap> out;
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    if (!Decode(cinfo, err, data, size, MakePixmap, &out)) {
        // route the message through the shared error text
        SetError(std::string("bad JPEG: ") + err.message);
        return nullptr;
    }
    return out;
}
