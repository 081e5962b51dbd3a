/*
 * Builds the server's settings from defaults, then overrides them from the command line. Parse
 * walks the arguments in pairs of option and value, checks each number with Number, and stops at
 * the first error with a message for the user. Nothing is opened or created here: paths, addresses
 * and the database URL are only stored. When an option is repeated, the last one wins.
 */
#include "server/ServerOptions.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace server {

namespace {

// The whole text must be a number within min and max: "80x" fails because parsing stops before the
// end, and a leading space or plus sign fails too. `out` is written only on success. T is deduced
// from the bounds and `out` together, so their types must agree, which is why the frame bounds
// below are written with LL.
template <typename T>
bool Number(const std::string& text, T min, T max, T* out) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return false;
    *out = v;
    return true;
}

}  // namespace

// Only absolute paths are taken from the environment; an unset, empty or relative value falls
// through to the next choice. The last resort is relative to the working directory.
std::string ServerOptions::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "upswing-server").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (fs::path(home) / ".local/share/upswing-server").string();
    return "upswing-server-data";
}

// The defaults in this text are written by hand, so a changed default must be changed here too.
std::string ServerOptions::Usage() {
    return "usage: upswing-server [options]\n"
           "  --port N             port to listen on (default 8090; 0 picks a free one)\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --data-dir DIR       where the SQLite database is kept (default "
           "~/.local/share/upswing-server)\n"
           "  --database URL       postgresql://USER@HOST:PORT/DB to use PostgreSQL instead of SQLite,\n"
           "                       or sqlite:PATH for a SQLite file elsewhere\n"
           "  --web DIR            also serve the browser build in DIR on the same port\n"
           "  --threads N          request threads (default 32; a connection holds one only while answered)\n"
           "  --address-rate N     requests per second from one address (default 50; 0 turns it off)\n"
           "  --signup-rate N      new players per minute from one address (default 6; 0: off)\n"
           "  --run-rate N         runs per minute from one player (default 30; 0: off)\n"
           "  --max-frames N       frames one verification may simulate (default 108000, 30 minutes)\n"
           "  --max-cpu-ms N       CPU time one verification may take (default 10000)\n"
           "  --help               this text\n";
}

// `error` must not be null: each failure writes through it. It is left untouched on success.
std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    ServerOptions o;
    o.dataDir = DefaultDataDir();
    auto fail = [&](const std::string& why) -> std::optional<ServerOptions> {
        *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help takes no value, so it is handled before the value check. Parsing goes on after it,
        // and a later bad argument still fails.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // A last argument with nothing after it: one that starts with "--" is reported as lacking
        // its value, even if its name is unknown.
        if (i + 1 >= args.size())
            return fail(a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument '" + a + "'");
        // Moves past the value, so the loop's own step lands on the next option.
        const std::string& v = args[++i];
        double rate = 0;
        if (a == "--port") {
            if (!Number(v, 0, 65535, &o.port)) return fail("--port takes a number from 0 to 65535");
        } else if (a == "--host") {
            if (v.empty()) return fail("--host takes an address");
            o.host = v;
        } else if (a == "--data-dir") {
            if (v.empty()) return fail("--data-dir takes a directory");
            o.dataDir = v;
        } else if (a == "--database") {
            o.database = v;
        } else if (a == "--web") {
            if (v.empty()) return fail("--web takes a directory");
            o.webRoot = v;
        } else if (a == "--threads") {
            if (!Number(v, 1, 256, &o.threads)) return fail("--threads takes a number from 1 to 256");
        } else if (a == "--address-rate" || a == "--signup-rate" || a == "--run-rate") {
            // Rates are whole numbers on the command line and are widened to double for the
            // limits.
            int n = 0;
            if (!Number(v, 0, 1000000, &n)) return fail(a + " takes a number from 0 (off) to 1000000");
            rate = n;
            if (a == "--address-rate") {
                o.limits.addressPerSecond = rate;
                // Each rate sets its burst as well: an address rate of 50 allows 100 at once, a
                // signup rate of 6 allows 6, and a run rate of 30 allows 10. A run rate of 2 would
                // give 0.67, which is raised to 1.
                o.limits.addressBurst = 2 * rate;
            } else if (a == "--signup-rate") {
                o.limits.signupsPerMinute = rate;
                o.limits.signupBurst = rate;
            } else {
                o.limits.runsPerMinute = rate;
                o.limits.runBurst = std::max(1.0, rate / 3);
            }
        } else if (a == "--max-frames") {
            if (!Number(v, 1LL, 100000000LL, &o.maxFrames)) return fail("--max-frames takes a number from 1");
        } else if (a == "--max-cpu-ms") {
            if (!Number(v, 1, 3600000, &o.maxCpuMs)) return fail("--max-cpu-ms takes a number from 1");
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}

}  // namespace server
