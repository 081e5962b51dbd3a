/*
 * Lays a label out into rows of textured pieces and draws them, keeping the result until its
 * inputs change. Two slots share one build path: built_ holds what is shown, prepared_ a text
 * expected next, and Rebuild swaps the second in once its text is the current one. Paint builds
 * with a painter and makes textures; MeasurePixels builds without one and gets sizes only, so a
 * later Paint has to build again. Textures go back through Release to the painter that made them.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/automation/Trace.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

Text::Text() {
    raycastTarget = false;
}

Text::~Text() {
    Release(built_);
    Release(prepared_);
}

// Lays nothing out: the next measure or paint sees that built_.text differs. An equal text returns
// early and leaves no trace event.
void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (Trace::Active()) Trace::Emit("text", {{"object", Object().Name()}, {"text", text_}});
}

void Text::SetOpacity(float a) {
    color.a = std::clamp(a, 0.0f, 1.0f);
}

// Gives one line more than there are breaks: "a\n" yields "a" and an empty line, and an empty text
// yields one empty line.
std::vector<TextLine> Text::Lines() const {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text_.find('\n', start);
        TextLine line;
        TextRun run;
        run.text = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        run.size = fontSize;
        run.bold = bold;
        line.runs.push_back(std::move(run));
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Frees the earlier prepared build at once; the new one waits for BuildPrepared, which skips an
// empty text.
void Text::Prepare(std::string next) {
    if (next == preparedText_) return;
    preparedText_ = std::move(next);
    Release(prepared_);
}

void Text::Release(Built& built) {
    // An expired handle means the painter is gone, so its texture ids are dropped without calling
    // it.
    if (const UiPainter::Handle kept = built.painter.lock()) {
        UiPainter* p = *kept;
        for (auto& row : built.rows) {
            for (auto& piece : row.pieces) {
                if (piece.texture) p->DestroyTexture(piece.texture);
            }
        }
    }
    built.rows.clear();
    built.lines.clear();
    // Matches no key made from a real scale, so UpToDate fails until the slot is built again.
    built.scaleKey = -1;
}

void Text::OnDestroy() {
    Release(built_);
    Release(prepared_);
}

bool Text::UpToDate(const Built& built, int scaleKey) const {
    return built.scaleKey == scaleKey && built.text == text_ && built.fontSize == fontSize &&
           built.bold == bold;
}

bool Text::Serves(const Built& built, const UiPainter* painter) {
    return painter ? (!built.measuredOnly && UiPainter::Same(built.painter, painter->Self())) : true;
}

void Text::NoteInputs() {
    built_.text = text_;
    built_.fontSize = fontSize;
    built_.bold = bold;
}

// Tries the cheapest way first: keep the build, take the prepared one, keep it because the lines
// came out equal, and only then lay out anew.
void Text::Rebuild(UiPainter* painter, int scaleKey) {
    const bool samePainter = Serves(built_, painter);
    if (samePainter && UpToDate(built_, scaleKey)) return;
    // The text prepared for this change: shown as it was built, nothing laid out again.
    if (!preparedText_.empty() && Serves(prepared_, painter) && UpToDate(prepared_, scaleKey)) {
        std::swap(built_, prepared_);
        // After the swap this slot holds the text shown before, whose textures are no longer
        // needed.
        Release(prepared_);
        preparedText_.clear();
        return;
    }
    std::vector<TextLine> lines = Lines();
    // An override of Lines() may give equal lines from changed inputs; then the textures stay and
    // only the inputs are noted, which spares the next call this comparison.
    const bool sameText = lines == built_.lines && scaleKey == built_.scaleKey;
    if (sameText && samePainter) {
        NoteInputs();
        return;
    }
    Release(built_);
    const float k = static_cast<float>(scaleKey) / 1000.0f;
    for (const TextLine& line : lines) {
        Row row;
        for (const TextRun& run : line.runs) {
            // The key is the scale in thousandths: at 1500, size 48 becomes 72 pixels. At least 1
            // keeps tiny text from asking for a zero font size.
            const int px = std::max(1, static_cast<int>(std::lround(run.size * k)));
            row.ascent = std::max(row.ascent, Fonts::Ascent(px, run.bold));
            row.height = std::max(row.height, Fonts::LineHeight(px, run.bold));
            // The font's height is already counted above, so a blank line makes no piece but still
            // takes up its space.
            if (run.text.empty()) continue;
            Piece piece;
            piece.hasColor = run.hasColor;
            piece.color = run.color;
            piece.ascent = Fonts::Ascent(px, run.bold);
            if (painter) {
                Fonts::Bitmap bmp;
                // If rendering fails the piece keeps texture 0 and width 0, so Paint neither draws
                // it nor moves on for it.
                if (Fonts::Render(run.text, px, run.bold, &bmp)) {
                    piece.texture = painter->CreateTexture(bmp.width, bmp.height, bmp.rgba.data());
                    piece.width = bmp.width;
                    piece.height = bmp.height;
                    ++texturesMade_;
                }
            } else {
                const Vec2 m = Fonts::Measure(run.text, px, run.bold);
                piece.width = static_cast<int>(m.x);
                piece.height = static_cast<int>(m.y);
            }
            row.width += piece.width;
            row.pieces.push_back(piece);
        }
        built_.rows.push_back(std::move(row));
    }
    built_.lines = std::move(lines);
    NoteInputs();
    built_.scaleKey = scaleKey;
    built_.painter = painter ? painter->Self() : UiPainter::Handle();
    built_.measuredOnly = painter == nullptr;
}

void Text::BuildPrepared(UiPainter* painter, int scaleKey) {
    // The texts must differ: during the swap Rebuild finds the shown build in the prepared slot
    // and must not take it as a match.
    if (preparedText_.empty() || preparedText_ == text_) return;
    // The other slot laid out as if its text were shown, then both put back.
    std::swap(text_, preparedText_);
    std::swap(built_, prepared_);
    const bool ready = Serves(built_, painter) && UpToDate(built_, scaleKey);
    if (!ready) Rebuild(painter, scaleKey);
    std::swap(built_, prepared_);
    std::swap(text_, preparedText_);
}

Vec2 Text::MeasurePixels() {
    const int key = static_cast<int>(std::lround(Canvas::ScaleFactor() * 1000.0f));
    // A painted build that is still current is measured as it is and keeps its textures.
    if (!UpToDate(built_, key)) Rebuild(nullptr, key);
    BuildPrepared(nullptr, key);
    float w = 0, h = 0;
    for (const Row& row : built_.rows) {
        w = std::max(w, static_cast<float>(row.width));
        h += static_cast<float>(row.height);
    }
    return {w, h};
}

void Text::Paint(UiPainter& painter, const UiRect& r, float alpha) {
    const int key = static_cast<int>(std::lround(Canvas::ScaleFactor() * 1000.0f));
    if (!text_.empty()) Rebuild(&painter, key);
    // Runs before the return below, so a label that is blank now can still get its next text
    // ready.
    BuildPrepared(&painter, key);
    if (text_.empty()) return;
    float total = 0;
    for (const Row& row : built_.rows) total += static_cast<float>(row.height);
    float y = r.y;
    // Text taller than the rect sticks out equally at both ends: height 100 with a total of 140
    // starts 20 above it.
    if (valign == VAlign::Middle) y = r.y + (r.h - total) * 0.5f;
    if (valign == VAlign::Bottom) y = r.y + r.h - total;
    for (const Row& row : built_.rows) {
        float x = r.x;
        if (align == Align::Center) x = r.x + (r.w - static_cast<float>(row.width)) * 0.5f;
        if (align == Align::Right) x = r.x + r.w - static_cast<float>(row.width);
        for (const Piece& p : row.pieces) {
            const Color base = TintedColor();
            // A run's own colour replaces the label's but still takes the tint and the label's
            // alpha, so fading the label fades coloured runs too.
            Color c = p.hasColor ? Color(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                                         p.color.a * base.a)
                                 : base;
            c.a *= alpha;
            // Puts all pieces of a row on one baseline: with a row ascent of 40, a piece of ascent
            // 25 starts 15 lower.
            const float top = y + static_cast<float>(row.ascent - p.ascent);
            if (p.texture && c.a > 0.0f) {
                painter.DrawTexture(p.texture,
                                    {std::round(x), std::round(top), static_cast<float>(p.width),
                                     static_cast<float>(p.height)},
                                    c);
            }
            // Moves on for undrawn pieces too, so a transparent run keeps its space.
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(row.height);
    }
}

}  // namespace engine
