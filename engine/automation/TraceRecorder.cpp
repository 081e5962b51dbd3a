/*
 * Stores a copy of each line delivered during the recorder's life. The listener captures `this`,
 * so the destructor has to remove it before the recorder's memory goes.
 */
#include "engine/automation/TraceRecorder.hpp"

namespace engine {

TraceRecorder::TraceRecorder() {
    id_ = Trace::AddListener([this](const nlohmann::json& line) { lines_.push_back(line); });
}

TraceRecorder::~TraceRecorder() {
    Trace::RemoveListener(id_);
}

std::vector<nlohmann::json> TraceRecorder::Events(std::string_view event) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : lines_) {
        // A line without `event` counts as having an empty name.
        if (line.value("event", "") == event) out.push_back(line);
    }
    return out;
}

int TraceRecorder::Count(std::string_view event) const {
    return static_cast<int>(Events(event).size());
}

}  // namespace engine
