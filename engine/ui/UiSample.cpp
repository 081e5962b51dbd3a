/*
 * Builds one canvas of widgets in code and returns pointers to the main parts. Builder makes the
 * fixed objects under the root, parents them and gives them a RectTransform; the widget component
 * is then added and wired to its child shapes and labels. The button and toggle callbacks write to
 * labels that sit under their own widget, while the list asks a callback for its rows by index.
 * The objects are set up between BeginConstruction and EndConstruction, and the slider's tween
 * starts after that.
 */
#include "engine/ui/UiSample.hpp"

#include <memory>
#include <string>

#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/Tween.hpp"

namespace engine {

namespace {

const Color kBackground = Color::FromBytes(18, 22, 38);
const Color kCard = Color::FromBytes(32, 38, 60);
const Color kAccent = Color::FromBytes(240, 90, 60);
const Color kBlue = Color::FromBytes(70, 150, 255);

// Holds the scene by reference and no other state, so it must not outlive the scene. The helpers
// return the object or component for the caller to finish.
struct Builder {
    Scene& scene;

    // A null parent leaves the object unparented. Top and Label fetch the RectTransform straight
    // after this call, so it has to be added here.
    SceneObject* Make(const std::string& name, SceneObject* parent) {
        SceneObject* o = Objects::Create(name, &scene);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->AddComponent<RectTransform>();
        return o;
    }
    // Anchored at the parent's top centre, `pos` from there (y down is negative).
    SceneObject* Top(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        SceneObject* o = Make(name, parent);
        o->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, pos, size);
        return o;
    }
    Image* Fill(SceneObject* o, Color c, Image::Shape shape = Image::Shape::Rect) {
        auto* img = o->AddComponent<Image>();
        img->color = c;
        img->shape = shape;
        return img;
    }
    // The label fills its parent less 30 at the left and right, and is named after it: under
    // SampleButton it becomes SampleButtonLabel.
    Text* Label(SceneObject* parent, const std::string& text, float size,
                Text::Align align = Text::Align::Center) {
        SceneObject* o = Make(parent->Name() + "Label", parent);
        o->GetComponent<RectTransform>()->Stretch({0, 0}, {1, 1}, {30, 0}, {30, 0});
        auto* t = o->AddComponent<Text>();
        t->fontSize = size;
        t->align = align;
        t->SetText(text);
        return t;
    }
};

}  // namespace

UiSampleParts BuildUiSample(Scene& scene) {
    Objects::BeginConstruction();
    Builder b{scene};
    UiSampleParts parts;

    SceneObject* root = Objects::Create("UiSampleCanvas", &scene);
    root->AddComponent<Canvas>();
    parts.canvas = root;
    parts.panel = root->AddComponent<PanelElement>();
    parts.panel->name = "Sample";
    parts.panel->category = "UiSample";

    SceneObject* bg = b.Make("Background", root);
    bg->GetComponent<RectTransform>()->Stretch();
    b.Fill(bg, kBackground);

    SceneObject* title = b.Top("Title", root, {0, -170}, {1000, 220});
    parts.title = title->AddComponent<RichText>();
    parts.title->fontSize = 72;
    parts.title->SetText(
        "<b>Toolkit sample</b>\n<size=44><color=#9FD3FF>rich text</color>, <b>bold</b> and "
        "<color=#FFC857>colour</color></size>");

    // The button and the toggle share a line: their positions are 510 apart and each is 430 wide,
    // which leaves a gap of 80.
    SceneObject* button = b.Top("SampleButton", root, {-255, -400}, {430, 140});
    b.Fill(button, kAccent, Image::Shape::RoundedRect);
    parts.button = button->AddComponent<Button>();
    parts.buttonLabel = b.Label(button, "Press me", 56);
    // The count outlives this function because the callback shares ownership of it. Copies of the
    // callback share one count too, which an int captured by value would not give.
    auto presses = std::make_shared<int>(0);
    Text* label = parts.buttonLabel;
    parts.button->OnClick()
        .Subscribe([presses, label](const Unit&) { label->SetText("Pressed " + std::to_string(++*presses)); })
        .AddTo(parts.button);

    SceneObject* toggle = b.Top("SampleToggle", root, {255, -400}, {430, 140});
    b.Fill(toggle, kCard, Image::Shape::RoundedRect);
    parts.toggle = toggle->AddComponent<Toggle>();
    SceneObject* check = b.Make("Check", toggle);
    check->GetComponent<RectTransform>()->Place({0, 0.5f}, {80, 0}, {70, 70});
    // Only the circle is handed to the toggle as its checkmark; the ring made next is a plain
    // frame, 20 wider at the same position.
    parts.toggle->checkmark = b.Fill(check, kBlue, Image::Shape::Circle);
    SceneObject* ring = b.Make("CheckRing", toggle);
    ring->GetComponent<RectTransform>()->Place({0, 0.5f}, {80, 0}, {90, 90});
    b.Fill(ring, Color(1, 1, 1, 0.8f), Image::Shape::Ring)->ringThickness = 6;
    Text* toggleLabel = b.Label(toggle, "Toggle off", 52);
    // Replaces the inset of 30 that Label gave. A ring centred 80 from the left edge reaches 80 +
    // 45 = 125, so the text starts clear of it at 130.
    toggleLabel->Object().GetComponent<RectTransform>()->Stretch({0, 0}, {1, 1}, {130, 0}, {20, 0});
    parts.toggle->OnValueChanged()
        .SubscribeChanges(
            [toggleLabel](const bool& on) { toggleLabel->SetText(on ? "Toggle on" : "Toggle off"); })
        .AddTo(parts.toggle);

    SceneObject* slider = b.Top("SampleSlider", root, {0, -580}, {900, 56});
    b.Fill(slider, kCard, Image::Shape::RoundedRect);
    parts.slider = slider->AddComponent<Slider>();
    SceneObject* fill = b.Make("Fill", slider);
    fill->GetComponent<RectTransform>()->Stretch();
    b.Fill(fill, kBlue, Image::Shape::RoundedRect);
    // Set before SetValue, so the slider already has its bar when the first value arrives.
    parts.slider->fillRect = fill->GetComponent<RectTransform>();
    parts.slider->SetValue(0.4f);

    SceneObject* list = b.Make("SampleList", root);
    // The top inset of 700 keeps the list below the slider, which is placed 580 down and is 56
    // high.
    list->GetComponent<RectTransform>()->Stretch({0, 0}, {1, 1}, {90, 90}, {90, 700});
    b.Fill(list, kCard, Image::Shape::Rect);
    list->AddComponent<RectMask>();
    parts.list = list->AddComponent<RecyclingListView>();
    parts.list->itemGap = 8;
    // Does the work that is the same for every row: height, shape and an empty text child. It
    // captures nothing and takes the scene from the row, so it does not depend on this function's
    // locals.
    parts.list->RegisterTemplate(
        "", {"SampleRow", [](SceneObject& row) {
                 row.GetComponent<RectTransform>()->sizeDelta.y = 110;
                 auto* img = row.AddComponent<Image>();
                 img->shape = Image::Shape::RoundedRect;
                 img->cornerRadius = 14;
                 SceneObject* t = Objects::Create("RowText", row.GetScene());
                 t->GetTransform().SetParent(&row.GetTransform(), false);
                 t->AddComponent<RectTransform>()->Stretch({0, 0}, {1, 1}, {40, 0}, {40, 0});
                 auto* text = t->AddComponent<Text>();
                 text->fontSize = 46;
                 text->align = Text::Align::Left;
             }});
    parts.list->InitListView(kUiSampleRows, [](RecyclingListView& view, int index) -> RecyclingRow* {
        // Valid indices are 0 to 999, and anything else gets no row. The text counts from one, so
        // index 0 reads "Row 1" and index 999 "Row 1000".
        if (index < 0 || index >= kUiSampleRows) return nullptr;
        RecyclingRow* row = view.NewRowFromTemplate("");
        if (!row) return nullptr;
        row->initHandlerCalled = true;
        // Colour and text depend on the index, so both are written on each request; a reused row
        // would otherwise still show its previous index.
        row->Object().GetComponent<Image>()->color =
            index % 2 ? Color::FromBytes(48, 56, 86) : Color::FromBytes(58, 68, 104);
        if (auto* t = row->Object().GetComponentInChildren<Text>())
            t->SetText("Row " + std::to_string(index + 1));
        return row;
    });

    Objects::EndConstruction();
    Tween::SliderValue(*parts.slider, 0.8f, 2.0f);
    return parts;
}

}  // namespace engine
