#pragma once
// Pool of blocks: new ones are made from the block template under the pool's parent; a rented
// block keeps the position it had until its renter moves it.
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/rx/ObjectPool.hpp"
#include "gameplay/BlockController.hpp"

namespace Tarvel {


class BlockPool : public engine::ObjectPool<BlockController> {
public:
    // `tpl` must build an object carrying a BlockController.
    BlockPool(engine::Transform& parentTr, engine::Template tpl);

protected:
    BlockController* CreateInstance() override;

private:
    engine::Ref<engine::SceneObject> _parentTr;
    engine::Template _template;
};

}  // namespace Tarvel
