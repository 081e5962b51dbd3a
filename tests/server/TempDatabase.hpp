#pragma once
// Databases for the server's tests, both real: a SQLite file in a temporary directory, or a fresh
// database in a PostgreSQL server that pgtemp.py starts once per test binary (as an unprivileged
// user, on 127.0.0.1) and stops at exit.
#include <string>

namespace servertest {

class TempDatabase {
public:
    // "sqlite" or "postgresql". Each call gives a database of its own.
    static std::string NewUrl(const std::string& kind);
    // A fresh temporary directory (removed at exit).
    static std::string NewDir();
    // The running PostgreSQL server's port (starting it when needed).
    static int PostgresPort();
};

}  // namespace servertest
