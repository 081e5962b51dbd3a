#pragma once
// The local player as the engine's social interface sees it; served by the active platform.
#include <functional>
#include <string>

namespace engine {

class LocalUser {
public:
    // False while no platform is active.
    bool Authenticated() const;
    std::string UserName() const;
    // `done` runs through the main-thread queue; with no active platform it gets false.
    void Authenticate(std::function<void(bool ok)> done);
};

}  // namespace engine
