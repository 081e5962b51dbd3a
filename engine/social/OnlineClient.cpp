/*
 * Signs the player in to the leaderboard server, sends runs to it and reads boards and the daily
 * seed back. Submit puts a run in an outbox, on disk or in memory, and Flush starts SendNext,
 * which posts one run at a time and calls itself from the answer until the outbox is empty or a
 * send fails. A posted run leaves the outbox once the server has kept or refused it. Sending needs
 * a sign-in, and a successful SignIn flushes what waited. Answers check alive_ first, since they
 * can arrive after the client is gone.
 */
#include "engine/social/OnlineClient.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/SettingsFile.hpp"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCredentialsVersion = 1;
constexpr std::size_t kMaxReplayBytes = 16 * 1024 * 1024;

std::string Reason(const HttpAnswer& a) {
    if (a.status == 0) return "the server cannot be reached";
    // Parsing without exceptions yields a discarded value for a body that is no JSON, such as an
    // HTML error page, and the status is then reported alone.
    auto doc = json::parse(a.body, nullptr, false);
    std::string why = doc.is_object() && doc.contains("error") && doc["error"].is_string()
                          ? doc["error"].get<std::string>()
                          : std::string();
    return "HTTP " + std::to_string(a.status) + (why.empty() ? "" : ": " + why.substr(0, 200));
}

// "<ms>-<n>-<board>.json" with the board one of ours.
std::string BoardOf(const std::string& file) {
    const auto dash = file.rfind('-');
    const auto dot = file.rfind('.');
    // 001700000000000-000001-daily.json gives daily; a name without a dash or dot, or with the
    // last dot before the last dash, gives nothing and is ignored by Waiting.
    if (dash == std::string::npos || dot == std::string::npos || dot < dash) return "";
    const std::string board = file.substr(dash + 1, dot - dash - 1);
    return board == "all" || board == "daily" ? board : "";
}

}  // namespace

OnlineClient::OnlineClient(std::string serverUrl, std::string dataDir,
                           std::unique_ptr<HttpTransport> transport)
    : serverUrl_(std::move(serverUrl)), dataDir_(std::move(dataDir)), transport_(std::move(transport)) {
    LoadCredentials();
}

std::string OnlineClient::OutboxPath() const {
    return dataDir_.empty() ? std::string() : (fs::path(dataDir_) / kOutboxDir).string();
}

void OnlineClient::LoadCredentials() {
    if (dataDir_.empty()) return;
    const std::string path = (fs::path(dataDir_) / kCredentialsFile).string();
    auto read = SettingsFile::Read(path, 64 * 1024);
    if (read.status == SettingsFile::ReadStatus::Missing) return;
    std::string error;
    auto section = read.status == SettingsFile::ReadStatus::Ok
                       ? SettingsFile::ParseSection(read.text, kCredentialsVersion, "services", &error)
                       : std::nullopt;
    if (!section) {
        Log::Warn("game services: " + path + " is not usable (" + (error.empty() ? read.error : error) +
                  "); signing in again");
        return;
    }
    const json& s = *section;
    // Credentials are for the server that made them; another server means signing in again.
    if (!s.contains("server") || s["server"] != serverUrl_) return;
    // All three fields are checked before one is assigned, so a damaged file leaves the client
    // signed out, not half signed in.
    if (!s.contains("player") || !s["player"].is_number_integer() || !s.contains("token") ||
        !s["token"].is_string() || !s.contains("name") || !s["name"].is_string())
        return;
    player_ = s["player"].get<std::int64_t>();
    token_ = s["token"].get<std::string>();
    name_ = s["name"].get<std::string>();
}

bool OnlineClient::SaveCredentials() {
    // Without a data directory there is nothing to write, and true lets the sign-in stand for this
    // session.
    if (dataDir_.empty()) return true;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    const std::string path = (fs::path(dataDir_) / kCredentialsFile).string();
    json doc = {
        {"version", kCredentialsVersion},
        {"services", {{"server", serverUrl_}, {"player", player_}, {"name", name_}, {"token", token_}}}};
    std::string error;
    if (!SettingsFile::WriteAtomic(path, doc.dump(2) + "\n", &error)) {
        Log::Warn("game services: the sign-in could not be kept: " + error);
        return false;
    }
    // The token is the player's key to their scores: only its owner may read the file.
    chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return true;
}

void OnlineClient::SignIn(const std::string& name, std::function<void(bool ok)> done) {
    json body = {{"name", name}};
    // A weak copy does not keep alive_ going; it expires with the client, and the answer then
    // returns before touching a member.
    std::weak_ptr<bool> alive = alive_;
    transport_->Send(
        {"POST", "/api/v1/players", body.dump(), ""}, [this, alive, done = std::move(done)](HttpAnswer a) {
            if (alive.expired()) return;
            bool ok = false;
            if (a.status == 201) {
                auto doc = json::parse(a.body, nullptr, false);
                if (doc.is_object() && doc.contains("player") && doc["player"].is_number_integer() &&
                    doc.contains("token") && doc["token"].is_string()) {
                    player_ = doc["player"].get<std::int64_t>();
                    token_ = doc["token"].get<std::string>();
                    name_ = doc.value("name", std::string());
                    ok = SaveCredentials();
                    // A sign-in that could not be stored counts as failed, so the player number
                    // just set is cleared again.
                    if (!ok) player_ = 0;
                }
            }
            if (!ok && debug) debug("sign-in failed: " + Reason(a));
            if (done) done(ok);
            if (ok) Flush(nullptr);
        });
}

std::vector<std::string> OnlineClient::Waiting() const {
    std::vector<std::string> out;
    if (dataDir_.empty()) {
        for (const auto& [name, replay] : memoryOutbox_) out.push_back(name);
        return out;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(OutboxPath(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !BoardOf(name).empty()) out.push_back(name);
    }
    // Directory order is unspecified; the zero-padded time stamp at the front makes name order the
    // same as time order.
    std::sort(out.begin(), out.end());
    return out;
}

std::string OnlineClient::Submit(const std::string& replay, const std::string& board) {
    // Any board but daily becomes all, so BoardOf can read the board back from the name.
    const std::string b = board == "daily" ? "daily" : "all";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char stamp[32];
    // At 1700000000000 ms with the counter at 1, a daily run is named
    // 001700000000000-000001-daily.json. The counter tells apart runs stamped within the same
    // millisecond.
    std::snprintf(stamp, sizeof stamp, "%015lld-%06llu", static_cast<long long>(ms),
                  static_cast<unsigned long long>(++counter_ % 1000000));
    const std::string name = std::string(stamp) + "-" + b + ".json";
    if (dataDir_.empty()) {
        memoryOutbox_.emplace_back(name, replay);
    } else {
        std::error_code ec;
        fs::create_directories(OutboxPath(), ec);
        std::string error;
        if (!SettingsFile::WriteAtomic((fs::path(OutboxPath()) / name).string(), replay, &error)) {
            // Still sent now; only a restart before the answer could lose it.
            Log::Warn("game services: the run could not be kept for sending later: " + error);
            memoryOutbox_.emplace_back(name, replay);
        }
    }
    // While another run is being sent this only leaves the new one in the outbox; the answer to a
    // kept or refused run picks it up.
    Flush(nullptr);
    // The name is the key for RunId, which gives 0 until the server has confirmed the run.
    return name;
}

std::int64_t OnlineClient::RunId(const std::string& name) const {
    for (const auto& [kept, id] : kept_)
        if (kept == name) return id;
    return 0;
}

std::string OnlineClient::RunLink(std::int64_t id) const {
    if (id <= 0) return "";
    // An empty server URL means the page's own origin; trailing slashes go, so that a link to run
    // 12 ends in "/?run=12" with one slash.
    std::string base = serverUrl_.empty() ? platform::PageOrigin() : serverUrl_;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return "";
    return base + "/?run=" + std::to_string(id);
}

void OnlineClient::Flush(std::function<void(bool ok)> done) {
    // Callbacks collect here, and the end of the current pass answers them all with one result.
    if (done) flushed_.push_back(std::move(done));
    if (!sending_) SendNext();
}

void OnlineClient::SendNext() {
    auto finish = [this](bool ok) {
        // sending_ is cleared and the list moved out before the callbacks run, because one of them
        // may call Flush and so start a new pass or add to flushed_.
        sending_ = false;
        auto waiting = std::move(flushed_);
        flushed_.clear();
        for (auto& fn : waiting) fn(ok);
    };
    if (!SignedIn()) return finish(false);
    // Runs kept in memory (no data directory, or a failed write) go first, then the files.
    std::string name, replay;
    bool inMemory = false;
    if (!memoryOutbox_.empty()) {
        name = memoryOutbox_.front().first;
        replay = memoryOutbox_.front().second;
        inMemory = true;
    } else {
        const auto files = Waiting();
        if (files.empty()) return finish(true);
        name = files.front();
        auto read = SettingsFile::Read((fs::path(OutboxPath()) / name).string(), kMaxReplayBytes);
        if (read.status != SettingsFile::ReadStatus::Ok) {
            Log::Warn("game services: a waiting run cannot be read and is dropped: " + read.error);
            std::error_code ec;
            fs::remove(fs::path(OutboxPath()) / name, ec);
            return SendNext();
        }
        replay = std::move(read.text);
    }
    // Set before Send and held until the answer, it keeps a second Flush from posting the same run
    // twice.
    sending_ = true;
    std::weak_ptr<bool> alive = alive_;
    transport_->Send(
        {"POST", "/api/v1/runs?board=" + BoardOf(name), replay, token_},
        [this, alive, name, inMemory, finish](HttpAnswer a) {
            if (alive.expired()) return;
            // The server's answer for a run: kept (200) or refused for good (422).
            Trace::Emit("social", {{"what", "submit"}, {"ok", a.status == 200}, {"status", a.status}});
            // 200 and 422 are final, so the run is removed and the next one sent. Other statuses,
            // such as 0 for no answer or 500, keep it and end the pass; the next Submit, Flush or
            // sign-in tries again.
            if (a.status == 200 || a.status == 422) {
                if (a.status == 422 && debug) debug("a run was refused: " + Reason(a));
                if (a.status == 200) Kept(name, a.body);
                if (inMemory) {
                    // Submit only appends, so the front is still the run just answered.
                    memoryOutbox_.erase(memoryOutbox_.begin());
                } else {
                    std::error_code ec;
                    fs::remove(fs::path(OutboxPath()) / name, ec);
                }
                sending_ = false;
                return SendNext();
            }
            if (a.status == 401) {
                // The server no longer knows this player: sign in again, keep the runs.
                player_ = 0;
            }
            if (debug) debug("runs wait to be sent: " + Reason(a));
            finish(false);
        });
}

void OnlineClient::Kept(const std::string& name, const std::string& answer) {
    auto doc = json::parse(answer, nullptr, false);
    // Only a run the server calls verified gets an id; without one RunId keeps returning 0 and
    // RunLink gives an empty string.
    if (!doc.is_object() || doc.value("verified", false) != true || !doc.contains("run") ||
        !doc["run"].is_number_integer())
        return;
    const std::int64_t id = doc["run"].get<std::int64_t>();
    if (id <= 0) return;
    constexpr std::size_t kKeep = 8;
    // The list holds eight runs: the ninth pushes out the oldest, whose RunId is then 0 again.
    if (kept_.size() >= kKeep) kept_.erase(kept_.begin());
    kept_.emplace_back(name, id);
}

void OnlineClient::FetchBoard(const std::string& board, int limit, std::function<void(bool ok, Board)> done) {
    std::string path = "/api/v1/leaderboard?limit=" + std::to_string(limit) + "&board=" + board;
    // A signed-in player also asks for their own entry, which may lie outside the first limit
    // rows.
    if (SignedIn()) path += "&around=" + std::to_string(player_);
    std::weak_ptr<bool> alive = alive_;
    transport_->Send({"GET", path, "", ""}, [this, alive, done = std::move(done)](HttpAnswer a) {
        if (alive.expired()) return;
        Board out;
        auto doc = a.status == 200 ? json::parse(a.body, nullptr, false) : json();
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
            if (debug) debug("the leaderboard could not be read: " + Reason(a));
            return done(false, out);
        }
        out.id = doc.value("board", std::string());
        auto row = [&](const json& e) {
            LeaderboardScreen::Row r;
            if (!e.is_object()) return r;
            r.rank = static_cast<int>(e.value("rank", std::int64_t{0}));
            r.name = e.value("name", std::string());
            r.score = e.value("score", std::int64_t{0});
            // The test for a positive player_ matters: an entry without a player number reads as 0
            // and would match a client whose player_ is 0.
            r.local = e.value("player", std::int64_t{0}) == player_ && player_ > 0;
            return r;
        };
        bool listed = false;
        for (const auto& e : doc["entries"]) {
            out.rows.push_back(row(e));
            listed = listed || out.rows.back().local;
        }
        if (doc.contains("around") && doc["around"].is_object() && doc["around"].contains("entry")) {
            const auto own = row(doc["around"]["entry"]);
            out.playerRank = own.rank;
            // With a limit of 10 and the player at rank 57, the own entry becomes an eleventh row;
            // one already listed is not added twice.
            if (!listed) out.rows.push_back(own);
        }
        done(true, out);
    });
}

void OnlineClient::FetchDaily(std::function<void(std::uint64_t seed)> done) {
    std::weak_ptr<bool> alive = alive_;
    transport_->Send({"GET", "/api/v1/daily", "", ""}, [this, alive, done = std::move(done)](HttpAnswer a) {
        if (alive.expired()) return;
        auto doc = a.status == 200 ? json::parse(a.body, nullptr, false) : json();
        // Only a non-negative integer counts as a seed; otherwise done gets 0, which callers must
        // read as no seed.
        if (!doc.is_object() || !doc.contains("seed") || !doc["seed"].is_number_unsigned()) {
            if (debug) debug("no daily seed: " + Reason(a));
            return done(0);
        }
        done(doc["seed"].get<std::uint64_t>());
    });
}

}  // namespace engine
