#pragma once
// What is on disk after a kill, read with the game's own readers, and the states a run may
// legitimately leave behind: every state the sequence of writes passed through.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace reliability {

// Key -> value as the trace spells it (int64 as a number, float as a number or "nan"/"inf").
using State = std::map<std::string, nlohmann::json>;

struct OnDisk {
    bool exists = false;
    State values;
    std::map<std::string, std::string> types;  // key -> "int", "float", "string" or "int64"
};

// Reads <dataDir>/settings.json with engine::Settings. False, with the reason in `problem`, when
// the file is there but not a whole settings file (it does not parse or an entry is dropped).
bool ReadSettings(const std::string& dataDir, OnDisk* out, std::string* problem);

// Everything else a crash must not leave behind: a kept-aside bad file, a leaderboard file the
// game's reader refuses. One line per problem.
std::vector<std::string> CheckDataDir(const std::string& dataDir);

// Whether a save's temporary file (of the settings or the leaderboard) is in `dataDir`.
bool HasTemporaryFile(const std::string& dataDir);

// The state after one write; a null value deletes the key.
State Apply(State state, const std::string& key, const nlohmann::json& value);

// The states a run passes through, starting from `before`, given its writes in order.
std::vector<State> StatesOf(const State& before,
                            const std::vector<std::pair<std::string, nlohmann::json>>& writes);

std::string Describe(const State& state);

}  // namespace reliability
