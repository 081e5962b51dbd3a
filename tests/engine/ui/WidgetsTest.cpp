#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiPainter.hpp"
#include "tests/support/AllocationCounter.hpp"

namespace {

using engine::Color;
using engine::RichText;
using engine::Text;
using engine::TextLine;
using engine::TextRun;
using engine::UiRect;
using engine::Vec2;

// Counts what the UI asks of a painter; textures are only ids.
class CountingPainter : public engine::UiPainter {
public:
    void FillRoundedRect(const UiRect&, float, Color) override {}
    void FillCircle(Vec2, float, Color) override {}
    void Ring(Vec2, float, float, Color) override {}
    void Arc(Vec2, float, float, float, float, Color) override {}
    int CreateTexture(int, int, const std::uint32_t*) override {
        // Ids start at 1 because the counter is raised before it is returned, so 0 is never handed
        // out.
        ++created;
        return ++nextId;
    }
    void DestroyTexture(int) override { ++destroyed; }
    void DrawTexture(int, const UiRect& r, Color tint) override {
        // Just the latest rect and tint are kept. After a paint with several draws they describe
        // the last one, which is why tests that read them either draw a single label or know which
        // run comes last.
        ++drawn;
        lastRect = r;
        lastTint = tint;
    }
    void SetClip(const UiRect*) override {}

    int created = 0, destroyed = 0, drawn = 0, nextId = 0;
    UiRect lastRect;
    Color lastTint;
};

class WidgetsTest : public uitest::UiFixture {
protected:
    // The fonts are the fixture's runtime's, and go with it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init(&error)) << error;
    }
    template <class T>
    T* Add(const std::string& name, Vec2 pos = {540, 960}, Vec2 size = {600, 200}) {
        if (!canvas) canvas = MakeCanvas("Canvas");
        return MakeBox(name, canvas, pos, size)->template AddComponent<T>();
    }
    void Paint() { engine::UISystem::PaintAll(painter); }

    engine::SceneObject* canvas = nullptr;
    CountingPainter painter;
};

TEST_F(WidgetsTest, EveryTextChangeIsTracedWithTheObjectName) {
    Text* label = Add<Text>("ScoreText");
    label->SetText("12");
    label->SetText("12");  // unchanged: no event
    // Clearing the text is a change like any other, so it is traced with an empty string.
    label->SetText("");
    label->SetText("Best 40");
    const auto lines = trace.Events("text");
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"12", "", "Best 40"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["object"], "ScoreText");
        EXPECT_EQ(lines[i]["text"], expected[i]);
    }
}

TEST_F(WidgetsTest, AnUnchangedLabelMakesNoNewTextures) {
    Text* label = Add<Text>("Label");
    label->SetText("Tap to start");
    Paint();
    ASSERT_EQ(label->TexturesMade(), 1);
    EXPECT_EQ(painter.drawn, 1);
    // Colour, opacity and position are a tint and a rect: still the same texture.
    label->color = Color::FromBytes(255, 200, 0);
    label->SetOpacity(0.5f);
    label->Object().GetComponent<engine::RectTransform>()->anchoredPosition.x += 100;
    for (int i = 0; i < 5; ++i) Paint();
    EXPECT_EQ(label->TexturesMade(), 1);
    // One draw from the first paint plus five from the loop: the label is drawn each time although
    // its texture is reused.
    EXPECT_EQ(painter.drawn, 6);
    EXPECT_NEAR(painter.lastTint.a, 0.5f, 1e-6f);
    EXPECT_NEAR(painter.lastTint.g, 200 / 255.0f, 1e-6f);

    // What changes the glyphs makes new ones and lets the old go.
    label->SetText("Tap again");
    Paint();
    EXPECT_EQ(label->TexturesMade(), 2);
    // Two textures made and one destroyed leaves one alive, so replaced textures do not pile up.
    EXPECT_EQ(painter.destroyed, 1);
    label->fontSize = 80;
    Paint();
    EXPECT_EQ(label->TexturesMade(), 3);
    engine::Screen::SetSize(540, 960);  // a new scale re-renders at the new pixel size
    Paint();
    EXPECT_EQ(label->TexturesMade(), 4);
    // A label at opacity 0 is not drawn at all.
    const int drawn = painter.drawn;
    label->SetOpacity(0);
    Paint();
    EXPECT_EQ(painter.drawn, drawn);
    EXPECT_EQ(label->TexturesMade(), 4);
}

// A text prepared ahead is laid out (and painted) beside the shown one, so the change to it costs
// no glyph work, texture or allocation in its frame, and shows what building it afresh shows.
TEST_F(WidgetsTest, APreparedTextIsShownWithoutWorkInTheFrameItChangesIn) {
    Text* label = Add<Text>("Best");
    Text* fresh = Add<Text>("Fresh");
    label->SetText("NEW BEST!");
    fresh->SetText("BEST 46");
    label->Prepare("BEST 12");
    label->Prepare("BEST 46");  // a later catch: the earlier preparation goes
    Paint();
    const Vec2 word = label->MeasurePixels();
    EXPECT_EQ(label->TexturesMade(), 2);  // the word, and the last text prepared at the paint
    EXPECT_EQ(painter.destroyed, 0);
    label->SetText("BEST 46");  // traced: the fixture's trace allocates, the game's need not
    {
        alloctest::CountAllocations count;
        const Vec2 m = label->MeasurePixels();
        EXPECT_EQ(count.Count(), 0);
        EXPECT_EQ(m.x, fresh->MeasurePixels().x);
        EXPECT_EQ(m.y, fresh->MeasurePixels().y);
        EXPECT_NE(m.x, word.x);
    }
    Paint();
    EXPECT_EQ(label->TexturesMade(), 2);
    EXPECT_EQ(painter.destroyed, 1);  // the word's texture
    EXPECT_EQ(label->Prepared(), "");

    // Prepared at a scale or weight the label no longer has: built again, still right.
    label->Prepare("BEST 47");
    label->MeasurePixels();
    label->bold = true;
    label->SetText("BEST 47");
    fresh->bold = true;
    fresh->SetText("BEST 47");
    EXPECT_EQ(label->MeasurePixels().x, fresh->MeasurePixels().x);
    // Measured only, never painted: a paint makes its texture then.
    const int made = label->TexturesMade();
    label->Prepare("BEST 48");
    label->MeasurePixels();
    label->SetText("BEST 48");
    Paint();
    EXPECT_EQ(label->TexturesMade(), made + 1);
    EXPECT_EQ(painter.drawn > 0, true);
}

// Each weight is one face whose size is set at each use: going between sizes and weights must give
// what that size gives alone, never the glyphs or metrics of the size used before.
TEST_F(WidgetsTest, TextAtASizeIsTheSameWhateverSizeCameBefore) {
    using engine::Fonts;
    Fonts::Bitmap big, small, bigAgain, bold;
    ASSERT_TRUE(Fonts::Render("Best 40", 48, false, &big));
    ASSERT_TRUE(Fonts::Render("Best 40", 20, false, &small));
    ASSERT_TRUE(Fonts::Render("Best 40", 48, true, &bold));
    EXPECT_LT(small.width, big.width);
    EXPECT_LT(Fonts::LineHeight(20, false), Fonts::LineHeight(48, false));
    ASSERT_TRUE(Fonts::Render("Best 40", 48, false, &bigAgain));
    EXPECT_EQ(bigAgain.width, big.width);
    EXPECT_EQ(bigAgain.height, big.height);
    EXPECT_TRUE(bigAgain.rgba == big.rgba);
    EXPECT_TRUE(bold.rgba != big.rgba);
    EXPECT_EQ(Fonts::Measure("Best 40", 20, false).x, static_cast<float>(small.width));
    EXPECT_EQ(Fonts::Measure("Best 40", 48, false).x, static_cast<float>(big.width));
}

TEST_F(WidgetsTest, TextIsAlignedInsideItsRect) {
    struct Case {
        Text::Align align;
        Text::VAlign valign;
    };
    // Each pass pairs one horizontal with one vertical setting, so three passes cover every value
    // of both that is tested here.
    const Case cases[] = {{Text::Align::Left, Text::VAlign::Top},
                          {Text::Align::Center, Text::VAlign::Middle},
                          {Text::Align::Right, Text::VAlign::Bottom}};
    for (const Case& c : cases) {
        // A fresh painter per pass starts the draw count at 0, so exactly one draw is expected
        // each time.
        CountingPainter p;
        Text* label = Add<Text>("Aligned", {540, 960}, {800, 400});  // screen rect x 140..940, y 760..1160
        label->align = c.align;
        label->valign = c.valign;
        label->SetText("Hi");
        engine::UISystem::PaintAll(p);
        ASSERT_EQ(p.drawn, 1);
        const UiRect r = p.lastRect;
        SCOPED_TRACE(std::to_string(static_cast<int>(c.align)));
        if (c.align == Text::Align::Left) {
            EXPECT_NEAR(r.x, 140, 1);
        }
        if (c.align == Text::Align::Center) {
            EXPECT_NEAR(r.x + r.w / 2, 540, 1);
        }
        if (c.align == Text::Align::Right) {
            EXPECT_NEAR(r.x + r.w, 940, 1);
        }
        if (c.valign == Text::VAlign::Top) {
            EXPECT_NEAR(r.y, 760, 1);
        }
        if (c.valign == Text::VAlign::Middle) {
            EXPECT_NEAR(r.y + r.h / 2, 960, 2);
        }
        if (c.valign == Text::VAlign::Bottom) {
            EXPECT_NEAR(r.y + r.h, 1160, 2);
        }
        // The label has to be gone before the next pass. Otherwise the next paint would draw both
        // labels and the check for a single draw would fail.
        rt.Destroy(&label->Object());
        Frames();
    }
}

// Builds an expected run. Without a hex value hasColor keeps its default, which stands for text
// that has no colour tag around it.
TextRun Styled(const std::string& text, float size, bool bold = false, const char* hex = nullptr) {
    TextRun r;
    r.text = text;
    r.size = size;
    r.bold = bold;
    if (hex) {
        // The six digits are read as one number and split into bytes: FF8000 gives red 255, green
        // 128, blue 0.
        unsigned v = std::stoul(hex, nullptr, 16);
        r.hasColor = true;
        r.color = Color::FromBytes((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    }
    return r;
}

TEST(RichTextParse, TagsLineBreaksAndWhatShowsAsWritten) {
    using Lines = std::vector<TextLine>;
    struct Case {
        const char* markup;
        Lines lines;
    };
    const Case cases[] = {
        {"plain", {{{Styled("plain", 40)}}}},
        {"one\ntwo", {{{Styled("one", 40)}}, {{Styled("two", 40)}}}},
        {"a\n\nb",
         {{{Styled("a", 40)}}, {{Styled("", 40)}}, {{Styled("b", 40)}}}},  // the empty line keeps a height
        {"<b>Best</b> 12", {{{Styled("Best", 40, true), Styled(" 12", 40)}}}},
        {"<size=80>Big</size>", {{{Styled("Big", 80)}}}},
        {"<color=#FF8000>hot</color>", {{{Styled("hot", 40, false, "FF8000")}}}},
        {"<size=60><b>x<color=#00FF00>y</color></b></size>z",
         {{{Styled("x", 60, true), Styled("y", 60, true, "00FF00"), Styled("z", 40)}}}},
        {"<size=60>a\nb</size>", {{{Styled("a", 60)}}, {{Styled("b", 60)}}}},  // styles run across lines
        // Unknown tags, bad values, stray and mismatched closers show as written.
        {"<i>x</i>", {{{Styled("<i>x</i>", 40)}}}},
        {"<size=-3>x", {{{Styled("<size=-3>x", 40)}}}},
        {"<color=red>x", {{{Styled("<color=red>x", 40)}}}},
        {"x</b>", {{{Styled("x</b>", 40)}}}},
        {"<b>x</size>", {{{Styled("x</size>", 40, true)}}}},
        {"a < b", {{{Styled("a < b", 40)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // 40 and false are the size and boldness that text outside any tag gets, which is why
        // untagged runs are expected at size 40 and not bold.
        EXPECT_EQ(RichText::Parse(c.markup, 40, false), c.lines);
    }
}

TEST_F(WidgetsTest, RichTextDrawsOneTexturePerStyledRunAndTracesItsMarkup) {
    RichText* label = Add<RichText>("Title");
    label->SetText("<b>Best</b> <color=#FFC857>40</color>\nnew");
    EXPECT_EQ(label->PlainText(), "Best 40\nnew");
    Paint();
    EXPECT_EQ(label->TexturesMade(), 4);  // "Best", " ", "40", "new"
    EXPECT_EQ(painter.drawn, 4);
    // The coloured run keeps its colour under the label's opacity.
    EXPECT_NEAR(painter.lastTint.r, 1.0f, 1e-6f);  // "new": the label's white
    // Setting the text once gives one event, however many runs it is split into, and the event
    // carries the markup and not the plain text.
    ASSERT_EQ(trace.Count("text"), 1);
    EXPECT_EQ(trace.Events("text")[0]["text"], "<b>Best</b> <color=#FFC857>40</color>\nnew");
    // Two lines are taller than one.
    Text* one = Add<Text>("One");
    one->SetText("Best 40");
    EXPECT_GT(label->MeasurePixels().y, one->MeasurePixels().y * 1.5f);
}

TEST_F(WidgetsTest, ToggleStreamGivesTheCurrentValueFirstThenEveryChange) {
    auto* toggle = Add<engine::Toggle>("SoundToggle");
    auto* check = MakeBox("Check", &toggle->Object(), {50, 50}, {40, 40})->GetComponent<engine::Image>();
    toggle->checkmark = check;
    // Set before anyone subscribes, so true is the current value that the first subscriber is
    // handed at once.
    toggle->SetIsOn(true);
    std::vector<bool> all, changes;
    toggle->OnValueChanged().Subscribe([&](const bool& v) { all.push_back(v); }).AddTo(toggle);
    toggle->OnValueChanged().SubscribeChanges([&](const bool& v) { changes.push_back(v); }).AddTo(toggle);
    EXPECT_EQ(all, std::vector<bool>{true});
    // SubscribeChanges skips the current value, so this list stays empty until the first tap.
    EXPECT_TRUE(changes.empty());

    Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(toggle->Object(), &c));
    Tap(c);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOn(false);  // no change, no notification
    Tap(c);
    EXPECT_TRUE(check->Enabled());
    toggle->SetInteractable(false);
    Tap(c);
    EXPECT_TRUE(toggle->IsOn());
    // The starting true, then one entry for each of the two taps that took effect. Setting the
    // same value again and tapping while not interactable add nothing.
    EXPECT_EQ(all, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, SliderClampsFollowsThePointerAndShowsItsFill) {
    auto* slider = Add<engine::Slider>("Volume", {540, 960}, {1000, 60});  // screen x 40..1040
    auto* fill = MakeBox("Fill", &slider->Object(), {0, 0}, {0, 0})->GetComponent<engine::RectTransform>();
    fill->Stretch();
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->OnValueChanged().Subscribe([&](const float& v) { seen.push_back(v); }).AddTo(slider);

    struct Case {
        float set, value;
    };
    // The order matters. 7 is clamped to 1, and NAN then leaves the value as it was, so 1 is
    // expected because of the case before it. The final 1 repeats the current value.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{7, 1}, Case{NAN, 1}, Case{1, 1}}) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.value) << c.set;
        EXPECT_EQ(fill->anchorMax.x, c.value);
    }
    // Five calls give three entries. The list begins with 0.25, so this stream does not hand out
    // the starting value on subscribing, unlike the toggle's.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0, 1}));  // only changes

    // Pressing and dragging set the value from the pointer's x.
    input.InjectDown(0, {290, 960});
    Frames();
    // (290 - 40) / 1000 = 0.25, with 40 the slider's left edge and 1000 its width.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
    input.InjectMove(0, {790, 970});
    Frames();
    // (790 - 40) / 1000 = 0.75. The pointer also moved 10 in y, which has no effect.
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    // The fill's right anchor follows the value, so it covers 0.75 of the 1000 wide slider.
    EXPECT_NEAR(fill->ScreenRect()->w, 750, 0.5f);
    // Far beyond the right edge at 1040: the drag still holds the slider, and the value stops at
    // 1.
    input.InjectMove(0, {2000, 970});
    Frames();
    EXPECT_EQ(slider->Value(), 1.0f);
    input.InjectUp(0);
    Frames();
    slider->interactable = false;
    // At x 100 an interactable slider would go to 0.06, so a value still at 1 shows that the tap
    // was ignored.
    Tap({100, 960});
    EXPECT_EQ(slider->Value(), 1.0f);
}

}  // namespace
