#pragma once
// Hands a line of text to the player's device to pass on: the browser's share sheet where there is
// one, else its clipboard; on the desktop the clipboard. Every share goes to the trace as `share`
// {text}, and where it went as `shared` {to: sheet, clipboard, refused or nowhere}.
#include <functional>
#include <string>

#include "engine/platform/Platform.hpp"

namespace engine {

class ShareSheet {
public:
    using Outcome = platform::ShareOutcome;
    // `done` hears where the text went, on the game's thread (it may be a frame or more later).
    static void Share(const std::string& text, std::function<void(Outcome)> done = {});
    // The trace's word for an outcome.
    static const char* Name(Outcome outcome);
};

}  // namespace engine
