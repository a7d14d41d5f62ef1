/*
 * Holds the one current input source and falls back to a silent TNoInput, so Get does not return
 * null.
 */
#include "base/TInputSource.h"

namespace {
class TNoInput : public TInputSource {
public:
    int MouseDown(int) override { return 0; }
    int MouseHit(int) override { return 0; }
    float MouseX() override { return 0; }
    float MouseY() override { return 0; }
    int MouseZ() override { return 0; }
    int KeyDown(int) override { return 0; }
    int AppSuspended() override { return 0; }
    void FlushKeys() override {}
    void FlushMouse() override {}
};

std::shared_ptr<TInputSource>& Current() {
    static std::shared_ptr<TInputSource> current = std::make_shared<TNoInput>();
    return current;
}
} // namespace

TInputSource* TInputSource::Get() {
    // The pointer does not own the source: once Set replaces it, it stays valid only if something
    // else holds that source.
    return Current().get();
}

void TInputSource::Set(std::shared_ptr<TInputSource> source) {
    Current() = source ? std::move(source) : std::make_shared<TNoInput>();
}
