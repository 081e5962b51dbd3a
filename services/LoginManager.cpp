/*
 * Builds the game-services configuration, installs it in the engine's platform instance and
 * activates that platform, then raises a flag for subscribers.
 */
#include "services/LoginManager.hpp"

#include "core/SingletonInstance.hpp"
#include "engine/social/GameServicesPlatform.hpp"

namespace Tarvel {

namespace {
constexpr const char* kGamesScope = "https://www.googleapis.com/auth/games";
constexpr const char* kPlusLoginScope = "https://www.googleapis.com/auth/plus.login";
}  // namespace

LoginManager::LoginManager(Key key) : Singleton(key) {
    IsCompleteLogin.SetTraceName("IsCompleteLogin");
}

void LoginManager::Init() {
    config = engine::GameServicesClientConfiguration::Builder()
                 .AddOauthScope("profile")
                 .AddOauthScope("email")
                 .AddOauthScope(kGamesScope)
                 .AddOauthScope(kPlusLoginScope)
                 .RequestServerAuthCode(false)
                 .RequestIdToken()
                 .RequestEmail()
                 .EnableSavedGames()
                 .Build();
    engine::GameServicesPlatform::InitializeInstance(config);
    engine::GameServicesPlatform::Instance().DebugLogEnabled = true;
    engine::GameServicesPlatform::Activate();
    // Has to stay last: subscribers run inside this assignment and may use the platform at once,
    // so it must already be active.
    IsCompleteLogin = true;
}

// Pairs with the header's `extern template`: Singleton's members for this class are instantiated
// here.
template class Singleton<LoginManager>;

}  // namespace Tarvel
