/*
 * Reads the files of a data directory back into values that can be compared with the writes a run
 * made. ReadSettings fills an OnDisk through Spell and TypeOf, CheckDataDir and HasTemporaryFile
 * look at what else lies in the directory, and StatesOf builds the candidate states by repeated
 * Apply. States are compared as JSON, so both sides must spell a value the same way.
 */
#include "tests/reliability/SavedState.hpp"

#include <cmath>
#include <filesystem>
#include <type_traits>
#include <variant>

#include "engine/settings/Settings.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "engine/social/LocalLeaderboard.hpp"

namespace reliability {

namespace {

namespace fs = std::filesystem;

// The trace's spelling of a stored value.
nlohmann::json Spell(const engine::Settings::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            // JSON has no NaN or infinity, hence the strings. Widening to double is exact but
            // keeps the float's rounding: a stored 0.1f equals static_cast<double>(0.1f), not 0.1,
            // so expected values must pass through float too.
            if constexpr (std::is_same_v<T, float>) {
                if (std::isnan(v)) return "nan";
                if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
                return static_cast<double>(v);
            } else {
                return v;
            }
        },
        value);
}

// Goes by the order of the alternatives in Settings::Value, so a change there must be matched
// here. The type is kept apart because an int and an int64 of equal value compare equal as JSON.
const char* TypeOf(const engine::Settings::Value& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        case 2:
            return "string";
        default:
            return "int64";
    }
}

}  // namespace

bool ReadSettings(const std::string& dataDir, OnDisk* out, std::string* problem) {
    *out = OnDisk{};
    const std::string path = (fs::path(dataDir) / "settings.json").string();
    const auto read = engine::SettingsFile::Read(path);
    // No file is a valid outcome, as when the kill came before the first save: exists stays false
    // and the state is empty.
    if (read.status == engine::SettingsFile::ReadStatus::Missing) return true;
    if (read.status != engine::SettingsFile::ReadStatus::Ok) {
        *problem = path + ": " + read.error;
        return false;
    }
    std::string error;
    std::vector<std::string> dropped;
    auto values = engine::Settings::Parse(read.text, &error, &dropped);
    if (!values) {
        *problem = path + " does not parse: " + error + " (" + std::to_string(read.text.size()) + " bytes)";
        return false;
    }
    // Parse can succeed and still leave entries out; that counts as damage here, and the first one
    // is reported. `out` stays empty on every failure.
    if (!dropped.empty()) {
        *problem = path + ": " + dropped.front();
        return false;
    }
    out->exists = true;
    for (const auto& [key, value] : *values) {
        out->values[key] = Spell(value);
        out->types[key] = TypeOf(value);
    }
    return true;
}

std::vector<std::string> CheckDataDir(const std::string& dataDir) {
    std::vector<std::string> problems;
    std::error_code ec;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos)
            problems.push_back("a bad file was kept aside: " + name);
    }
    const std::string board = (fs::path(dataDir) / "leaderboard.json").string();
    const auto read = engine::SettingsFile::Read(board);
    // A missing leaderboard passes both tests and is no problem.
    if (read.status == engine::SettingsFile::ReadStatus::Unreadable) {
        problems.push_back(board + ": " + read.error);
    } else if (read.status == engine::SettingsFile::ReadStatus::Ok) {
        std::string error;
        std::vector<std::string> dropped;
        if (!engine::LocalLeaderboard::Parse(read.text, &error, &dropped)) {
            problems.push_back(board + " does not parse: " + error);
        } else if (!dropped.empty()) {
            problems.push_back(board + ": " + dropped.front());
        }
    }
    return problems;
}

bool HasTemporaryFile(const std::string& dataDir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* file : {"settings.json", "leaderboard.json"}) {
            // Takes the full path of the target file but only the bare name of the entry.
            if (engine::SettingsFile::IsTemporaryOf((fs::path(dataDir) / file).string(), name)) return true;
        }
    }
    return false;
}

// Works on its own copy, so the caller's state is untouched.
State Apply(State state, const std::string& key, const nlohmann::json& value) {
    if (value.is_null()) {
        state.erase(key);
    } else {
        state[key] = value;
    }
    return state;
}

// The order carries meaning: n writes give n + 1 states, oldest first. From {} the writes score=5
// and soundplay=1 give {}, {score 5} and {score 5, soundplay 1}. The harness tells an early state
// from a late one by its index.
std::vector<State> StatesOf(const State& before,
                            const std::vector<std::pair<std::string, nlohmann::json>>& writes) {
    std::vector<State> states{before};
    for (const auto& [key, value] : writes) states.push_back(Apply(states.back(), key, value));
    return states;
}

std::string Describe(const State& state) {
    // Starts as an object so that an empty state prints as {} and not null.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : state) doc[key] = value;
    return doc.dump();
}

}  // namespace reliability
