#pragma once
// The trace: one JSON line per event, with the frame and game time stamped on.
// Tests and scripts read it to see what the game did; every subsystem reports through Emit.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
public:
    using Listener = std::function<void(const nlohmann::json& line)>;

    // Writes lines to `path` ("-" is stdout). Returns false (and says why on stderr) when it cannot open it.
    static bool Open(const std::string& path);
    // Flushes and closes. False, with the reason in `error`, when any line could not be written
    // whole (a full disk, /dev/full, a closed stdout): the trace on disk is not the run's.
    static bool Close(std::string* error = nullptr);
    // True while lines go to a file or stdout (listeners alone do not count).
    static bool Writing();
    // True once a line could not be written (a full disk, a reader that has gone).
    static bool Failed();
    // True when a line would go anywhere (a file, stdout or a listener). Building the fields of a
    // line allocates, so the callers in a frame's hot path check this first.
    static bool Active();

    // Stamps frame, t and event onto `fields` and hands the line to the sink and every listener.
    static void Emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    // Listeners see every line, whether or not a file is open (scripts' `until`, tests).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Frame number and game seconds stamped on each line; the runtime keeps them current.
    static void SetClock(long long frame, double seconds);

private:
    struct State;
    static State& Get();
    static State* Find();
};

// Collects trace lines for tests; removes its listener when it goes.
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
