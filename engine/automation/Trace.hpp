#pragma once
// The trace: one JSON line per event, with the frame and game time stamped on.
// Tests and scripts read it to see what the game did; every subsystem reports through Emit.
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One field of a trace line. Most lines carry a few numbers and names; taking them as this small
// type keeps the JSON library out of every file that reports something.
struct TraceField {
    using Value = std::variant<std::nullptr_t, bool, long long, unsigned long long, double, std::string>;

    template <typename T>
    requires std::same_as<T, bool> TraceField(std::string_view k, T v) : key(k), value(v) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, bool>) TraceField(std::string_view k, T v)
        : key(k), value(static_cast<long long>(v)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) TraceField(std::string_view k, T v)
        : key(k), value(static_cast<unsigned long long>(v)) {}
    template <std::floating_point T>
    TraceField(std::string_view k, T v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
    TraceField(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    TraceField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    // A JSON value would convert to a string or a number and throw at run time: EmitJson takes it.
    TraceField(std::string_view k, const nlohmann::json& v) = delete;

    std::string_view key;
    Value value;
};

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
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});
    // The same for fields already held as JSON (an object; anything else adds no field).
    static void EmitJson(std::string_view event, const nlohmann::json& fields);

    // Listeners see every line, whether or not a file is open (scripts' `until`, tests).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Frame number and game seconds stamped on each line; the runtime keeps them current.
    static void SetClock(long long frame, double seconds);

private:
    struct State;
    static void Deliver(State& s, const nlohmann::json& line);
    static State& Get();
    static State* Find();
};
}  // namespace engine
