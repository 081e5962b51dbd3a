/*
 * Supplies the script command that switches the ad network's fill, as a check of the arguments
 * paired with the action.
 */
#include "engine/ads/AdCommands.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/automation/ScriptPlayer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> AdCommands() {
    // Static, so the returned span stays valid after the call.
    static constexpr ScriptPlayer::Command kCommands[] = {
        {"ad-fill",
         [](const std::vector<std::string>& a) {
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             // a[1] is read only once the count check has passed.
             if (e.empty() && a[1] != "on" && a[1] != "off") e = "ad-fill takes on or off";
             return e;
         },
         [](const std::vector<std::string>& a) -> ScriptPlayer::Blocker {
             AdNetwork::SetFill(a[1] == "on");
             return nullptr;
         }},
    };
    return kCommands;
}

}  // namespace engine
