#include "engine/settings/StoredDocument.hpp"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/settings/DataDirLock.hpp"
#include "engine/settings/SettingsFile.hpp"

namespace engine {

namespace {
// The directories this runtime has warned about, so a warning is given once per directory.
struct Told {
    std::set<std::string> dirs;
};
bool FirstTelling(const std::string& dir) {
    return !HasRuntime() || Services::Get<Told>().dirs.insert(dir).second;
}
}  // namespace

bool StoredDocument::Load(const std::string& path, const Wording& w, const Parser& parse) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(path).parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        Log::Warn(w.label + ": cannot create the data directory " + dir.string() + ": " + ec.message() +
                  "; " + w.lost + " will not be saved");
        return false;
    }
    std::string lockProblem;
    const DataDirLock::State lock = DataDirLock::Acquire(dir.string(), &lockProblem);
    // Without the lock another game may be writing: only where no lock can exist does the game
    // save unguarded.
    const bool writer = lock == DataDirLock::State::Held || lock == DataDirLock::State::NoLocks;
    if (lock == DataDirLock::State::Held) SettingsFile::RemoveLeftovers(path);

    const SettingsFile::ReadResult read = SettingsFile::Read(path);
    // A file that cannot be read says so itself, and the reason is usually the same.
    if (lock == DataDirLock::State::Unavailable && read.status != SettingsFile::ReadStatus::Unreadable) {
        if (FirstTelling(dir.string())) {
            Log::Warn("cannot lock the data directory " + (dir.empty() ? std::string(".") : dir.string()) +
                      " (" + lockProblem + "); this game runs without saving");
        }
    }
    switch (read.status) {
        case SettingsFile::ReadStatus::Missing:
            return writer;
        case SettingsFile::ReadStatus::Unreadable:
            Log::Warn(w.label + ": cannot read " + path + " (" + read.error + "); left it as it is, and " +
                      w.lost + " will not be saved this session");
            return false;
        case SettingsFile::ReadStatus::Ok:
        case SettingsFile::ReadStatus::TooLarge:
            break;
    }
    std::string error = read.error;
    if (read.status == SettingsFile::ReadStatus::Ok && parse(read.text, &error)) return writer;
    if (!writer) {
        // Not this process's file to move: the directory's writer deals with it.
        Log::Warn(w.label + ": " + path + " is unusable (" + error + "); using defaults");
        return false;
    }
    std::string keptAs;
    std::string keepError;
    if (SettingsFile::KeepAside(path, &keptAs, &keepError)) {
        Log::Warn(w.label + ": " + path + " is unusable (" + error + "); kept it as " + keptAs + " and " +
                  w.freshStart);
        return true;
    }
    Log::Warn(w.label + ": " + path + " is unusable (" + error + ") and " + keepError + "; " + w.lost +
              " will not be saved this session so the file is not lost");
    return false;
}

}  // namespace engine
