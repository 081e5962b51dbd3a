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

    // Builds `next` beside what the label shows (measured at the next measure, its textures made at
    // the next paint), so that a later SetText(next) finds it ready and costs neither glyph work nor
    // allocations in that frame. An empty `next` lets a prepared text go.
    void Prepare(std::string next);
    const std::string& Prepared() const { return preparedText_; }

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
    // What one text was laid out into, and from what.
    struct Built {
        std::vector<Row> rows;
        std::vector<TextLine> lines;
        // What `lines` came from: checking these spares building the lines again on every paint.
        std::string text;
        float fontSize = 0;
        bool bold = false;
        int scaleKey = -1;
        std::weak_ptr<UiPainter*> painter;  // the painter the textures belong to
        bool measuredOnly = false;
    };
    void Rebuild(UiPainter* painter, int scaleKey);
    // Builds the prepared text into prepared_ (the same work as Rebuild, on the other slot).
    void BuildPrepared(UiPainter* painter, int scaleKey);
    static void Release(Built& built);
    // Built from the current text, size and weight at this scale: Lines() would give built.lines.
    bool UpToDate(const Built& built, int scaleKey) const;
    // `built` serves this painter (null: a measure, which any build serves).
    static bool Serves(const Built& built, const UiPainter* painter);
    void NoteInputs();

    std::string text_;
    Built built_;
    std::string preparedText_;
    Built prepared_;
    int texturesMade_ = 0;
};

}  // namespace engine
