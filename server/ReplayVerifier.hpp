#pragma once
// The verifier the server runs: each replay is played headless in a fresh game runtime, with caps
// on the frames it may simulate and the CPU time it may take. One replay plays at a time in a
// process (the game's runtime is one per thread of play); requests beyond `maxWaiting` waiting
// are turned away as Busy rather than queued without end. More cores: more processes.
#include <condition_variable>
#include <mutex>

#include "server/RunVerifier.hpp"

namespace server {

class ReplayVerifier : public RunVerifier {
public:
    struct Limits {
        long long maxFrames = 60LL * 60 * 30;
        int maxCpuMs = 10000;
        int maxWaiting = 32;
    };
    explicit ReplayVerifier(Limits limits);

    Verdict Verify(const std::string& replay) override;
    std::string BuildIdentity() const override;

private:
    Verdict Play(const std::string& replay);

    Limits limits_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool playing_ = false;
    int waiting_ = 0;
};

}  // namespace server
