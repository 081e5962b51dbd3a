#pragma once
// Empties a ring along the revive countdown: the fill follows the number on the countdown label
// and glides down over each second while the panel's countdown task runs, and stands still otherwise.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tarvel {

class ReviveCircleUI;

class CountdownRing : public engine::Component {
public:
    engine::Ref<engine::Image> ring;
    engine::Ref<engine::Text> label;
    engine::Ref<ReviveCircleUI> panel;

    void Update() override;

private:
    int _shown = -1;
    double _changedAt = 0.0;
    bool _running = false;
};

}  // namespace Tarvel
