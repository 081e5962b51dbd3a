#include "gameplay/ObjectPoolManager.hpp"

#include "core/SingletonInstance.hpp"

namespace Tarvel {

// The pools' holder is made here, once, for every file that reaches it.
template class Singleton<ObjectPoolManager>;

}  // namespace Tarvel
