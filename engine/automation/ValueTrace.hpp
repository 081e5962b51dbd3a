#pragma once
// The trace's `value` event for observable values, without the JSON library: this header sits
// under every observable value, and so under most of the game.
#include <optional>
#include <string>

namespace engine::ValueTrace {

bool Active();  // the trace is written or listened to
void Emit(const std::string& name, bool value);
void Emit(const std::string& name, long long value);
void Emit(const std::string& name, const std::optional<std::string>& value);  // null when empty

}  // namespace engine::ValueTrace
