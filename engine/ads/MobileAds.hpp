#pragma once
// The ads client's global set-up: the application id and the full-screen pause option.
#include <string>

namespace engine {

class MobileAds {
public:
    // Once, before any load. An empty id is warned about and kept.
    static void Initialize(const std::string& appId);
    static bool Initialized();
    static const std::string& AppId();

    // When true, game time stands still (Runtime::SetTimePaused("ad", true)) while a full-screen ad
    // covers the screen. Read when an ad opens. Off by default.
    static void SetPauseWhileFullScreen(bool pause);
    static bool PauseWhileFullScreen();

    // Back to the state at process start (tests).
    static void Reset();
};

}  // namespace engine
