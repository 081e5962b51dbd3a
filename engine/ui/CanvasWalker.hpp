#pragma once
// Walks the visible canvases in draw order and lists what they draw, with screen rects.
// Inactive objects, disabled nested canvases and disabled graphics are left out with their subtrees
// (a disabled graphic leaves only itself out).
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    UiRect rect;         // screen pixels, top-left
    float alpha = 1.0f;  // product of the canvases' opacity above it
    Canvas* root = nullptr;
    bool blocksRaycasts = true;
    bool clipped = false;  // under a RectMask
    UiRect clip;           // screen pixels, when clipped
};

class CanvasWalker {
public:
    static std::vector<UiDrawItem> Collect();
    // The same into `out`, with `roots` as scratch (both cleared first): buffers kept between frames.
    static void Collect(std::vector<UiDrawItem>& out, std::vector<Canvas*>& roots);
    // Only the subtree of one root canvas.
    static void CollectCanvas(Canvas& root, std::vector<UiDrawItem>& out);
    // The front-most graphic that takes a hit at `topLeftPx` (screen pixels): a raycast target
    // under canvases that block raycasts, inside every mask above it, whose HitTest says yes;
    // only under `only` when it is set. The one a back-to-front search of Collect's list finds,
    // without building the list: children are searched before their parent, last first.
    // `roots` is scratch.
    static Graphic* HitTest(Vec2 topLeftPx, const Canvas* only, std::vector<Canvas*>& roots);
};

}  // namespace engine
