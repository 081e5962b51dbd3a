/*
 * Looks up the active platform on each call and keeps no state of its own. Without one, the player
 * counts as signed out with an empty name, and a sign-in is answered through FailLater.
 */
#include "engine/social/LocalUser.hpp"

#include "engine/social/Social.hpp"

namespace engine {

bool LocalUser::Authenticated() const {
    return Social::ActivePlatform() && Social::ActivePlatform()->Authenticated();
}

std::string LocalUser::UserName() const {
    return Social::ActivePlatform() ? Social::ActivePlatform()->UserName() : std::string();
}

void LocalUser::Authenticate(std::function<void(bool ok)> done) {
    ISocialPlatform* platform = Social::ActivePlatform();
    if (!platform) return Social::FailLater("authenticate", std::move(done));
    platform->Authenticate(Social::Traced("authenticate", std::move(done)));
}

}  // namespace engine
