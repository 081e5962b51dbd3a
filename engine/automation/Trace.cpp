/*
 * Turns each reported event into one JSON object and hands it to an open file or standard output,
 * then to the registered listeners. Emit and EmitJson return early when nobody receives, stamp the
 * line with the clock values SetClock stored last, and pass it to Deliver. They share one State
 * for the process. The first write error is remembered there until Close reports it, so only Close
 * gives the final verdict on a trace.
 */
#include "engine/automation/Trace.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

namespace engine {

struct Trace::State {
    std::FILE* file = nullptr;
    std::string path;
    bool toStdout = false;
    int writeError = 0;  // the first failed write's errno, 0 while all went through
    long long frame = 0;
    double seconds = 0.0;
    int nextId = 1;
    // Ids only grow, so this order is the order in which listeners were added.
    std::map<int, Listener> listeners;
};

// The process's, not a runtime's: the trace is the process's record, opened before a runtime
// and closed after it, and one trace may follow several runtimes (a replay checked again).
Trace::State& Trace::Get() {
    static State state;
    return state;
}

Trace::State* Trace::Find() {
    return &Get();
}

bool Trace::Open(const std::string& path) {
    State& s = Get();
    // Ends the earlier trace even if the new one then fails to open. Its result is dropped here,
    // so a caller who needs it calls Close first.
    Close();
    s.writeError = 0;
    if (path == "-") {
        s.toStdout = true;
        s.path = "standard output";
        return true;
    }
    // `w` empties an existing file; `e` keeps child programs from inheriting the handle.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) {
        std::cerr << "upswing: cannot open trace file '" << path << "' for writing: " << std::strerror(errno)
                  << '\n';
        return false;
    }
    s.file = file;
    s.path = "'" + path + "'";
    return true;
}

bool Trace::Close(std::string* error) {
    State& s = Get();
    if (s.file) {
        // Writes are buffered, so a full disk may show only at the flush or the close. The first
        // error is kept, with EIO standing in where errno is 0.
        if (std::fflush(s.file) != 0 && s.writeError == 0) s.writeError = errno ? errno : EIO;
        if (std::fclose(s.file) != 0 && s.writeError == 0) s.writeError = errno ? errno : EIO;
        s.file = nullptr;
    }
    if (s.toStdout) {
        std::cout.flush();
        if (!std::cout && s.writeError == 0) s.writeError = EIO;
    }
    s.toStdout = false;
    const int err = s.writeError;
    // Cleared once read, so a second Close returns true.
    s.writeError = 0;
    if (err == 0) return true;
    if (error) *error = "the trace to " + s.path + " is incomplete: " + std::strerror(err);
    return false;
}

bool Trace::Writing() {
    const State* s = Find();
    return s && (s->file || s->toStdout);
}

// Buffering can delay this by some lines, and Close resets it.
bool Trace::Failed() {
    return Get().writeError != 0;
}

bool Trace::Active() {
    const State* s = Find();
    return s && (s->file || s->toStdout || !s->listeners.empty());
}

void Trace::SetClock(long long frame, double seconds) {
    State& s = Get();
    s.frame = frame;
    s.seconds = seconds;
}

namespace {

// Adding 0.5 before the cast rounds to nearest: 1.23456789 s becomes 1234568.39, is cut to 1234568
// and gives 1.234568.
nlohmann::json StampedLine(long long frame, double seconds, std::string_view event) {
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frame;
    // Rounded to the microsecond so that traces compare byte for byte and read easily.
    line["t"] = static_cast<double>(static_cast<long long>(seconds * 1e6 + 0.5)) / 1e6;
    line["event"] = std::string(event);
    return line;
}

}  // namespace

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    State* found = Find();
    // No file and no listener: building the line would only allocate.
    if (!found || !(found->file || found->toStdout || !found->listeners.empty())) return;
    nlohmann::json line = StampedLine(found->frame, found->seconds, event);
    for (const TraceField& field : fields) {
        // A field named like a stamp (`frame`, `t`, `event`) replaces it, and a repeated key keeps
        // its last value.
        nlohmann::json& slot = line[std::string(field.key)];
        std::visit([&slot](const auto& v) { slot = v; }, field.value);
    }
    Deliver(*found, line);
}

void Trace::EmitJson(std::string_view event, const nlohmann::json& fields) {
    State* found = Find();
    if (!found || !(found->file || found->toStdout || !found->listeners.empty())) return;
    nlohmann::json line = StampedLine(found->frame, found->seconds, event);
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    Deliver(*found, line);
}

void Trace::Deliver(State& s, const nlohmann::json& line) {
    if (s.file || s.toStdout) {
        // Indent -1 keeps the object on one line. Invalid UTF-8 is replaced, since the default
        // handler would throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // After the first failure the file gets nothing more, while listeners still see each line.
        if (s.file && s.writeError == 0) {
            if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() ||
                std::fputc('\n', s.file) == EOF)
                s.writeError = errno ? errno : EIO;
        }
        if (s.toStdout) {
            std::cout << text << '\n';
            if (!std::cout && s.writeError == 0) s.writeError = errno ? errno : EIO;
        }
    }
    if (!s.listeners.empty()) {
        // Copy: a listener may remove itself or add another while it runs.
        auto listeners = s.listeners;
        for (auto& [id, fn] : listeners) {
            // With listeners 1, 2 and 3, if 1 removes 2, the copy still holds 2 but this test
            // skips it. One added meanwhile waits for the next line.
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

void Trace::RemoveListener(int id) {
    if (State* s = Find()) s->listeners.erase(id);
}

}  // namespace engine
