/*
 * Turns marked-up text into lines of styled runs in one pass from left to right. Parse keeps a
 * stack of styles: an opening tag pushes a changed copy of the top one, its closing tag pops it,
 * and text takes the style on top. Lines parses afresh on each call, and PlainText joins the text
 * of those runs.
 */
#include "engine/ui/RichText.hpp"

#include <charconv>
#include <optional>

namespace engine {

namespace {

// Holds the complete style in force, not just the change, so popping an entry restores the one
// before. kind records which tag pushed it.
struct Style {
    float size;
    bool bold;
    bool hasColor;
    Color color;
    enum class Kind { Base, Size, Color, Bold } kind;
};

std::optional<Color> ParseHex(std::string_view v) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    // Alpha stays 255 when only six digits are given, so #FF8000 becomes 255, 128, 0, 255.
    unsigned bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        auto [p, ec] = std::from_chars(v.data() + 1 + i * 2, v.data() + 3 + i * 2, bytes[i], 16);
        // Both digits must be used up: from_chars accepts "1g" as 1 and stops early, which only
        // the pointer check catches.
        if (ec != std::errc() || p != v.data() + 3 + i * 2) return std::nullopt;
    }
    return Color::FromBytes(static_cast<int>(bytes[0]), static_cast<int>(bytes[1]),
                            static_cast<int>(bytes[2]), static_cast<int>(bytes[3]));
}

std::optional<float> ParseSize(std::string_view v) {
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value has to be a number, so "12px" fails. Writing the test as !(f > 0) also turns
    // away NaN.
    if (ec != std::errc() || p != v.data() + v.size() || !(f > 0) || f > 4096) return std::nullopt;
    return f;
}

}  // namespace

std::vector<TextLine> RichText::Parse(const std::string& s, float baseSize, bool baseBold) {
    std::vector<Style> stack{{baseSize, baseBold, false, {}, Style::Kind::Base}};
    std::vector<TextLine> lines(1);
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Style& st = stack.back();
        auto& runs = lines.back().runs;
        // Joins text of equal style into one run, for example when a tag that was not understood
        // splits a sentence into pieces.
        if (!runs.empty() && runs.back().size == st.size && runs.back().bold == st.bold &&
            runs.back().hasColor == st.hasColor && runs.back().color == st.color) {
            runs.back().text.append(piece);
            return;
        }
        TextRun r;
        r.text = std::string(piece);
        r.size = st.size;
        r.bold = st.bold;
        r.hasColor = st.hasColor;
        r.color = st.color;
        runs.push_back(std::move(r));
    };
    auto close = [&](Style::Kind kind) {
        // Only the innermost tag can close, and the base style is never popped. In
        // "<b><size=20>x</b>" the last tag does not match the top entry, so it stays as text.
        if (stack.size() > 1 && stack.back().kind == kind) {
            stack.pop_back();
            return true;
        }
        return false;
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            if (lines.back().runs.empty()) {
                TextRun r;  // an empty line keeps the height of its style
                r.size = stack.back().size;
                r.bold = stack.back().bold;
                lines.back().runs.push_back(r);
            }
            lines.emplace_back();
            ++i;
            continue;
        }
        if (s[i] == '<') {
            const size_t end = s.find('>', i);
            if (end != std::string::npos) {
                const std::string_view tag(s.data() + i + 1, end - i - 1);
                Style next = stack.back();
                bool ok = false;
                if (tag == "b") {
                    next.bold = true;
                    next.kind = Style::Kind::Bold;
                    stack.push_back(next);
                    ok = true;
                } else if (tag.starts_with("size=")) {
                    if (auto sz = ParseSize(tag.substr(5))) {
                        next.size = *sz;
                        next.kind = Style::Kind::Size;
                        stack.push_back(next);
                        ok = true;
                    }
                } else if (tag.starts_with("color=")) {
                    if (auto c = ParseHex(tag.substr(6))) {
                        next.hasColor = true;
                        next.color = *c;
                        next.kind = Style::Kind::Color;
                        stack.push_back(next);
                        ok = true;
                    }
                } else if (tag == "/b") {
                    ok = close(Style::Kind::Bold);
                } else if (tag == "/size") {
                    ok = close(Style::Kind::Size);
                } else if (tag == "/color") {
                    ok = close(Style::Kind::Color);
                }
                if (ok) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Searching from i + 1 takes a rejected '<' as ordinary text and moves on by at least one
        // character, so the loop ends. In "a<b" the pieces are "a" and "<b".
        const size_t next = s.find_first_of("<\n", i + 1);
        const size_t stop = next == std::string::npos ? s.size() : next;
        emit(std::string_view(s.data() + i, stop - i));
        i = stop;
    }
    // Gives the last line a run too, so every returned line has at least one. Empty input yields
    // one line with one empty run, and a trailing '\n' adds such a line.
    if (lines.back().runs.empty()) {
        TextRun r;
        r.size = stack.back().size;
        r.bold = stack.back().bold;
        lines.back().runs.push_back(r);
    }
    return lines;
}

std::vector<TextLine> RichText::Lines() const {
    return Parse(GetText(), fontSize, bold);
}

std::string RichText::PlainText() const {
    std::string out;
    const auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only, so the output has as many as the markup.
        if (i) out += '\n';
        for (const auto& r : lines[i].runs) out += r.text;
    }
    return out;
}

}  // namespace engine
