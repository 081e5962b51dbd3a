#pragma once
// The player's last and best runs, kept as replays in the data directory (last-run.json and
// best-run.json), each replaced durably as the settings are (a temporary file, synced, renamed).
// The best run is replaced by a run that reached more stages, or by any run when the stored one
// is missing, unusable or from another build (which could not play it). The files are read only
// when the first run finishes, so start-up pays nothing; one that cannot be read is left alone and
// not written this session, one whose content is bad is kept aside, as the settings file is.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/automation/Replay.hpp"

namespace engine {

class RunArchive {
public:
    static constexpr const char* kLastRun = "last-run.json";
    static constexpr const char* kBestRun = "best-run.json";

    explicit RunArchive(std::string dataDir);

    // Keeps `run` as the last run, and as the best when it is. Problems are one warning line each.
    void Keep(const Replay& run);

    std::string LastPath() const;
    std::string BestPath() const;

private:
    void Open();

    std::string dir_;
    bool opened_ = false;
    bool canSaveLast_ = false;
    bool canSaveBest_ = false;
    std::optional<std::int64_t> bestStages_;  // the stored best run's, when this build can play it
};

}  // namespace engine
