#pragma once
// What a drawer remembers of the shape it drew in its last two frames, to tell the renderer how it
// is used (ShapeUse): a size that changed in both is an animation, a colour that changed in both
// (the size holding) a fade. A single change (the ball grown at a catch, a block's new colour) is
// a new steady shape, baked at once rather than a frame later.
#include "engine/core/Math.hpp"
#include "engine/render/ShapeUse.hpp"

namespace engine {

class ShapeChange {
public:
    // The shape drawn now: up to three sizes in pixels and its colour.
    ShapeUse Seen(float a, float b, float c, Color color) {
        const bool sized = drawn_ && (a != a_ || b != b_ || c != c_);
        const bool tinted = drawn_ && !(color == color_);
        const ShapeUse use = sized && sizedBefore_                                 ? ShapeUse::kChanging
                             : !sized && tinted && (tintedBefore_ || sizedBefore_) ? ShapeUse::kFading
                                                                                   : ShapeUse::kSteady;
        drawn_ = true;
        sizedBefore_ = sized;
        tintedBefore_ = tinted;
        a_ = a;
        b_ = b;
        c_ = c;
        color_ = color;
        return use;
    }

private:
    bool drawn_ = false;
    bool sizedBefore_ = false, tintedBefore_ = false;
    float a_ = 0, b_ = 0, c_ = 0;
    Color color_;
};

}  // namespace engine
