#pragma once
// Plays a script: one command a line, `#` starts a comment. Commands between two waits run
// in the same frame, in order, at the start of the frame. Subsystems register their own
// commands; the whole file is checked when it loads, so a bad line fails before anything runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.hpp"

namespace engine {

class ScriptPlayer : public System {
public:
    enum class Status { Running, Finished, Failed, TimedOut };

    // A running command: returns true once it is done (checked once per frame, first at once).
    using Blocker = std::function<bool()>;
    // Checks the arguments at load time; returns an error message, or empty when fine.
    using Validator = std::function<std::string(const std::vector<std::string>& args)>;
    // Runs the command; returns a blocker to wait on, or nullptr when it is done at once.
    using Handler = std::function<Blocker(const std::vector<std::string>& args)>;

    static void RegisterCommand(const std::string& name, Validator validate, Handler run);
    static bool HasCommand(const std::string& name);
    // Validator helpers.
    static std::string ExpectCount(const std::vector<std::string>& args, size_t min, size_t max);
    static std::string ExpectNumber(const std::string& s, bool positive = false);
    // A position or distance in pixels or world units: a number within kMaxCoordinate.
    static std::string ExpectCoordinate(const std::string& s);
    static constexpr double kMaxCoordinate = 1e6;
    // A script token as an error message quotes it: a long one is cut.
    static std::string Quote(const std::string& s);

    ScriptPlayer();
    ~ScriptPlayer() override;

    // Loads and checks a script. On error returns false with "file:line: reason" in `error`.
    bool LoadFile(const std::string& path, std::string* error);
    bool LoadText(const std::string& text, const std::string& name, std::string* error);

    void BeginFrame() override;

    Status GetStatus() const { return status_; }
    // 0 ran to its end, 2 bad script, 3 an `until` ran out of time.
    int ExitStatus() const;
    const std::string& FailureMessage() const { return failure_; }

    // The player whose commands are running this frame, or null (commands use it to Fail).
    static ScriptPlayer* Running();
    // Fails the running script from a command (a runtime error): exit status 2.
    void Fail(const std::string& message);

private:
    struct Line {
        int number;
        std::vector<std::string> args;  // args[0] is the command
    };
    static void RegisterBuiltins();

    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    Blocker blocker_;
    Status status_ = Status::Finished;
    std::string failure_;
    bool loaded_ = false;
};

}  // namespace engine
