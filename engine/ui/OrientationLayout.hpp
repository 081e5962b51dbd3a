#pragma once
// Places UI objects one way while the canvas is upright and another while it lies on its side
// (wider than high): a panel whose column of parts cannot fit a landscape screen's height gives
// them a second arrangement. Each entry moves one RectTransform's anchored position, scales its
// object (and subtree) about its pivot, and may give it another size; its anchors stay as built.
// Labels draw their type at the canvas's scale alone, so scale only what holds no text.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class RectTransform;

class OrientationLayout : public Component {
public:
    struct Placement {
        Vec2 position{0, 0};  // anchored position, reference units
        float scale = 1.0f;
        Vec2 size{0, 0};  // reference units; 0 by 0 keeps the size it was built with
    };

    // Adds an entry and places it for the current orientation at once (before any frame).
    void Add(RectTransform& rect, Placement portrait, Placement landscape);
    // True while the canvas area is wider than it is high.
    static bool Landscape();

    void Update() override;

private:
    struct Entry {
        Ref<RectTransform> rect;
        Placement portrait, landscape;
        Vec2 builtSize;
    };
    void Apply(const Entry& e, bool landscape) const;

    std::vector<Entry> entries_;
    int applied_ = -1;  // the orientation last applied: 0 upright, 1 on its side
};

}  // namespace engine
