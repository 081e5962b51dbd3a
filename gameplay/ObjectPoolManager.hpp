#pragma once
// Holds the object pools of the current play scene: anchor points and blocks.
#include <memory>

#include "core/Singleton.hpp"

namespace Tarvel {

class PointPool;
class BlockPool;

class ObjectPoolManager : public Singleton<ObjectPoolManager> {
public:
    // Replaced at every start of the play scene; the old pools' instances went with their scene.
    std::shared_ptr<PointPool> _pointPool;
    std::shared_ptr<BlockPool> _blockPool;

protected:
    explicit ObjectPoolManager(Key key) : Singleton(key) {}
};

extern template class Singleton<ObjectPoolManager>;

}  // namespace Tarvel
