// A host without a network client (the node build the tests run): every request is unreachable,
// so the game behaves as it does offline.
#include "engine/social/HttpTransport.hpp"

namespace engine {

namespace {

class NoTransport : public HttpTransport {
public:
    explicit NoTransport(Deliver deliver) : deliver_(std::move(deliver)) {}
    void Send(HttpCall, std::function<void(HttpAnswer)> done) override {
        deliver_([done = std::move(done)] { done(HttpAnswer{}); });
    }

private:
    Deliver deliver_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string&, Deliver deliver) {
    return std::make_unique<NoTransport>(std::move(deliver));
}

}  // namespace engine
