#pragma once
// Limits what its subtree shows and hits to this object's rect (scroll views).
#include "engine/core/Component.hpp"
#include "engine/ui/UiKind.hpp"

namespace engine {

class RectMask : public Component {
public:
    RectMask() { AddKindBits(ui_kind::kRectMask); }
};

}  // namespace engine
