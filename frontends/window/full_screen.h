// Alt+Enter's full screen and back. A window manager makes a window full screen
// when asked. A bare X server has none: SDL's request leaves the window at its
// size while SDL draws for the screen's, so the picture comes out cropped and
// stays so on the way back. There the window itself is moved and sized to cover
// the screen, and put back where it was.
#pragma once
#include <SDL.h>

namespace frontend {

class FullScreen {
public:
    void Attach(SDL_Window* window);  // finds out whether a window manager is there
    void Toggle();
    bool On() const;

private:
    SDL_Window* window_ = nullptr;
    bool managed_ = true;   // a window manager (or not X at all) does full screen
    bool covering_ = false;  // unmanaged: the window covers the screen
    SDL_Rect windowed_ = {};  // unmanaged: where it was before
};

}  // namespace frontend
