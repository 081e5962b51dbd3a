// A browser tab's transport: the page's fetch, same origin (Module.upswingFetch in
// browser-host.js). Requests run side by side in the browser; each answer comes back to the
// transport that sent it through upswing_fetch_done between frames and is delivered through the
// main-thread queue.
#include <emscripten.h>

#include <map>

#include "engine/social/HttpTransport.hpp"

namespace engine {

namespace {

// clang-format off
EM_JS(void, upswing_fetch_start, (void* owner, int id, const char* method, const char* path, const char* body,
                                  int bodyLength, const char* token), {
    Module.upswingFetch(owner, id, UTF8ToString(method), UTF8ToString(path), UTF8ToString(body, bodyLength),
                        UTF8ToString(token));
});
EM_JS(void, upswing_fetch_forget, (void* owner), {
    Module.upswingFetchForget(owner);
});
// clang-format on

}  // namespace

class FetchTransport : public HttpTransport {
public:
    explicit FetchTransport(Deliver deliver) : deliver_(std::move(deliver)) {}

    // Fetches still out are left to finish; the page drops their answers.
    ~FetchTransport() override {
        upswing_fetch_forget(this);
        for (std::size_t i = 0; i < calls_.size(); ++i) Answered();
    }

    void Send(HttpCall call, std::function<void(HttpAnswer)> done) override {
        const int id = ++lastId_;
        calls_[id] = std::move(done);
        Started();
        upswing_fetch_start(this, id, call.method.c_str(), call.path.c_str(), call.body.c_str(),
                            static_cast<int>(call.body.size()), call.token.c_str());
    }

    // The page's answer to request `id`.
    void Done(int id, HttpAnswer answer) {
        auto it = calls_.find(id);
        if (it == calls_.end()) return;
        std::function<void(HttpAnswer)> done = std::move(it->second);
        calls_.erase(it);
        Answered();
        deliver_([done = std::move(done), answer = std::move(answer)] { done(answer); });
    }

private:
    Deliver deliver_;
    std::map<int, std::function<void(HttpAnswer)>> calls_;  // sent and not yet answered, by id
    int lastId_ = 0;
};

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string&, Deliver deliver) {
    return std::make_unique<FetchTransport>(std::move(deliver));
}

}  // namespace engine

// The page's answer to request `id` of the transport `owner`, which is alive (a transport that
// goes tells the page first): its HTTP status (0: none came) and body.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_fetch_done(void* owner, int id, int status, const char* body,
                                                        int length) {
    engine::HttpAnswer answer;
    answer.status = status;
    if (body && length > 0) answer.body.assign(body, static_cast<std::size_t>(length));
    static_cast<engine::FetchTransport*>(owner)->Done(id, std::move(answer));
}
