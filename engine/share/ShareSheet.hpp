#pragma once
// Hands a line of text to the player's device to pass on: the browser's share sheet where there is
// one, else its clipboard; on the desktop the clipboard. Every share goes to the trace as `share`
// {text}.
#include <string>

namespace engine {

class ShareSheet {
public:
    static void Share(const std::string& text);
};

}  // namespace engine
