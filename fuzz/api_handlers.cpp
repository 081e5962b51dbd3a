// The server's request handlers on arbitrary requests: an HTTP-like text (a request line, header
// lines, a blank line, the body) becomes an ApiRequest for the API, on a real SQLite store with a
// real player (the word TOKEN in the input stands for that player's valid token) and the real
// verifier, and the path goes to the page's files too. Every answer is a status the API gives,
// with a JSON body for the API; nothing throws, and nothing outside the page's directory is read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzCheck.hpp"
#include "server/Api.hpp"
#include "server/ReplayVerifier.hpp"
#include "server/StaticFiles.hpp"
#include "server/Store.hpp"

namespace {

// Member order matters: the API is built from the store and the verifier, and members are
// destroyed in reverse, so it goes before them.
struct World {
    std::string dir;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::ReplayVerifier> verifier;
    std::unique_ptr<server::Api> api;
    std::unique_ptr<server::StaticFiles> files;
    std::string token;

    World() {
        // Shared memory when there is some: every write is a synced commit.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        // The process id keeps fuzzers running side by side out of each other's files; remove_all
        // clears what an earlier process with the same id left.
        dir = std::string(base) + "/upswing-fuzz-api-" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/site/sub");
        std::ofstream(dir + "/site/index.html") << "<p>page</p>";
        std::ofstream(dir + "/site/index.html.gz") << "GZ";
        std::ofstream(dir + "/secret") << "outside";
        // A way out of the site from within: the link leads to a file beside the site directory,
        // whose text the last check looks for in served bodies.
        std::filesystem::create_symlink(dir + "/secret", dir + "/site/link");
        store = server::OpenStore("", dir + "/data");
        verifier = std::make_unique<server::ReplayVerifier>(server::ReplayVerifier::Limits{20000, 2000, 4});
        server::ApiLimits limits;
        // The world is shared by all inputs, so counts kept per address or player would carry over
        // from one to the next.
        limits.addressPerSecond = 0;
        limits.signupsPerMinute = 0;
        limits.runsPerMinute = 0;
        api = std::make_unique<server::Api>(*store, *verifier, limits);
        files = std::make_unique<server::StaticFiles>(dir + "/site");
        // Signing up through the API itself gives a token that the store knows. If the sign-up
        // fails, the parse or the conversion of a missing token to a string throws, and the run
        // stops at its first input.
        server::ApiRequest make;
        make.method = "POST";
        make.path = "/api/v1/players";
        make.body = R"({"name":"fuzz"})";
        token = nlohmann::json::parse(api->Handle(make).body)["token"];
    }
    ~World() { std::filesystem::remove_all(dir); }
};

// Built on the first call and kept until exit, so the store carries changes from one input to the
// next. A failed check aborts without running the destructor, which leaves the directory on disk.
World& TheWorld() {
    static World w;
    return w;
}

// Returns the text up to the next newline, less one trailing '\r', and moves pos past it. Without
// a newline it takes the rest and leaves pos at the end, never beyond, where substr would throw.
std::string Line(const std::string& text, std::size_t* pos) {
    const std::size_t end = text.find('\n', *pos);
    std::string line = text.substr(*pos, end == std::string::npos ? std::string::npos : end - *pos);
    *pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The search resumes after the inserted text, so a replacement that contains the word is not
// expanded again. The word must not be empty, since find would match it everywhere.
void Replace(std::string& s, const std::string& word, const std::string& by) {
    for (std::size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + by.size()))
        s.replace(at, word.size(), by);
}

}  // namespace

// Nothing is caught here, so an exception from either handler ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    std::string text(reinterpret_cast<const char*>(data), size);
    Replace(text, "TOKEN", w.token);

    server::ApiRequest req;
    std::size_t pos = 0;
    const std::string first = Line(text, &pos);
    // "GET /a?x=1" gives method GET, path /a and the parameter x=1. Without a space the whole line
    // is the method and the path is empty.
    const std::size_t space = first.find(' ');
    req.method = first.substr(0, space);
    std::string target = space == std::string::npos ? "" : first.substr(space + 1);
    const std::size_t q = target.find('?');
    req.path = target.substr(0, q);
    if (q != std::string::npos) {
        std::string query = target.substr(q + 1);
        std::size_t start = 0;
        // The <= lets the piece after the last '&' through even when it is empty: "a=1&" gives a=1
        // and then an empty name with an empty value.
        while (start <= query.size()) {
            std::size_t amp = query.find('&', start);
            if (amp == std::string::npos) amp = query.size();
            const std::string pair = query.substr(start, amp - start);
            const std::size_t eq = pair.find('=');
            req.params.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
            start = amp + 1;
        }
    }
    // The blank line that ends the headers is consumed too, which leaves pos at the first byte of
    // the body. A line without a colon becomes a header with an empty value.
    for (std::string line = Line(text, &pos); !line.empty() && pos <= text.size(); line = Line(text, &pos)) {
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        req.headers.emplace(name, value);
        if (pos >= text.size()) break;
    }
    req.body = text.substr(std::min(pos, text.size()));
    req.remoteAddress = "127.0.0.1";

    const server::ApiResponse r = w.api->Handle(req);
    static const int kStatuses[] = {200, 201, 400, 401, 404, 405, 413, 422, 429, 503};
    bool known = false;
    for (int s : kStatuses) known = known || r.status == s;
    FUZZ_CHECK(known, "the API answers only with its own statuses");
    // A served replay is exempt from the JSON checks, but a refusal on the same path is not.
    const bool replayBody = r.status == 200 && req.path.find("/replay") != std::string::npos;
    if (!replayBody) {
        // With exceptions off, malformed text comes back as a discarded value, so it fails the
        // named check below instead of throwing.
        const auto doc = nlohmann::json::parse(r.body, nullptr, false);
        FUZZ_CHECK(!doc.is_discarded() && doc.is_object(), "every answer but a replay is a JSON object");
        if (r.status >= 400) FUZZ_CHECK(doc.contains("error"), "a refusal says why");
    }

    const server::ApiResponse f = w.files->Serve(req.method, req.path, "gzip");
    FUZZ_CHECK(f.status == 200 || f.status == 404 || f.status == 405, "the files answer 200, 404 or 405");
    FUZZ_CHECK(f.body.find("outside") == std::string::npos, "nothing outside the page's directory is read");
    return 0;
}
