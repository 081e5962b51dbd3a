#pragma once

namespace engine {

// How a shape's drawer has seen it change since its last frame, which decides what the renderer
// bakes for it (ShapeAtlas). Nothing seen only once is baked, so steady play uploads no pixels.
enum class ShapeUse {
    kSteady,    // the same size and colour as before (or drawn for the first time): baked in its colour
    kFading,    // the same size in another colour: baked white once, tinted at each copy
    kChanging,  // another size every frame (an animation): a sprite baked already, else triangles
};

}  // namespace engine
