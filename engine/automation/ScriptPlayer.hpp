#pragma once
// Plays a script: one command a line, `#` starts a comment. Commands between two waits run
// in the same frame, in order, at the start of the frame. The engine's commands are constant
// tables, one for each subsystem that has commands (InputCommands, RenderCommands, AdCommands,
// UiCommands) beside the player's own; a player may add commands of its own before it loads. The
// whole file is checked when it loads, so a bad line fails before anything runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // One of a subsystem's commands: plain functions, so that the tables are constants.
    struct Command {
        const char* name;
        std::string (*validate)(const std::vector<std::string>& args);  // null: any arguments
        Blocker (*run)(const std::vector<std::string>& args);
    };
    // The engine's command of that name, or null.
    static const Command* FindCommand(std::string_view name);
    // Every engine command, table by table.
    static std::vector<const Command*> AllCommands();
    // A command for this player only (a test's, the game's), which may hold state; it is found
    // before the engine's of the same name. Add it before loading the script.
    void AddCommand(const std::string& name, Validator validate, Handler run);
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
    struct OwnCommand {
        Validator validate;
        Handler run;
    };
    // What `name` does and how its arguments are checked: the player's own, else the engine's.
    // False when there is no such command.
    bool Lookup(const std::string& name, Validator* validate, Handler* run) const;

    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    Blocker blocker_;
    Status status_ = Status::Finished;
    std::string failure_;
    bool loaded_ = false;
    std::map<std::string, OwnCommand> own_;
};

}  // namespace engine
