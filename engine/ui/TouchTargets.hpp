#pragma once
// What a finger and an eye meet on screen now: every button that takes a tap (active, on a visible
// canvas, interactable) with its rect in screen pixels, and every label shown with the height of
// its type in screen pixels. Tests measure touch-target sizes and text sizes with it, on the
// desktop and in a browser (where the host hands it to the page as JSON).
#include <string>
#include <vector>

#include "engine/ui/UiRect.hpp"

namespace engine {

class TouchTargets {
public:
    struct Target {
        std::string name;
        UiRect rect;  // screen pixels, origin top-left
    };
    struct Label {
        std::string name;
        std::string text;
        float fontPx = 0;  // the type's size in screen pixels
    };
    static std::vector<Target> Buttons();
    static std::vector<Label> Labels();
    // {"screen":[w,h],"buttons":[{"name","x","y","w","h"}...],"labels":[{"name","text","px"}...]}
    static std::string Json();
};

}  // namespace engine
