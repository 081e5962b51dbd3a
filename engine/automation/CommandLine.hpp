#pragma once
// The options of the `upswing` command. Parse never exits; the caller prints the error and
// exits with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string dataDir;  // empty: the default per-user directory
    std::string scriptPath;
    std::string tracePath;
    bool autoplay = false;
    bool network = true;
    long long maxFrames = 0;  // 0: no limit
    std::string screenshotPath;
    std::string fontPath;
    std::string recordPath;  // the session's last finished run goes here
    std::string replayPath;  // a recorded run to play back
    // The leaderboard server ("http://host:port"); empty: the local board only.
    std::string servicesUrl;
    // "all" or "daily": that board of the server opens once the main menu shows (a page coming
    // back from a watched run); empty: none.
    std::string board;
    bool help = false;
    bool version = false;

    // Returns nullopt and sets `error` (one line, no trailing newline) on a bad command line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
    // $XDG_DATA_HOME/upswing when that is an absolute path, else $HOME/.local/share/upswing, else
    // ./upswing-data; in that last case `note` (when given) says where that is.
    static std::string DefaultDataDir(std::string* note = nullptr);
    // The files named on the line that must not be one another: the trace or the record would empty
    // the script or the replay before it is read. False with the reason in `error`.
    static bool CheckOutputs(const CommandLine& options, std::string* error);
};

}  // namespace engine
