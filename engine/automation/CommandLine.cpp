/*
 * Turns the argument list into a filled set of options, or into one message about the first
 * argument that cannot be accepted. Parse looks up each option that takes a value in a table of
 * setters, and the small parsers above it decide which numbers, window sizes and server addresses
 * pass. CheckOutputs then judges the options as a whole: files that would overwrite each other and
 * options that exclude a replay. Parse does not call it, so it has to run separately, before an
 * output file is opened, to be of use.
 */
#include "engine/automation/CommandLine.hpp"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "engine/platform/Platform.hpp"

namespace engine {

namespace {

// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12x" fails because the end pointer is not at the end of the text. Leading spaces and a plus
// sign are refused, as is a value too large for T. For "12x" `out` already holds 12 when false is
// returned, so callers must not use it after a failure.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not a
// number. Both sides must lie between 64 and 16384. A refused size may already have been written
// to `w` and `h`, which does no harm in Parse because it then drops the whole result.
bool ParseWindow(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// "http://HOST[:PORT]" or "https://...", nothing after the authority but one "/".
bool ParseServerUrl(const std::string& v, std::string& out) {
    std::string url = v;
    if (!url.empty() && url.back() == '/') url.pop_back();
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string head = url.substr(0, scheme);
    const std::string authority = url.substr(scheme + 3);
    if ((head != "http" && head != "https") || authority.empty() || authority.size() > 255) return false;
    // Leaving out '/', '?', '#' and '@' is what refuses a path, a query or a user name; the
    // brackets are there for IPv6 addresses.
    for (char c : authority) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    out = url;
    return true;
}

}  // namespace

std::string CommandLine::Usage() {
    return "usage: upswing [--headless] [--seed N] [--window WxH] [--fullscreen] [--data-dir DIR] [--script "
           "FILE]\n"
           "               [--trace FILE] [--autoplay] [--network on|off] [--max-frames N] [--screenshot "
           "FILE]\n"
           "               [--font FILE] [--record FILE] [--replay FILE] [--services URL] [--version] "
           "[--help]\n"
           "               [--board all|daily]\n"
           "  --headless         no window: dummy video, software drawing, fixed 1/60 s frames, as fast as "
           "possible\n"
           "  --seed N           fix the random generator (otherwise seeded from the clock)\n"
           "  --window WxH       window size in pixels (default 540x960), shrunk to fit the screen\n"
           "  --fullscreen       open covering the screen (F11 switches)\n"
           "  --data-dir DIR     where settings and the local leaderboard live\n"
           "  --script FILE      play a script of input and checks; the game quits when it ends\n"
           "  --trace FILE       write the trace as JSON lines ('-' for stdout)\n"
           "  --autoplay         let the built-in player play\n"
           "  --network on|off   what the game sees as network reachability at start\n"
           "  --max-frames N     quit after N frames\n"
           "  --screenshot FILE  write a PNG of the last frame at quit\n"
           "  --font FILE        the TrueType font to draw text with\n"
           "  --record FILE      write the session's last finished run to FILE as a replay\n"
           "  --replay FILE      play a recorded run back (in a window, or with --headless to its end;\n"
           "                     the trace then ends with a `replay` line giving the stage reached)\n"
           "  --version          print the game's version and build identity\n"
           "  --services URL     the leaderboard server (http://HOST:PORT): sign in there, send finished\n"
           "                     runs, show its board; without it the leaderboard is this device's own\n"
           "  --board all|daily  open that board of the server once the main menu shows\n"
           "exit status:\n"
           "  0  done (a script ran to its end)\n"
           "  1  the game could not run (no display: use --headless), or the trace, the --screenshot or\n"
           "     the --record file could not be written whole\n"
           "  2  a bad command line, script, font or replay (one from another build among them), or a\n"
           "     script command failed (a screenshot it could not write among them)\n"
           "  3  a script's `until` ran out of time, or a replay did not end as it was recorded\n";
}

std::string CommandLine::DefaultDataDir(std::string* note) {
    return platform::DefaultDataDir(note);
}

namespace {
// The same file by its inode, or, for one not made yet, by its path with symbolic links and
// "." and ".." resolved.
bool SameFile(const std::string& x, const std::string& y) {
    // An empty path stands for an option that was not given, and "-" is how --trace names stdout,
    // so neither can collide with a file.
    if (x.empty() || y.empty() || x == "-" || y == "-") return false;
    struct stat a {
    }, b{};
    // stat follows symbolic links, so two names of one existing file match here, hard links
    // included. The device is compared too because inode numbers are unique only within one
    // device.
    if (x == y || (::stat(x.c_str(), &a) == 0 && ::stat(y.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                   a.st_ino == b.st_ino))
        return true;
    // Made absolute first, since weakly_canonical can leave a relative path relative when its
    // first part does not exist. In /work, with neither file made yet, "./a.png" and "a.png" both
    // become "/work/a.png".
    std::error_code ex, ey;
    const auto px = std::filesystem::weakly_canonical(std::filesystem::absolute(x, ex), ex);
    const auto py = std::filesystem::weakly_canonical(std::filesystem::absolute(y, ey), ey);
    return !ex && !ey && px == py;
}
}  // namespace

// Stops at the first conflict and describes it in `error`, which may be null when only the answer
// matters.
bool CommandLine::CheckOutputs(const CommandLine& o, std::string* error) {
    // What the game reads or holds, and what it writes: no output may name one of the former.
    const std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // Options left unset stay in these tables as empty paths, which SameFile never matches, so
    // they need no filtering. The three files of the data directory are listed whether or not
    // --data-dir was given.
    const struct Named {
        std::string path;
        std::string option;  // as the message names it
        std::string what;    // what the file is
    } inputs[] = {{o.scriptPath, "--script", "script"},
                  {o.replayPath, "--replay", "replay"},
                  {dir + "/settings.json", "the settings file", "settings"},
                  {dir + "/leaderboard.json", "the leaderboard file", "leaderboard"},
                  {dir + "/data.lock", "the data directory's lock", "lock"}},
      outputs[] = {{o.tracePath, "--trace", "trace"},
                   {o.recordPath, "--record", "record"},
                   {o.screenshotPath, "--screenshot", "screenshot"}};
    for (const Named& in : inputs) {
        for (const Named& out : outputs) {
            if (!SameFile(in.path, out.path)) continue;
            if (error) {
                *error = in.option + " and " + out.option + " name the same file ('" + out.path + "'); the " +
                         out.what + " would overwrite the " + in.what;
            }
            return false;
        }
    }
    // A replay brings its own seed and input, so a second source of either would contradict it.
    // --record is accepted beside --replay as long as the two name different files, which the loop
    // above has settled.
    if (!o.replayPath.empty() && (!o.scriptPath.empty() || o.autoplay || o.seed)) {
        if (error)
            *error =
                "--replay plays a recorded run, its seed and input; it takes no --script, --autoplay or "
                "--seed";
        return false;
    }
    return true;
}

// `args` must not include the program's name, which would be reported as an unknown option. When
// an option is repeated the later value wins, because its setter simply runs again.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    auto fail = [&](const std::string& msg) -> std::optional<CommandLine> {
        if (error) *error = msg;
        return std::nullopt;
    };
    using Setter = std::function<bool(const std::string&)>;
    // Each setter returns whether it accepts the value. In the `test && (cl.field = v, true)` form
    // the assignment happens only once the test has passed, and the comma makes the result true
    // whatever was assigned. The setters hold references to `cl`, so the table must not outlive
    // this call.
    const std::map<std::string, Setter> withValue = {
        {"--seed",
         [&](const std::string& v) {
             std::uint64_t s;
             return ParseNumber(v, s) ? (cl.seed = s, true) : false;
         }},
        {"--window", [&](const std::string& v) { return ParseWindow(v, cl.windowWidth, cl.windowHeight); }},
        {"--data-dir", [&](const std::string& v) { return !v.empty() && (cl.dataDir = v, true); }},
        {"--script", [&](const std::string& v) { return !v.empty() && (cl.scriptPath = v, true); }},
        {"--trace", [&](const std::string& v) { return !v.empty() && (cl.tracePath = v, true); }},
        {"--network",
         [&](const std::string& v) { return (v == "on" || v == "off") && (cl.network = (v == "on"), true); }},
        {"--max-frames",
         [&](const std::string& v) { return ParseNumber(v, cl.maxFrames) && cl.maxFrames > 0; }},
        {"--screenshot", [&](const std::string& v) { return !v.empty() && (cl.screenshotPath = v, true); }},
        {"--font", [&](const std::string& v) { return !v.empty() && (cl.fontPath = v, true); }},
        {"--record", [&](const std::string& v) { return !v.empty() && (cl.recordPath = v, true); }},
        {"--replay", [&](const std::string& v) { return !v.empty() && (cl.replayPath = v, true); }},
        {"--services", [&](const std::string& v) { return ParseServerUrl(v, cl.servicesUrl); }},
        {"--board",
         [&](const std::string& v) { return (v == "all" || v == "daily") && (cl.board = v, true); }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Cuts at the first '=', so "--trace=a=b" gives the value "a=b". `inlineValue` is kept
        // apart from the value itself so that "--seed=" counts as an empty value and is refused,
        // instead of taking the next argument.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // --help and --version only set a flag and parsing goes on, so a bad option after them
        // still fails the whole line.
        if (arg == "--headless" || arg == "--autoplay" || arg == "--fullscreen" || arg == "--help" ||
            arg == "-h" || arg == "--version") {
            if (inlineValue) return fail("option " + arg + " takes no value");
            if (arg == "--version") cl.version = true;
            if (arg == "--headless") cl.headless = true;
            if (arg == "--fullscreen") cl.fullscreen = true;
            if (arg == "--autoplay") cl.autoplay = true;
            if (arg == "--help" || arg == "-h") cl.help = true;
            continue;
        }
        auto it = withValue.find(arg);
        // Quotes the argument as it was typed, since `arg` may have lost its "=value" part.
        // Arguments without dashes end up here too, as there are no positional ones.
        if (it == withValue.end()) return fail("unknown option '" + args[i] + "' (see --help)");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + arg + " needs a value");
            // Advancing `i` keeps the loop from reading the value as an option of its own. The
            // value is taken as it stands, which lets "--trace -" through.
            value = args[++i];
        }
        if (!it->second(value)) return fail("bad value '" + value + "' for " + arg);
    }
    return cl;
}

}  // namespace engine
