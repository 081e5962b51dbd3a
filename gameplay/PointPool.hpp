#pragma once
// Pool of anchor points: new ones are made from the point template under the pool's parent,
// and a rented point always comes back at the world origin.
#include "gameplay/PointController.hpp"
#include "gameplay/TemplatePool.hpp"

namespace Tarvel {

class PointPool : public TemplatePool<PointController> {
public:
    // `tpl` must build an object carrying a PointController.
    PointPool(engine::Transform& parentTr, engine::Template tpl)
        : TemplatePool(parentTr, std::move(tpl), "PointPool", "PointController") {}

protected:
    void OnBeforeRent(PointController* instance) override;
};

}  // namespace Tarvel
