#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/UIManager.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/UiSample.hpp"

namespace {

using engine::Color;
using engine::Runtime;
using engine::Vec2;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kBackground{18, 22, 38};
constexpr Rgb kCard{32, 38, 60};
constexpr Rgb kAccent{240, 90, 60};
constexpr Rgb kBlue{70, 150, 255};
constexpr Rgb kEvenRow{58, 68, 104};
constexpr Rgb kOddRow{48, 56, 86};

std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// The sample on a headless screen of the given size, with the app's systems in the app's order.
struct SampleRig {
    Runtime rt;
    engine::Renderer renderer;
    engine::Input input;
    engine::UISystem ui;
    engine::UiSampleParts parts;
    bool fontsOk = false;  // the rig's runtime's fonts
    std::string fontError;

    // Without `drawEachFrame` only screenshots draw (big software-rendered screens are slow).
    SampleRig(int w, int h, engine::ScriptPlayer* script, bool drawEachFrame) : renderer({true, w, h}) {
        fontsOk = engine::Fonts::Init(&fontError);
        if (script) rt.AddSystem(script);
        input.SetPollSdl(false);
        rt.AddSystem(&input);
        rt.AddSystem(&ui);
        if (drawEachFrame) rt.AddSystem(&renderer);
        rt.Scenes().Register("UiSample", [this](engine::Scene& s) { parts = engine::BuildUiSample(s); });
        rt.Scenes().LoadScene("UiSample");
    }
    ~SampleRig() { rt.Scenes().UnloadAll(); }
    Rgb At(float x, float y) {
        const Color c = renderer.ReadPixel(static_cast<int>(x), static_cast<int>(y));
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
};

// A PNG read back from disk, one pixel at a time.
class Png {
public:
    explicit Png(const std::string& path) : image_(engine::PngImage::Load(path, &error_)) {}
    bool Ok() const { return image_.has_value(); }
    const std::string& Error() const { return error_; }
    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }
    Rgb At(float fx, float fy) const {
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        if (!image_->Contains(x, y)) return {-1, -1, -1};
        const engine::PngImage::Pixel v = image_->At(x, y);
        return {v.r, v.g, v.b};
    }
    // Whether some pixel in the box is near white (text drawn there).
    bool HasBrightPixel(float x0, float y0, float x1, float y1) const {
        for (float y = y0; y < y1; y += 1) {
            for (float x = x0; x < x1; x += 1) {
                const Rgb c = At(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200) return true;
            }
        }
        return false;
    }

private:
    std::string error_;  // before image_: filled while image_ loads
    std::optional<engine::PngImage> image_;
};

struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

class UiSampleTest : public ::testing::Test {};

class UiSampleScreenshot : public UiSampleTest, public ::testing::WithParamInterface<Screen> {};

// Driven by a script as a player would: click the toggle and the button, let the slider's tween end,
// take a screenshot. Every screen here is at least as wide as 9:16, so the height sets the scale and
// the layout keeps its distances from the top centre.
TEST_P(UiSampleScreenshot, ShowsEachWidgetWhereTheLayoutPutsIt) {
    const Screen s = GetParam();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("upswing_ui_sample_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" +
                               std::to_string(::getpid()) + ".png"))
                                 .string();
    engine::ScriptPlayer script;
    std::vector<nlohmann::json> textLines;
    {
        SampleRig rig(s.w, s.h, &script, false);
        ASSERT_TRUE(rig.fontsOk) << rig.fontError;
        engine::TraceRecorder trace;  // the rig's runtime's
        std::string error;
        ASSERT_TRUE(script.LoadText(
            "frames 1\nclick SampleToggle\nclick SampleButton\nwait 2.2\nscreenshot " + path + "\n",
            "sample.script", &error))
            << error;
        for (int i = 0; i < 600 && !rig.rt.HasQuit(); ++i) rig.rt.RunFrame(Runtime::kFixedDelta);
        ASSERT_EQ(script.ExitStatus(), 0) << script.FailureMessage();
        rig.rt.RemoveSystem(&script);
        textLines = trace.Events("text");
    }
    Png png(path);
    ASSERT_TRUE(png.Ok()) << png.Error();
    ASSERT_EQ(png.Width(), s.w);
    ASSERT_EQ(png.Height(), s.h);

    const float k = s.h / 1920.0f;
    const float mid = s.w / 2.0f;
    auto expect = [&](const char* what, float x, float y, Rgb want) {
        const Rgb got = png.At(x, y);
        EXPECT_TRUE(Near(got, want)) << what << " at " << x << "," << y << ": " << Str(got) << " not "
                                     << Str(want);
    };
    expect("background left of the list", 40 * k, s.h / 2.0f, kBackground);
    // The button: 430x140 centred 255 left of the middle, 400 down from the top.
    const Vec2 button{mid - 255 * k, 400 * k};
    expect("button, left end", button.x - 190 * k, button.y, kAccent);
    expect("button, right end", button.x + 190 * k, button.y, kAccent);
    expect("left of the button", button.x - 240 * k, button.y, kBackground);
    expect("below the button", button.x, button.y + 80 * k, kBackground);
    EXPECT_TRUE(
        png.HasBrightPixel(button.x - 120 * k, button.y - 30 * k, button.x + 120 * k, button.y + 30 * k))
        << "no label on the button";
    // The toggle, clicked on: its check mark shows, 80 in from its left edge.
    const Vec2 toggle{mid + 255 * k, 400 * k};
    expect("check mark", toggle.x - 215 * k + 80 * k, toggle.y, kBlue);
    expect("toggle card", toggle.x + 200 * k, toggle.y, kCard);
    // The slider, 900 wide at 580 down, its tween ended at 0.8.
    expect("slider fill", mid + 230 * k, 580 * k, kBlue);
    expect("slider beyond the fill", mid + 320 * k, 580 * k, kCard);
    // The list: from 700 below the top, rows 110 high with a gap of 8, alternating colours.
    const float rowX = 90 * k + 20 * k;
    expect("first row", rowX, (700 + 55) * k, kEvenRow);
    expect("gap between rows", rowX, (700 + 114) * k, kCard);
    expect("second row", rowX, (700 + 118 + 55) * k, kOddRow);
    EXPECT_TRUE(png.HasBrightPixel(90 * k + 40 * k, (700 + 35) * k, 90 * k + 200 * k, (700 + 75) * k))
        << "no text in the first row";

    // What the clicks did, as the trace shows it.
    std::vector<std::string> texts;
    for (const auto& l : textLines)
        texts.push_back(l["object"].get<std::string>() + "=" + l["text"].get<std::string>());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SampleToggleLabel=Toggle on"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SampleButtonLabel=Pressed 1"), texts.end());
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, UiSampleScreenshot,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 1920}, Screen{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(UiSampleTest, TheWheelScrollsTheDrawnListRowByRow) {
    SampleRig rig(540, 960, nullptr, true);
    ASSERT_TRUE(rig.fontsOk) << rig.fontError;
    rig.rt.RunFrame(Runtime::kFixedDelta);
    const float k = 0.5f;
    const float rowX = 110 * k, firstRowY = (700 + 55) * k;
    EXPECT_TRUE(Near(rig.At(rowX, firstRowY), kEvenRow)) << Str(rig.At(rowX, firstRowY));
    EXPECT_EQ(rig.parts.list->TotalCount(), engine::kUiSampleRows);
    // One row and its gap further down: the odd row now sits at the top.
    rig.parts.list->wheelStep = 118;
    rig.input.InjectWheel({270, 600}, {0, -1});
    rig.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_FLOAT_EQ(rig.parts.list->ScrollPosition(), 118);
    EXPECT_TRUE(Near(rig.At(rowX, firstRowY), kOddRow)) << Str(rig.At(rowX, firstRowY));
    // Far down the list only the rows in view exist.
    rig.parts.list->MoveTo(990);
    rig.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_LT(rig.parts.list->RowsMade(), 20);
    EXPECT_NE(rig.parts.list->RowAt(999), nullptr);
    EXPECT_EQ(rig.parts.list->RowAt(0), nullptr);
}

}  // namespace
