/*
 * Keeps one process-wide slot per service, created on first use, and answers each request with the
 * registered implementation or else the built-in default. Callers therefore get a usable reference
 * at any time, even before start-up has registered anything.
 */
#include "app/TAppServices.h"

namespace {

template <class T> struct TSlot {
    std::shared_ptr<T> registered;
    T fallback;
    T& Get() { return registered ? *registered : fallback; }
};

TSlot<IGraphicsService>& GraphicsSlot() {
    static TSlot<IGraphicsService> slot;
    return slot;
}
TSlot<IInputService>& InputSlot() {
    static TSlot<IInputService> slot;
    return slot;
}
TSlot<IScreenService>& ScreenSlot() {
    static TSlot<IScreenService> slot;
    return slot;
}

} // namespace

IGraphicsService& TAppServices::Graphics() {
    return GraphicsSlot().Get();
}
IInputService& TAppServices::Input() {
    return InputSlot().Get();
}
IScreenService& TAppServices::Screens() {
    return ScreenSlot().Get();
}

// Lets go of the previous service, so a reference obtained from Graphics() earlier must not be
// kept across this call.
void TAppServices::SetGraphics(std::shared_ptr<IGraphicsService> service) {
    GraphicsSlot().registered = std::move(service);
}
void TAppServices::SetInput(std::shared_ptr<IInputService> service) {
    InputSlot().registered = std::move(service);
}
void TAppServices::SetScreens(std::shared_ptr<IScreenService> service) {
    ScreenSlot().registered = std::move(service);
}
