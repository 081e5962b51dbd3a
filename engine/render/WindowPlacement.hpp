#pragma once
// Where the first window opens: the asked size, shrunk (keeping its aspect) to fit the display's
// usable area (without panels and docks) less the window manager's frame, and centred in it.
// SDL's own centring uses the whole display, so a 960-pixel-tall window on a 768-pixel screen
// would open with its top (and title bar) above the screen.

namespace engine {

struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The frame the window manager draws around the client area, in pixels.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The client area's rectangle for a window asked at `width`x`height` on `usable`. A window that
// fits keeps its size; one that does not is scaled down whole, never below 1 pixel a side.
WindowRect PlaceWindow(int width, int height, const WindowRect& usable, const WindowFrame& frame = {});

}  // namespace engine
