/*
 * Holds the ads client's settings in a single State record that the static methods fetch from
 * Services on each call.
 */
#include "engine/ads/MobileAds.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {

struct State {
    bool initialized = false;
    bool pauseWhileFullScreen = false;
    std::string appId;
};

State& Get() {
    return Services::Get<State>();
}

}  // namespace

void MobileAds::Initialize(const std::string& appId) {
    if (appId.empty()) Log::Warn("ads: initialised with an empty application id");
    Get().initialized = true;
    Get().appId = appId;
}

bool MobileAds::Initialized() {
    return Get().initialized;
}

// The reference points into the shared record, so a later Initialize or Reset changes what the
// caller sees; copy the string to keep it.
const std::string& MobileAds::AppId() {
    return Get().appId;
}

void MobileAds::SetPauseWhileFullScreen(bool pause) {
    Get().pauseWhileFullScreen = pause;
}

bool MobileAds::PauseWhileFullScreen() {
    return Get().pauseWhileFullScreen;
}

void MobileAds::Reset() {
    Get() = State();
}

}  // namespace engine
