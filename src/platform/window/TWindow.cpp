/*
 * Opens, closes and presents one OpenGL window on X11 through GLX. Open connects to the display
 * and makes the context when first needed, then drops the old window and creates another; Close
 * removes just the window, so the connection, the context and its GL objects last from one window
 * to the next. A nonzero window id in impl marks the window as open. X reports errors late,
 * through a handler that fills gXError, so Open clears that text, sends its request and syncs
 * before reading it. SwapBuffers shows frames, paced by the driver or a timer.
 */
#include "platform/window/TWindow.h"

#include "platform/window/TInput.h"
#include "platform/window/TWindowImpl.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/xf86vmode.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/window/TWindowLoss.h"

namespace {
std::string gXError;

// Replaces Xlib's default handler, which prints the error and exits. Only the latest text is kept.
int OnXError(Display* d, XErrorEvent* e) {
    char text[256] = {};
    XGetErrorText(d, e->error_code, text, sizeof text);
    gXError = text;
    return 0; // a failed request must not end the game
}

// Matches whole names in the space-separated list: a search for "GLX_EXT_swap_control" must not be
// satisfied by "GLX_EXT_swap_control_tear", so the characters on both sides of each hit are
// checked.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// The steady clock keeps frame pacing unharmed when the system time is set.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TWindow& TWindow::GetInstance() {
    static TWindow instance;
    return instance;
}

TWindow::TWindow() : impl(std::make_unique<Impl>()) {}

// The instance lives until the process ends; the X server cleans up after
// a vanished client, and tearing GL down during static destruction would race
// textures still owned by other static objects.
TWindow::~TWindow() = default;

// The text is kept while no window is open, and Open calls this again to apply it. An open window
// gets it twice: as the classic name and as the UTF-8 property that newer window managers prefer.
void TWindow::SetAppTitle(const std::string& t) {
    title = t;
    if (IsOpen()) {
        XStoreName(impl->display, impl->window, title.c_str());
        XChangeProperty(impl->display, impl->window, impl->netWmName, impl->utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XFlush(impl->display);
    }
}

bool TWindow::Connect() {
    if (impl->display)
        return true;
    impl->display = XOpenDisplay(nullptr);
    if (!impl->display) {
        Fail("cannot connect to the X display", FAILURE_NO_DISPLAY);
        return false;
    }
    XSetErrorHandler(OnXError);
    InstallConnectionLossHooks(impl->display, this);
    Display* d = impl->display;
    impl->screen = DefaultScreen(d);
    // False asks the server to create an atom it does not know yet, so a missing window manager
    // does not leave these empty.
    impl->wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    impl->wmProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
    impl->netWmState = XInternAtom(d, "_NET_WM_STATE", False);
    impl->netWmStateFullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    impl->netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    impl->utf8String = XInternAtom(d, "UTF8_STRING", False);
    impl->netWmIcon = XInternAtom(d, "_NET_WM_ICON", False);
    impl->netSupportingWmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    int evBase = 0, errBase = 0;
    impl->hasVidMode = XF86VidModeQueryExtension(d, &evBase, &errBase);
    // a held key then reports one press and one release, not a stream of both
    Bool supported = False;
    XkbSetDetectableAutoRepeat(d, True, &supported);
    ReadDesktopMode();
    return true;
}

// Runs its course once and needs the display from Connect. The configuration, visual and colormap
// chosen here serve every later window, since a context can only draw to a window of a compatible
// configuration.
bool TWindow::CreateContext() {
    if (impl->context)
        return true;
    Display* d = impl->display;
    int major = 0, minor = 0;
    // Framebuffer configurations and glXCreateNewContext, used below, came with GLX 1.3.
    if (!glXQueryVersion(d, &major, &minor) || (major == 1 && minor < 3)) {
        Fail("the display offers no GLX 1.3", FAILURE_NO_OPENGL);
        return false;
    }
    // A copying swap keeps the frame in the back buffer after it is shown,
    // so a screenshot taken after the flip reads what the player sees.
    const char* ext = glXQueryExtensionsString(d, impl->screen);
    bool canCopy = HasExtension(ext, "GLX_OML_swap_method");
    // The wishes are dropped step by step: attempt 0 asks for copy and alpha, 1 for copy alone, 2
    // for alpha alone, 3 for neither. Without the swap-method extension the first two are skipped.
    for (int attempt = 0; attempt < 4 && !impl->fbConfig; ++attempt) {
        bool copy = attempt < 2, alpha = attempt % 2 == 0;
        if (copy && !canCopy)
            continue;
        std::vector<int> attribs = {GLX_X_RENDERABLE,  True,
                                    GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                                    GLX_RENDER_TYPE,   GLX_RGBA_BIT,
                                    GLX_DOUBLEBUFFER,  True,
                                    GLX_RED_SIZE,      8,
                                    GLX_GREEN_SIZE,    8,
                                    GLX_BLUE_SIZE,     8};
        if (alpha)
            attribs.insert(attribs.end(), {GLX_ALPHA_SIZE, 8});
        if (copy)
            attribs.insert(attribs.end(), {GLX_SWAP_METHOD_OML, GLX_SWAP_COPY_OML});
        attribs.push_back(None);
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(d, impl->screen, attribs.data(), &count);
        if (configs && count > 0)
            impl->fbConfig = configs[0];
        // This frees the array alone; the configuration handle taken from it stays valid.
        if (configs)
            XFree(configs);
    }
    if (!impl->fbConfig) {
        Fail("no double-buffered RGB visual with 8 bits a channel", FAILURE_NO_OPENGL);
        return false;
    }
    impl->visual = glXGetVisualFromFBConfig(d, impl->fbConfig);
    if (!impl->visual) {
        Fail("no X visual for the GL configuration");
        return false;
    }
    impl->context = glXCreateNewContext(d, impl->fbConfig, GLX_RGBA_TYPE, nullptr, True);
    if (!impl->context) {
        Fail("cannot create an OpenGL context", FAILURE_NO_OPENGL);
        return false;
    }
    impl->colormap = XCreateColormap(d, RootWindow(d, impl->screen), impl->visual->visual, AllocNone);
    auto proc = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    // The extension list is asked first because glXGetProcAddressARB may return a pointer for a
    // function the display does not support.
    if (HasExtension(ext, "GLX_EXT_swap_control"))
        impl->swapIntervalEXT =
            reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(proc("glXSwapIntervalEXT"));
    if (HasExtension(ext, "GLX_MESA_swap_control"))
        impl->swapIntervalMESA = reinterpret_cast<int (*)(unsigned)>(proc("glXSwapIntervalMESA"));
    if (HasExtension(ext, "GLX_SGI_swap_control"))
        impl->swapIntervalSGI = reinterpret_cast<int (*)(int)>(proc("glXSwapIntervalSGI"));
    return true;
}

// A depth of 0 means a window, any other value fullscreen. The checks and the set-up of connection
// and context come before Close, so a failure in them leaves a window that is already open
// untouched; a failure after that leaves none.
bool TWindow::Open(int w, int h, int depth, int hz, int /*flags*/) {
    if (w <= 0 || h <= 0) {
        Fail("window size must be positive");
        return false;
    }
    if (connectionLost) {
        Fail("the connection to the X display was lost", FAILURE_NO_DISPLAY);
        return false;
    }
    if (!Connect() || !CreateContext())
        return false;
    Close();
    Display* d = impl->display;
    Window root = RootWindow(d, impl->screen);
    XSetWindowAttributes attrs{};
    attrs.colormap = impl->colormap;
    attrs.background_pixel = BlackPixel(d, impl->screen);
    // A window whose depth differs from its parent's must name its own border pixel and colormap,
    // or the server refuses it with BadMatch.
    attrs.border_pixel = 0;
    attrs.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | FocusChangeMask | StructureNotifyMask | ExposureMask |
                       EnterWindowMask | PropertyChangeMask;
    bool full = depth != 0;
    // Centres the window: 800 wide on a 1920 desktop starts at 560. A window wider than the
    // desktop gives a negative start, which is raised to 0 below.
    int x = full ? 0 : (DesktopWidth() - w) / 2;
    int y = full ? 0 : (DesktopHeight() - h) / 2;
    // An older error must not be taken for a failure of this window.
    gXError.clear();
    impl->window =
        XCreateWindow(d, root, x < 0 ? 0 : x, y < 0 ? 0 : y, static_cast<unsigned>(w),
                      static_cast<unsigned>(h), 0, impl->visual->depth, InputOutput, impl->visual->visual,
                      CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attrs);
    // XCreateWindow hands out an id before the server has seen the request, so a refusal shows up
    // only after this round trip.
    XSync(d, False);
    if (!impl->window || !gXError.empty()) {
        Fail("cannot create the window: " + gXError);
        impl->window = 0;
        return false;
    }
    DescribeWindow(x < 0 ? 0 : x, y < 0 ? 0 : y, w, h);
    // With this protocol the close button sends a message; without it the window manager may cut
    // the connection instead.
    XSetWMProtocols(d, impl->window, &impl->wmDelete, 1);
    width = w;
    height = h;
    hertz = hz;
    fullscreen = full;
    emulatedFullscreen = false;
    restoreX = x < 0 ? 0 : x;
    restoreY = y < 0 ? 0 : y;
    restoreW = w;
    restoreH = h;
    SetAppTitle(title);
    if (full) {
        // The state is written before the window is mapped, when the window manager reads it; on a
        // mapped window the change would have to be requested by a message to the root window.
        XChangeProperty(d, impl->window, impl->netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&impl->netWmStateFullscreen), 1);
        SwitchVideoMode(w, h, hz);
    }
    XMapRaised(d, impl->window);
    // wait (bounded) until the window is on screen, so the first frame shows
    for (int i = 0; i < 200; ++i) {
        XEvent ev;
        if (XCheckTypedWindowEvent(d, impl->window, MapNotify, &ev))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!glXMakeCurrent(d, impl->window, impl->context)) {
        Fail("cannot make the OpenGL context current");
        XDestroyWindow(d, impl->window);
        impl->window = 0;
        return false;
    }
    TakeFocus();
    XSync(d, False);
    // SwapBuffers asks for intervals 0 or 1, so -1 matches neither and the first flip hands its
    // setting to the new window.
    swapInterval = -1;
    nextFlipNs = 0;
    hidden = false;
    suspended = false;
    terminateRequested = false;
    windowLost = false;
    if (!connectionLost)
        lossReason.clear();
    failureKind = FAILURE_NONE;
    resizeCount = 0;
    // The cursor belongs to the window, so the wish to hide it has to be applied again to each new
    // one.
    if (pointerHidden)
        HidePointer();
    ++openCount;
    return true;
}

// The context is released before its window is destroyed, and the input state is cleared because
// the releases of held keys will not arrive any more. Does nothing when no window is open.
void TWindow::Close() {
    if (!IsOpen())
        return;
    Display* d = impl->display;
    glXMakeCurrent(d, None, nullptr);
    RestoreVideoMode();
    XDestroyWindow(d, impl->window);
    XSync(d, False);
    impl->window = 0;
    width = height = 0;
    fullscreen = false;
    emulatedFullscreen = false;
    TInput::GetInstance().ReleaseAll();
}

bool TWindow::IsOpen() const {
    return impl->window != 0;
}

// GLX keeps a current context per thread, so this is false on a thread that has not bound it.
bool TWindow::ContextCurrent() const {
    return IsOpen() && impl->context && glXGetCurrentContext() == impl->context;
}

bool TWindow::HasSwapControl() const {
    return impl->swapIntervalEXT || impl->swapIntervalMESA || impl->swapIntervalSGI;
}

// Passes a change on to the first control found, in the order EXT, MESA, SGI; an unchanged
// interval costs no call.
void TWindow::SetSwapInterval(int interval) {
    if (interval == swapInterval)
        return;
    swapInterval = interval;
    if (impl->swapIntervalEXT)
        impl->swapIntervalEXT(impl->display, impl->window, interval);
    else if (impl->swapIntervalMESA)
        impl->swapIntervalMESA(static_cast<unsigned>(interval));
    else if (impl->swapIntervalSGI && interval > 0)
        impl->swapIntervalSGI(interval); // SGI cannot switch the wait off
}

// A positive sync waits for the display through the driver, or by timer at the desktop's rate when
// there is no swap control. Zero does not wait, and a negative one uses the timer at the rate
// given to Open, if that is positive.
void TWindow::SwapBuffers(int sync) {
    if (connectionLost)
        ForgetLostWindow(false);
    if (!IsOpen())
        return;
    bool paced = sync < 0 || (sync > 0 && !HasSwapControl());
    SetSwapInterval(sync > 0 ? 1 : 0);
    if (paced) {
        int rate = (sync < 0 && hertz > 0) ? hertz : DesktopHertz();
        if (rate <= 0)
            rate = 60;
        // At 60 Hz this is 16,666,666 ns.
        int64_t period = 1000000000LL / rate;
        int64_t now = NowNs();
        // At 60 Hz, a frame 5 ms late is shown at once and the next target stays on the old grid,
        // so the average rate holds. One 20 ms late is beyond a period and starts a new grid from
        // now. An early frame sleeps until its target.
        if (nextFlipNs == 0 || now - nextFlipNs > period)
            nextFlipNs = now; // fell behind: do not race to catch up
        else if (nextFlipNs > now)
            std::this_thread::sleep_for(std::chrono::nanoseconds(nextFlipNs - now));
        nextFlipNs += period;
    }
    glXSwapBuffers(impl->display, impl->window);
}

// The wish is remembered even without a window, for Open to apply.
void TWindow::HidePointer() {
    pointerHidden = true;
    if (!IsOpen())
        return;
    Display* d = impl->display;
    if (!impl->blankCursor) {
        static const char empty[8] = {};
        Pixmap bits = XCreateBitmapFromData(d, impl->window, empty, 8, 8);
        XColor black{};
        // The same all-zero bitmap serves as shape and mask, and a zero mask bit leaves the pixel
        // undrawn, so nothing is visible. The cursor is made once and kept for later windows; the
        // bitmap can go as soon as it exists.
        impl->blankCursor = XCreatePixmapCursor(d, bits, bits, &black, &black, 0, 0);
        XFreePixmap(d, bits);
    }
    XDefineCursor(d, impl->window, impl->blankCursor);
    XFlush(d);
}

void TWindow::ShowPointer() {
    pointerHidden = false;
    if (IsOpen()) {
        XUndefineCursor(impl->display, impl->window);
        XFlush(impl->display);
    }
}

// Translates the window's own corner (0, 0) into root coordinates, which also holds when a window
// manager has put the window inside a frame. x and y stay untouched when no window is open.
bool TWindow::GetScreenPosition(int& x, int& y) const {
    if (!IsOpen())
        return false;
    Window child = 0;
    return XTranslateCoordinates(impl->display, impl->window, RootWindow(impl->display, impl->screen), 0, 0,
                                 &x, &y, &child);
}

// Null before the first connection; Close leaves it in place.
void* TWindow::NativeDisplay() const {
    return impl->display;
}

// 0 while no window is open, and a different window after each Open.
unsigned long TWindow::NativeWindow() const {
    return impl->window;
}
