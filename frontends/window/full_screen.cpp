#include "frontends/window/full_screen.h"
#include <SDL_syswm.h>

namespace frontend {

namespace {
// A window manager that follows the desktop's rules (EWMH) names its own window
// in this property of the root window.
bool WindowManagerThere(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                 &items, &after, &data);
    bool there = got == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return there;
#else
    (void)window;
    return true;
#endif
}
}  // namespace

void FullScreen::Attach(SDL_Window* window) {
    window_ = window;
    managed_ = WindowManagerThere(window);
    covering_ = false;
}

bool FullScreen::On() const {
    return managed_ ? (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP
                    : covering_;
}

void FullScreen::Toggle() {
    if (managed_) {
        SDL_SetWindowFullscreen(window_, On() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (covering_) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covering_ = false;
        return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_RaiseWindow(window_);
    covering_ = true;
}

}  // namespace frontend
