/*
 * Forwards each observable value to the trace as a `value` event, with one overload per value type
 * so that callers need no JSON type.
 */
#include "engine/automation/ValueTrace.hpp"

#include "engine/automation/Trace.hpp"

namespace engine::ValueTrace {

bool Active() {
    return Trace::Active();
}

void Emit(const std::string& name, bool value) {
    Trace::Emit("value", {{"name", name}, {"value", value}});
}

void Emit(const std::string& name, long long value) {
    Trace::Emit("value", {{"name", name}, {"value", value}});
}

// An empty optional is written as null, which keeps it distinct from an empty string.
void Emit(const std::string& name, const std::optional<std::string>& value) {
    Trace::Emit("value",
                {{"name", name}, {"value", value ? nlohmann::json(*value) : nlohmann::json(nullptr)}});
}

}  // namespace engine::ValueTrace
