#pragma once
// Pool of blocks: new ones are made from the block template under the pool's parent; a rented
// block keeps the position it had until its renter moves it.
#include "gameplay/BlockController.hpp"
#include "gameplay/TemplatePool.hpp"

namespace Tarvel {

class BlockPool : public TemplatePool<BlockController> {
public:
    // `tpl` must build an object carrying a BlockController.
    BlockPool(engine::Transform& parentTr, engine::Template tpl)
        : TemplatePool(parentTr, std::move(tpl), "BlockPool", "BlockController") {}
};

}  // namespace Tarvel
