#pragma once

#include <array>
#include <memory>

#include "resources/TGLRenderImageFrame.h"
#include "resources/TRenderImage.h"

// A render image on an OpenGL framebuffer object.
class TGLRenderImage : public TRenderImage {
public:
    std::array<float, 16> _matrix{};

    TRenderImage& CreateRenderImage(int width, int height) override;
    // 1 when the render target exists.
    int Init();
    // The single frame, whatever the index.
    TImageFrame* Frame(int index) override;
    void SetRenderImage() override;
    void DestroyRenderImage() override;
    std::shared_ptr<TPixmap> ToPixmap();

    TGLRenderImageFrame* RenderFrame() const { return _frame.get(); }

private:
    std::shared_ptr<TGLRenderImageFrame> _frame;
};
