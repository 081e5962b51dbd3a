#pragma once
// Pool of anchor points: new ones are made from the point template under the pool's parent,
// and a rented point always comes back at the world origin.
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/rx/ObjectPool.hpp"
#include "gameplay/PointController.hpp"

namespace Tarvel {


class PointPool : public engine::ObjectPool<PointController> {
public:
    // `tpl` must build an object carrying a PointController.
    PointPool(engine::Transform& parentTr, engine::Template tpl);

protected:
    PointController* CreateInstance() override;
    void OnBeforeRent(PointController* instance) override;

private:
    // Held weakly: a pool that outlives its scene makes nothing rather than touch a dead parent.
    engine::Ref<engine::SceneObject> _parentTr;
    engine::Template _template;
};

}  // namespace Tarvel
