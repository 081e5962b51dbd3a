#pragma once
// A piece of a label's text in one style, and a line of such pieces.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct TextRun {
    std::string text;
    float size = 48.0f;  // reference units
    bool bold = false;
    bool hasColor = false;  // else the label's colour
    Color color{1, 1, 1, 1};
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    bool operator==(const TextLine&) const = default;
};

}  // namespace engine
