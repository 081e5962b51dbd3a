/*
 * Writes a finished run to disk as the last run, and also as the best when its stage count beats
 * the stored one. The first Keep goes through Open, which reads both files to learn which may be
 * written and what count has to be beaten. Later calls rely on those remembered answers and do not
 * read again. An empty directory name turns all of it off.
 */
#include "engine/automation/RunArchive.hpp"

#include <filesystem>

#include "engine/automation/BuildIdentity.hpp"
#include "engine/core/Log.hpp"
#include "engine/settings/StoredDocument.hpp"

namespace engine {

RunArchive::RunArchive(std::string dataDir) : dir_(std::move(dataDir)) {}

std::string RunArchive::LastPath() const {
    return (std::filesystem::path(dir_) / kLastRun).string();
}

std::string RunArchive::BestPath() const {
    return (std::filesystem::path(dir_) / kBestRun).string();
}

void RunArchive::Open() {
    opened_ = true;
    const StoredDocument::Wording last{"last run", "the last run", "will keep the next"};
    canSaveLast_ = StoredDocument::Load(LastPath(), last, [](std::string_view text, std::string* error) {
        return Replay::Read(text, nullptr, error);
    });
    const StoredDocument::Wording best{"best run", "the best run", "will keep the next"};
    canSaveBest_ = StoredDocument::Load(BestPath(), best, [this](std::string_view text, std::string* error) {
        Replay stored;
        if (!Replay::Read(text, &stored, error)) return false;
        if (stored.build == BuildIdentity()) bestStages_ = stored.stages;
        return true;
    });
}

void RunArchive::Keep(const Replay& run) {
    if (dir_.empty()) return;
    if (!opened_) Open();
    auto save = [](const Replay& r, const std::string& path) {
        std::string error;
        const bool ok = r.WriteFile(path, &error);
        if (!error.empty()) Log::Warn("runs: " + path + ": " + error);
        return ok;
    };
    // One failed write stops further last-run saves by this object.
    if (canSaveLast_) canSaveLast_ = save(run, LastPath());
    if (canSaveBest_ && (!bestStages_ || run.stages > *bestStages_)) {
        // The mark moves only after a successful write. With 12 stored, another 12 is not written.
        if (save(run, BestPath())) bestStages_ = run.stages;
    }
}

}  // namespace engine
