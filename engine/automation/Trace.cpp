#include "engine/automation/Trace.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace engine {

struct Trace::State {
    std::unique_ptr<std::ofstream> file;
    bool toStdout = false;
    long long frame = 0;
    double seconds = 0.0;
    int nextId = 1;
    std::map<int, Listener> listeners;
};

Trace::State& Trace::Get() {
    static State state;
    return state;
}

bool Trace::Open(const std::string& path) {
    State& s = Get();
    Close();
    if (path == "-") {
        s.toStdout = true;
        return true;
    }
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        std::cerr << "upswing: cannot open trace file '" << path << "' for writing\n";
        return false;
    }
    s.file = std::move(file);
    return true;
}

void Trace::Close() {
    State& s = Get();
    if (s.file) s.file->flush();
    s.file.reset();
    if (s.toStdout) std::cout.flush();
    s.toStdout = false;
}

bool Trace::Writing() {
    const State& s = Get();
    return s.file || s.toStdout;
}

bool Trace::Active() {
    const State& s = Get();
    return s.file || s.toStdout || !s.listeners.empty();
}

void Trace::SetClock(long long frame, double seconds) {
    Get().frame = frame;
    Get().seconds = seconds;
}

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    State& s = Get();
    // No file and no listener: building the line would only allocate.
    if (!Active()) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = s.frame;
    // Rounded to the microsecond so that traces compare byte for byte and read easily.
    line["t"] = static_cast<double>(static_cast<long long>(s.seconds * 1e6 + 0.5)) / 1e6;
    line["event"] = std::string(event);
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) line[key] = value;
    }
    if (s.file || s.toStdout) {
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (s.file) *s.file << text << '\n';
        if (s.toStdout) std::cout << text << '\n';
    }
    if (!s.listeners.empty()) {
        // Copy: a listener may remove itself or add another while it runs.
        auto listeners = s.listeners;
        for (auto& [id, fn] : listeners) {
            if (s.listeners.count(id)) fn(line);
        }
    }
}

int Trace::AddListener(Listener listener) {
    State& s = Get();
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Trace::RemoveListener(int id) { Get().listeners.erase(id); }

TraceRecorder::TraceRecorder() {
    id_ = Trace::AddListener([this](const nlohmann::json& line) { lines_.push_back(line); });
}

TraceRecorder::~TraceRecorder() { Trace::RemoveListener(id_); }

std::vector<nlohmann::json> TraceRecorder::Events(std::string_view event) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : lines_) {
        if (line.value("event", "") == event) out.push_back(line);
    }
    return out;
}

int TraceRecorder::Count(std::string_view event) const { return static_cast<int>(Events(event).size()); }

}  // namespace engine
