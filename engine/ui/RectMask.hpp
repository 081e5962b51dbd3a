#pragma once
// Limits what its subtree shows and hits to this object's rect (scroll views).
#include "engine/core/Component.hpp"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
