#pragma once
// Sets up the game-services client once at start and makes it the engine's social platform.
// It signs nobody in: sign-in happens later, on demand, through the engine's social interface.
#include "core/Singleton.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/social/GameServicesClientConfiguration.hpp"

namespace Tarvel {

class LoginManager : public Singleton<LoginManager> {
public:
    // Builds the configuration, initialises and activates the client, then raises IsCompleteLogin,
    // whose subscribers run inside this call. Once per process, from the start scene, after it has
    // subscribed: a second call changes nothing that a subscriber would hear.
    void Init();

    // False until Init has finished; true for the rest of the process after that.
    engine::BoolReactiveProperty IsCompleteLogin{false};

protected:
    explicit LoginManager(Key key);

private:
    engine::GameServicesClientConfiguration config;
};

extern template class Singleton<LoginManager>;

}  // namespace Tarvel
