/*
 * Each call records one request in the builder's configuration and returns the same builder for
 * chaining; Build copies the result, so later calls leave it unchanged.
 */
#include "engine/social/GameServicesClientConfiguration.hpp"

namespace engine {

using Builder = GameServicesClientConfiguration::Builder;

Builder& Builder::AddOauthScope(const std::string& scope) {
    config_.scopes_.push_back(scope);
    return *this;
}

// A repeated call overwrites the flag: true, then false, leaves false.
Builder& Builder::RequestServerAuthCode(bool forceRefresh) {
    config_.serverAuthCode_ = true;
    config_.forceRefresh_ = forceRefresh;
    return *this;
}

Builder& Builder::RequestIdToken() {
    config_.idToken_ = true;
    return *this;
}

Builder& Builder::RequestEmail() {
    config_.email_ = true;
    return *this;
}

Builder& Builder::EnableSavedGames() {
    config_.savedGames_ = true;
    return *this;
}

}  // namespace engine
