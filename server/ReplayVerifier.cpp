#include "server/ReplayVerifier.hpp"

namespace server {

ReplayVerifier::ReplayVerifier(Limits limits) : limits_(limits) {}

Verdict ReplayVerifier::Verify(const std::string& replay) {
    {
        std::unique_lock lock(mutex_);
        if (waiting_ >= limits_.maxWaiting) return {Verdict::Outcome::Busy, 0, 0, 0, "busy"};
        ++waiting_;
        turn_.wait(lock, [&] { return !playing_; });
        --waiting_;
        playing_ = true;
    }
    Verdict v;
    try {
        v = Play(replay);
    } catch (const std::exception& e) {
        v = {Verdict::Outcome::Refused, 0, 0, 0, std::string("invalid replay: ") + e.what()};
    }
    {
        std::lock_guard lock(mutex_);
        playing_ = false;
    }
    turn_.notify_one();
    return v;
}

std::string ReplayVerifier::BuildIdentity() const {
    return "";
}

Verdict ReplayVerifier::Play(const std::string&) {
    return {Verdict::Outcome::Refused, 0, 0, 0, "not yet"};
}

}  // namespace server
