#pragma once
// Collects the trace's lines for tests.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/automation/Trace.hpp"

namespace engine {

// Sees every line while it lives; removes its listener when it goes.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    const std::vector<nlohmann::json>& Lines() const { return lines_; }
    std::vector<nlohmann::json> Events(std::string_view event) const;
    int Count(std::string_view event) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace engine
