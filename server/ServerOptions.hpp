#pragma once
// upswing-server's command line.
#include <optional>
#include <string>
#include <vector>

#include "server/Api.hpp"

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8090;
    // Where the SQLite database lives by default.
    std::string dataDir;
    // "" for SQLite in dataDir, "postgresql://..." or "sqlite:PATH".
    std::string database;
    // The page's directory, served beside the API (./play --web); "" serves only the API.
    std::string webRoot;
    int threads = 32;
    ApiLimits limits;
    // Caps on one verification: simulated frames, and CPU time.
    long long maxFrames = 60LL * 60 * 30;
    int maxCpuMs = 10000;
    // Verifications waiting for their turn beyond this many are answered 503.
    int maxWaiting = 32;
    bool help = false;

    // Nothing (and `error` says why) for a bad command line.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
    // $XDG_DATA_HOME/upswing-server, else ~/.local/share/upswing-server, else ./upswing-server-data.
    static std::string DefaultDataDir();
};

}  // namespace server
