#pragma once
// The start-up steps that the start scene waits for, as flags; None is set from the outset.
#include <cstdint>

namespace Tarvel {

enum class ESceneStart : std::int32_t {
    None = 1,
    Login = 2,
    All = 3,
};

constexpr ESceneStart operator|(ESceneStart a, ESceneStart b) {
    return static_cast<ESceneStart>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace Tarvel
