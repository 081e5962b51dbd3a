/*
 * Reports a named value as a `value` trace event, with the same two fields whatever the type, so
 * readers need only one event name.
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

void Emit(const std::string& name, const std::optional<std::string>& value) {
    // An empty string is still written as a string; only an absent one becomes null.
    if (value)
        Trace::Emit("value", {{"name", name}, {"value", *value}});
    else
        Trace::Emit("value", {{"name", name}, {"value", nullptr}});
}

}  // namespace engine::ValueTrace
