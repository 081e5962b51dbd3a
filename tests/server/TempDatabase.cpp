/*
 * Hands out throwaway databases and removes them when the process exits. A SQLite URL is just a
 * path inside a fresh temporary directory; a PostgreSQL URL needs a server, started on first
 * demand and shared afterwards, plus a newly created database in it. Directories and the server
 * are recorded in one static Cleanup, whose destructor stops the server before deleting
 * directories.
 */
#include "tests/server/TempDatabase.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace servertest {

namespace {

const std::string kScript = std::string(UPSWING_SOURCE_DIR) + "/tests/server/pgtemp.py";

struct Cleanup {
    std::string postgresDir;
    std::vector<std::string> dirs;
    ~Cleanup() {
        if (!postgresDir.empty() && std::system((kScript + " stop " + postgresDir).c_str()) != 0)
            std::fprintf(stderr, "pgtemp.py stop %s failed\n", postgresDir.c_str());
        for (const auto& d : dirs) {
            // The error_code overload reports a failed removal through ec; an exception leaving a
            // destructor would end the process.
            std::error_code ec;
            std::filesystem::remove_all(d, ec);
        }
    }
};

// Built on first use, after kScript, and so destroyed before it; the destructor can still build
// its stop command.
Cleanup& Tidy() {
    static Cleanup c;
    return c;
}

// Guards the variables below and Tidy(). It is not recursive, so NewUrl must not hold it while
// calling NewDir or PostgresPort.
std::mutex g_mutex;
int g_port = 0;
std::string g_dir;
int g_databases = 0;

}  // namespace

std::string TempDatabase::NewDir() {
    char tmpl[] = "/tmp/upswing-server-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    std::lock_guard lock(g_mutex);
    Tidy().dirs.push_back(tmpl);
    return tmpl;
}

int TempDatabase::PostgresPort() {
    std::lock_guard lock(g_mutex);
    if (g_port) return g_port;
    char tmpl[] = "/tmp/upswing-pg-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    const std::string dir = tmpl;
    if (std::system((kScript + " start " + dir + " >/dev/null").c_str()) != 0)
        throw std::runtime_error("PostgreSQL did not start (pgtemp.py start " + dir + ")");
    // Recorded only once the start succeeded, but before the port is read, so a server that wrote
    // no port is still stopped.
    Tidy().postgresDir = dir;
    g_dir = dir;
    std::ifstream in(dir + "/port");
    in >> g_port;
    if (!g_port) throw std::runtime_error("pgtemp.py wrote no port");
    return g_port;
}

std::string TempDatabase::NewUrl(const std::string& kind) {
    if (kind == "sqlite") return "sqlite:" + NewDir() + "/test.db";
    const int port = PostgresPort();
    std::string name;
    {
        std::lock_guard lock(g_mutex);
        // Process 4321 gets t4321_1, then t4321_2; the pid and the locked counter keep names
        // distinct.
        name = "t" + std::to_string(getpid()) + "_" + std::to_string(++g_databases);
    }
    const std::string create = kScript + " createdb " + g_dir + " " + name + " >/dev/null";
    if (std::system(create.c_str()) != 0) throw std::runtime_error("createdb failed: " + create);
    return "postgresql://upswing@127.0.0.1:" + std::to_string(port) + "/" + name;
}

}  // namespace servertest
