#pragma once
// A label with markup: line breaks ('\n'), <size=N>...</size> (reference units),
// <color=#RRGGBB> or <color=#RRGGBBAA>...</color>, <b>...</b>. Tags nest; a tag it does not
// understand, or a closing tag without its opening one, shows as written.
#include "engine/ui/Text.hpp"

namespace engine {

class RichText : public Text {
public:
    std::vector<TextLine> Lines() const override;
    // The text without its tags.
    std::string PlainText() const;
    static std::vector<TextLine> Parse(const std::string& markup, float baseSize, bool baseBold);
};

}  // namespace engine
