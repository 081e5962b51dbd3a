#pragma once
// A text label: one style, line breaks at '\n'. Rendered with the UI fonts into textures that
// are kept until the text, size, weight or screen scale changes, so an unchanged label costs only
// its draw calls. Every change of the text goes to the trace as `text` {object, text}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextRun.hpp"

namespace engine {

class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    float fontSize = 48.0f;  // reference units
    bool bold = false;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;

    Text();
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // The colour's alpha, 0 to 1.
    float Opacity() const { return color.a; }
    void SetOpacity(float a);

    // The lines as styled runs (a rich-text label reads its tags here).
    virtual std::vector<TextLine> Lines() const;
    // Size of the laid-out text in pixels at the current scale (0x0 without a font).
    Vec2 MeasurePixels();
    // Textures made so far (tests: an unchanged label makes none).
    int TexturesMade() const { return texturesMade_; }

    void Paint(UiPainter& painter, const UiRect& rect, float alpha) override;
    void OnDestroy() override;

private:
    struct Piece {
        int texture = 0;
        int width = 0, height = 0, ascent = 0;
        bool hasColor = false;
        Color color;
    };
    struct Row {
        std::vector<Piece> pieces;
        int width = 0, height = 0, ascent = 0;
    };
    void Rebuild(UiPainter* painter, int scaleKey);
    void Release();
    // Built from the current text, size and weight at this scale: Lines() would give builtLines_.
    bool UpToDate(int scaleKey) const;
    void NoteInputs();

    std::string text_;
    std::vector<Row> rows_;
    std::vector<TextLine> builtLines_;
    // What builtLines_ came from: checking these spares building the lines again on every paint.
    std::string builtText_;
    float builtFontSize_ = 0;
    bool builtBold_ = false;
    int builtScaleKey_ = -1;
    std::weak_ptr<UiPainter*> painter_;  // the painter the textures belong to
    bool measuredOnly_ = false;
    int texturesMade_ = 0;
};

}  // namespace engine
