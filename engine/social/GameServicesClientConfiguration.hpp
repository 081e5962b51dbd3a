#pragma once
// What the game asks of the game-services client: a value record made by its Builder.
#include <string>
#include <vector>

namespace engine {

class GameServicesClientConfiguration {
public:
    class Builder;

    const std::vector<std::string>& Scopes() const { return scopes_; }
    bool ServerAuthCodeRequested() const { return serverAuthCode_; }
    bool ForceRefresh() const { return forceRefresh_; }
    bool IdTokenRequested() const { return idToken_; }
    bool EmailRequested() const { return email_; }
    bool SavedGamesEnabled() const { return savedGames_; }

private:
    std::vector<std::string> scopes_;
    bool serverAuthCode_ = false;
    bool forceRefresh_ = false;
    bool idToken_ = false;
    bool email_ = false;
    bool savedGames_ = false;
};

class GameServicesClientConfiguration::Builder {
public:
    // An OAuth scope, in the order added ("profile", "email" or a scope URL).
    Builder& AddOauthScope(const std::string& scope);
    // A server authorisation code; `forceRefresh` asks for a new refresh token too.
    Builder& RequestServerAuthCode(bool forceRefresh);
    Builder& RequestIdToken();
    Builder& RequestEmail();
    Builder& EnableSavedGames();
    GameServicesClientConfiguration Build() const { return config_; }

private:
    GameServicesClientConfiguration config_;
};

}  // namespace engine
