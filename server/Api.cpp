/*
 * Answers API requests in three layers. Handle refuses form bodies, turns exceptions into error
 * answers and adds the caching header; Route charges the address's allowance and picks a handler
 * by path and method; the handlers check their input and then call the store or the verifier. A
 * submitted run takes the longest path: token, rate limit, size, depth and board name are checked
 * before the verifier plays it, and only a verified run is stored. The store, the verifier and the
 * three rate limiters are shared by all requests.
 */
#include "server/Api.hpp"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/social/LocalLeaderboard.hpp"
#include "server/BoundedJson.hpp"
#include "server/DailySeed.hpp"
#include "server/Tokens.hpp"

namespace server {

namespace {

using nlohmann::json;

constexpr const char* kPrefix = "/api/v1/";
constexpr const char* kAllTime = "all";
constexpr const char* kDailyPrefix = "daily-";

// The replace handler swaps invalid UTF-8 for the replacement character, where the default one
// would throw. Error texts can echo bytes of the request's path, even cut in the middle of a
// character.
ApiResponse Json(int status, const json& body) {
    ApiResponse r;
    r.status = status;
    r.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

ApiResponse Error(int status, const std::string& reason) {
    return Json(status, {{"error", reason}});
}

// The wait appears twice, in the text for people and in Retry-After for clients; both come from
// the number the limiter wrote.
ApiResponse TooMany(int retryAfter, const std::string& what) {
    ApiResponse r = Error(429, "too many " + what + "; try again in " + std::to_string(retryAfter) + " s");
    r.headers.emplace_back("Retry-After", std::to_string(retryAfter));
    return r;
}

// The pointer reaches into the map, so it lasts only as long as the request. Null means the key is
// absent, which callers treat differently from an empty value.
const std::string* Find(const std::multimap<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// A whole positive decimal number no larger than `max`.
std::optional<std::int64_t> PositiveInt(const std::string& text, std::int64_t max) {
    std::int64_t v = 0;
    // from_chars stops at the first character that is no digit, so the end must be the text's own
    // end: "12x" stops after 12 and is refused. "-5" reads as -5 and fails the test against 1, and
    // a number too big for 64 bits sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 || v > max)
        return std::nullopt;
    return v;
}

json EntryJson(const BoardEntry& e) {
    return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}, {"run", e.run}};
}

json EntriesJson(const std::vector<BoardEntry>& entries) {
    // Made an array from the start, so a board without entries is sent as [] and not as null.
    json out = json::array();
    for (const auto& e : entries) out.push_back(EntryJson(e));
    return out;
}

}  // namespace

// The limiters take rates per second, so the per-minute limits are divided by 60: 6 sign-ups a
// minute become 0.1 a second. The store and the verifier are held by reference and must outlive
// this object.
Api::Api(Store& store, RunVerifier& verifier, ApiLimits limits, Clock clock)
    : store_(store),
      verifier_(verifier),
      limits_(limits),
      clock_(std::move(clock)),
      byAddress_(limits.addressPerSecond, limits.addressBurst),
      signups_(limits.signupsPerMinute / 60.0, limits.signupBurst),
      runs_(limits.runsPerMinute / 60.0, limits.runBurst) {}

bool Api::Serves(const std::string& path) {
    // The closing slash in the prefix keeps out paths such as /apiary, while a bare /api is still
    // answered here.
    return path == "/api" || path.rfind("/api/", 0) == 0;
}

std::optional<ApiResponse> Api::RefuseForm(const std::string& method, const std::string& path,
                                           const std::string& contentType) {
    if (!Serves(path) || (method != "POST" && method != "PUT" && method != "PATCH")) return std::nullopt;
    // Only the media type before the semicolon counts, without blanks and in lower case:
    // "Multipart/Form-Data; boundary=x" is compared as "multipart/form-data". With no semicolon,
    // find gives npos and substr keeps the whole text.
    std::string type;
    for (char c : contentType.substr(0, contentType.find(';'))) {
        if (c != ' ' && c != '\t')
            type.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    if (type != "application/x-www-form-urlencoded" && type != "multipart/form-data") return std::nullopt;
    ApiResponse r =
        Error(415, "the body is sent as a form; send it as JSON, with Content-Type: application/json");
    r.headers.emplace_back("Accept-Post", "application/json");
    // Handle returns this answer directly, past the line that adds the header to the others, so it
    // is set here.
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

std::string Api::TransportError(int status) {
    std::string reason;
    switch (status) {
        case 400:
            reason = "the request cannot be read as HTTP";
            break;
        case 413:
            reason = "the body is too large";
            break;
        case 414:
            reason = "the address is too long";
            break;
        case 416:
            reason = "the range cannot be served";
            break;
        case 431:
            reason = "the request's headers are too large";
            break;
        default:
            reason = "the request cannot be served (HTTP " + std::to_string(status) + ")";
            break;
    }
    return json({{"error", reason}}).dump();
}

ApiResponse Api::Handle(const ApiRequest& request) {
    ApiResponse r;
    try {
        const std::string* type = Find(request.headers, "content-type");
        if (auto refused = RefuseForm(request.method, request.path, type ? *type : std::string()))
            return *refused;
        r = Route(request);
    } catch (const StoreError& e) {
        std::cerr << "upswing-server: " << e.what() << '\n';
        r = Error(503, "the leaderboard's storage is unavailable; try again later");
        r.headers.emplace_back("Retry-After", "5");
    } catch (const std::exception& e) {
        // The path is cut to 100 characters to keep the log line short. The exception's text goes
        // to the log only; the client gets a fixed sentence.
        std::cerr << "upswing-server: " << request.method << ' ' << request.path.substr(0, 100) << ": "
                  << e.what() << '\n';
        r = Error(500, "internal error");
    }
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

ApiResponse Api::Route(const ApiRequest& request) {
    int retry = 0;
    // Charged before the path is looked at, so unknown routes and wrong methods use up the
    // allowance too.
    if (!byAddress_.Allow(request.remoteAddress, &retry)) return TooMany(retry, "requests from this address");
    const std::string& path = request.path;
    if (path.rfind(kPrefix, 0) != 0) return Error(404, "no such API; this server speaks /api/v1/");
    const std::string route = path.substr(std::char_traits<char>::length(kPrefix));
    // Nothing returned means the method fits; otherwise the 405 names the right one in its Allow
    // header.
    auto allow = [&](const char* method) -> std::optional<ApiResponse> {
        if (request.method == method) return std::nullopt;
        ApiResponse r = Error(405, std::string("use ") + method + " here");
        r.headers.emplace_back("Allow", method);
        return r;
    };
    if (route == "players") {
        if (auto refused = allow("POST")) return *refused;
        return PostPlayer(request);
    }
    if (route == "runs") {
        if (auto refused = allow("POST")) return *refused;
        return PostRun(request);
    }
    if (route == "leaderboard") {
        if (auto refused = allow("GET")) return *refused;
        return GetLeaderboard(request);
    }
    if (route == "daily") {
        if (auto refused = allow("GET")) return *refused;
        return GetDaily();
    }
    if (route == "status") {
        if (auto refused = allow("GET")) return *refused;
        return GetStatus();
    }
    constexpr std::string_view kRuns = "runs/", kReplay = "/replay";
    // The strict size test asks for at least one character between the two parts, and keeps the
    // subtraction below from wrapping on a short route. "runs/42/replay" has 14 characters against
    // 5 + 7, which leaves the 2 of "42"; "runs//replay" has exactly 12 and falls through to the
    // 404.
    if (route.size() > kRuns.size() + kReplay.size() && route.rfind(kRuns, 0) == 0 &&
        route.compare(route.size() - kReplay.size(), kReplay.size(), kReplay) == 0) {
        if (auto refused = allow("GET")) return *refused;
        return GetReplay(route.substr(kRuns.size(), route.size() - kRuns.size() - kReplay.size()));
    }
    constexpr std::string_view kPlayers = "players/";
    if (route.size() > kPlayers.size() && route.rfind(kPlayers, 0) == 0) {
        if (auto refused = allow("GET")) return *refused;
        return GetPlayer(route.substr(kPlayers.size()));
    }
    return Error(404, "no such API: " + route.substr(0, 60));
}

ApiResponse Api::PostPlayer(const ApiRequest& request) {
    // Parse checks the size as well, but its failures become a 400; testing here first gives the
    // fitting 413.
    if (request.body.size() > limits_.maxPlayerBody) return Error(413, "the body is too large");
    std::string error;
    auto doc = BoundedJson::Parse(request.body, limits_.maxPlayerBody, limits_.maxJsonDepth, &error);
    if (!doc) return Error(400, error);
    // contains has to come before the index, which would insert a null under a missing key.
    if (!doc->is_object() || !doc->contains("name") || !(*doc)["name"].is_string())
        return Error(400, "send {\"name\": \"...\"}");
    // The same rules the game's sign-in applies to a name.
    const std::string name =
        engine::LocalLeaderboard::SanitizeName((*doc)["name"].get_ref<const std::string&>());
    if (name.empty()) return Error(422, "the name has no printable characters");
    // Counted only for requests that would make a player; the address limit covers the rest.
    int retry = 0;
    if (!signups_.Allow(request.remoteAddress, &retry))
        return TooMany(retry, "new players from this address");
    // The store is handed only the hash of the secret, so this answer is the one place where the
    // token is given out.
    const std::string secret = Tokens::NewSecret();
    const std::int64_t id = store_.CreatePlayer(name, Tokens::Hash(secret));
    return Json(201, {{"player", id}, {"name", name}, {"token", Tokens::Format(id, secret)}});
}

ApiResponse Api::PostRun(const ApiRequest& request) {
    const std::string* auth = Find(request.headers, "authorization");
    auto token = auth ? Tokens::FromAuthorization(*auth) : std::nullopt;
    auto parsed = token ? Tokens::Parse(*token) : std::nullopt;
    std::optional<PlayerRecord> player;
    if (parsed) player = store_.FindPlayer(parsed->player);
    // A missing header, an unreadable token, an unknown player and a wrong secret all end in the
    // same 401, so the answer does not tell which ids exist. player is set only when parsed is,
    // which makes the use of parsed valid here.
    if (!player || !Tokens::Matches(parsed->secret, player->tokenHash)) {
        ApiResponse r = Error(401, "a valid player token is needed (Authorization: Bearer TOKEN)");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }
    int retry = 0;
    // Keyed by player and not by address, so one player's runs from several addresses share an
    // allowance. Bodies refused further down have already been counted.
    if (!runs_.Allow(std::to_string(player->id), &retry)) return TooMany(retry, "runs from this player");
    if (request.body.size() > limits_.maxReplayBytes)
        return Error(413, "a replay is at most " + std::to_string(limits_.maxReplayBytes) + " bytes");
    // This only scans brackets; the body goes on to the verifier exactly as it was sent.
    if (BoundedJson::Depth(request.body, limits_.maxJsonDepth) > limits_.maxJsonDepth)
        return Error(422, "invalid replay: it nests too deeply");

    const std::string* boardParam = Find(request.params, "board");
    const bool daily = boardParam && *boardParam == "daily";
    if (boardParam && !daily && *boardParam != kAllTime) return Error(400, "board is 'all' or 'daily'");

    const Verdict verdict = verifier_.Verify(request.body);
    // Failed and Busy say nothing about the run, so they are 503 with a time to retry. Refused is
    // a verdict on the run itself and becomes a 422.
    if (verdict.outcome == Verdict::Outcome::Failed) {
        std::cerr << "upswing-server: a run could not be played: " << verdict.reason << '\n';
        ApiResponse r = Error(503, "the server cannot play runs just now; try again later");
        r.headers.emplace_back("Retry-After", "10");
        return r;
    }
    if (verdict.outcome == Verdict::Outcome::Busy) {
        ApiResponse r = Error(503, "the server is busy verifying other runs; try again soon");
        r.headers.emplace_back("Retry-After", "2");
        return r;
    }
    if (verdict.outcome == Verdict::Outcome::Refused)
        return Json(422, {{"verified", false}, {"error", verdict.reason}, {"score", verdict.score}});

    // For a daily run this value also serves as the mark that no day has matched yet.
    std::string board = kAllTime;
    if (daily) {
        const auto now = clock_();
        // A run started before midnight and sent after it still counts for its own day.
        for (auto when : {now, now - std::chrono::hours(24)}) {
            // Today is tried first, then the day before: Monday's seed sent at 00:05 on Tuesday
            // misses on the first pass and matches on the second, so the run goes on Monday's
            // board.
            const std::string date = DailySeed::Date(when);
            if (DailySeed::For(date) == verdict.seed) board = kDailyPrefix + date;
        }
        if (board == kAllTime)
            return Json(422, {{"verified", false}, {"error", "the run is not on today's daily seed"}});
    }
    const RecordedRun kept =
        store_.AddRun(player->id, board, verdict.score, request.body, Tokens::Hash(request.body));
    // score is this run's own, while best and rank come from the entry the store returned, so
    // score and best can differ.
    return Json(200, {{"verified", true},
                      {"score", verdict.score},
                      {"rank", kept.entry.rank},
                      {"best", kept.entry.score},
                      {"run", kept.run},
                      {"board", board},
                      {"duplicate", kept.duplicate}});
}

ApiResponse Api::GetLeaderboard(const ApiRequest& request) {
    int limit = limits_.defaultBoardLimit;
    if (const std::string* text = Find(request.params, "limit")) {
        auto v = PositiveInt(*text, std::numeric_limits<std::int64_t>::max());
        if (!v) return Error(400, "limit is a whole number from 1");
        // A limit that is too high is lowered, not refused: 500 becomes 100 with the default
        // settings. The minimum is taken in 64 bits, before the cast, so a huge number cannot wrap
        // in int.
        limit = static_cast<int>(std::min<std::int64_t>(*v, limits_.maxBoardLimit));
    }
    std::string board = kAllTime;
    if (const std::string* b = Find(request.params, "board")) {
        if (*b == "daily") {
            // The short name is resolved to a dated one, so the reply tells the client which day
            // it got.
            board = kDailyPrefix + DailySeed::Date(clock_());
        } else if (b->rfind(kDailyPrefix, 0) == 0 && DailySeed::ParseDate(b->substr(6))) {
            // ParseDate has accepted what follows the six characters of "daily-", so the name has
            // the same form as those PostRun writes.
            board = *b;
        } else if (*b != kAllTime) {
            return Error(400, "board is 'all', 'daily' or 'daily-YYYY-MM-DD'");
        }
    }
    json out = {{"board", board}, {"entries", EntriesJson(store_.Top(board, limit))}};
    if (const std::string* around = Find(request.params, "around")) {
        auto player = PositiveInt(*around, std::numeric_limits<std::int64_t>::max());
        if (!player) return Error(400, "around is a player id");
        // A valid id without an entry on this board is no error: around stays null in a 200
        // answer.
        out["around"] = nullptr;
        if (auto entry = store_.EntryOf(board, *player)) {
            out["around"] = {{"rank", entry->rank},
                             {"entry", EntryJson(*entry)},
                             {"entries", EntriesJson(store_.Around(board, *entry, limits_.aroundSpan))}};
        }
    }
    return Json(200, out);
}

ApiResponse Api::GetDaily() {
    // The clock is read once, so date, seed and board agree even if midnight passes meanwhile.
    const std::string date = DailySeed::Date(clock_());
    return Json(200, {{"date", date}, {"seed", DailySeed::For(date)}, {"board", kDailyPrefix + date}});
}

ApiResponse Api::GetReplay(const std::string& id) {
    // A malformed id gets the same 404 as an unknown run, without asking the store.
    auto run = PositiveInt(id, std::numeric_limits<std::int64_t>::max());
    if (!run) return Error(404, "no such run");
    auto replay = store_.Replay(*run);
    if (!replay) return Error(404, "no such run");
    ApiResponse r;
    // The stored replay is the whole body, not wrapped by Json; status and content type keep their
    // defaults, 200 and application/json.
    r.body = std::move(*replay);
    return r;
}

ApiResponse Api::GetPlayer(const std::string& id) {
    auto player = PositiveInt(id, std::numeric_limits<std::int64_t>::max());
    // An id that is no positive number skips the lookup and ends in the same 404 as an unknown
    // player.
    auto found = player ? store_.FindPlayer(*player) : std::nullopt;
    if (!found) return Error(404, "no such player");
    return Json(200,
                {{"player", found->id}, {"name", found->name}, {"runs", store_.PlayerRunCount(found->id)}});
}

ApiResponse Api::GetStatus() {
    return Json(200, {{"api", 1}, {"build", verifier_.BuildIdentity()}, {"storage", store_.Kind()}});
}

}  // namespace server
