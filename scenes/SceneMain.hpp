#pragma once
// Controller of the main-menu scene; the menu itself is its panel's work.
#include "scenes/SceneBase.hpp"

namespace Tarvel {

class SceneMain : public SceneBase {
public:
    void Start() override { SceneBase::Start(); }
};

}  // namespace Tarvel
