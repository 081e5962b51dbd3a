#pragma once
// The size of the screen the UI lays itself out on, in pixels: the renderer's drawable size
// when the UI system has one, else a size set by tests, else the reference 1080x1920.
#include <functional>

#include "engine/core/Math.hpp"

namespace engine {

class UiScreen {
public:
    static Vec2 Size();
    // Fixes the size (tests, tools); a size of 0x0 clears it.
    static void SetSize(int width, int height);
    // Where the size comes from when none is fixed (the UI system installs the renderer's).
    static void SetProvider(std::function<Vec2()> provider);
};

}  // namespace engine
