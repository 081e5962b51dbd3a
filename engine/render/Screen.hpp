#pragma once
// The screen that the camera, input and UI all read: its size in drawable pixels, drawable pixels
// per window coordinate, and the one flip between top-left pixels (windows, UI pointers) and
// bottom-left ones (input, the camera). The size is the renderer's drawable when there is a
// renderer, else one set by a test or tool, else the reference 1080x1920.
#include "engine/core/Math.hpp"

namespace engine {

class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    static Vec2 Size();
    static int Width();
    static int Height();
    // 2 on a high-DPI display; 1 without a window.
    static Vec2 PixelRatio();
    // Top-left to bottom-left pixels and back (the same flip).
    static Vec2 FlipY(Vec2 px) { return {px.x, static_cast<float>(Height()) - px.y}; }

    // The size without a renderer (tests, tools); 0x0 goes back to the reference size.
    static void SetSize(int width, int height);
};

}  // namespace engine
