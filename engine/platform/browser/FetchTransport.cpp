// A browser tab's transport: the page's fetch, same origin (Module.upswingFetch in
// browser-host.js). Requests run side by side in the browser; each answer comes back through
// upswing_fetch_done between frames and is delivered through the main-thread queue.
#include <emscripten.h>

#include <map>

#include "engine/social/HttpTransport.hpp"

namespace engine {

namespace {

class FetchTransport;

struct Pending {
    FetchTransport* owner;
    std::function<void(HttpAnswer)> done;
};

// Requests sent and not yet answered, by the id the page answers with.
std::map<int, Pending>& InFlightCalls() {
    static std::map<int, Pending> calls;
    return calls;
}

int g_nextId = 0;

// clang-format off
EM_JS(void, upswing_fetch_start, (int id, const char* method, const char* path, const char* body,
                                  int bodyLength, const char* token), {
    Module.upswingFetch(id, UTF8ToString(method), UTF8ToString(path), UTF8ToString(body, bodyLength),
                        UTF8ToString(token));
});
// clang-format on

class FetchTransport : public HttpTransport {
public:
    explicit FetchTransport(Deliver deliver) : deliver_(std::move(deliver)) {}

    // Fetches still out are left to finish; their answers are dropped.
    ~FetchTransport() override {
        auto& calls = InFlightCalls();
        for (auto it = calls.begin(); it != calls.end();) {
            if (it->second.owner != this) {
                ++it;
                continue;
            }
            it = calls.erase(it);
            Answered();
        }
    }

    void Send(HttpCall call, std::function<void(HttpAnswer)> done) override {
        const int id = ++g_nextId;
        InFlightCalls()[id] = {this, std::move(done)};
        Started();
        upswing_fetch_start(id, call.method.c_str(), call.path.c_str(), call.body.c_str(),
                            static_cast<int>(call.body.size()), call.token.c_str());
    }

    // The page's answer to request `id`.
    static void Done(int id, HttpAnswer answer) {
        auto& calls = InFlightCalls();
        auto it = calls.find(id);
        if (it == calls.end()) return;  // its transport has gone
        Pending pending = std::move(it->second);
        calls.erase(it);
        Answered();
        pending.owner->deliver_(
            [done = std::move(pending.done), answer = std::move(answer)] { done(answer); });
    }

private:
    Deliver deliver_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string&, Deliver deliver) {
    return std::make_unique<FetchTransport>(std::move(deliver));
}

}  // namespace engine

// The page's answer to request `id`: its HTTP status (0: none came) and body.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_fetch_done(int id, int status, const char* body, int length) {
    engine::HttpAnswer answer;
    answer.status = status;
    if (body && length > 0) answer.body.assign(body, static_cast<std::size_t>(length));
    engine::FetchTransport::Done(id, std::move(answer));
}
