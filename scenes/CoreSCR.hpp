#pragma once
// The back-button handler: kept for the whole run, it quits the game when the back key (or a
// panel's background click) finds no panel to go back to in the navigation history.
#include "engine/core/Component.hpp"

namespace Tarvel {

class CoreSCR : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void BackButtonController();

    int _handlerId = 0;
};

}  // namespace Tarvel
