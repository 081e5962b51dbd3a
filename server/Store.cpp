/*
 * Picks the storage backend from the database value's prefix, trying PostgreSQL first, then the
 * empty default, then SQLite.
 */
#include "server/Store.hpp"

#include <filesystem>
#include <system_error>

#include "server/PostgresStore.hpp"
#include "server/SqliteStore.hpp"

namespace server {

std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& dataDir) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(url);
    std::string path;
    if (url.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        // A directory that already exists leaves ec clear, so restarts pass.
        if (ec) throw StoreError("cannot create the data directory " + dataDir + ": " + ec.message());
        path = (std::filesystem::path(dataDir) / "upswing.db").string();
    } else if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) {
        path = url.substr(7);
    } else {
        throw StoreError("--database takes postgresql://... or sqlite:PATH, not '" + url + "'");
    }
    return std::make_unique<SqliteStore>(path);
}

}  // namespace server
