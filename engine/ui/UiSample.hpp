#pragma once
// A sample of the toolkit on one canvas: a panel with rich text, a button, a toggle, a slider
// and a recycling list of 1,000 rows. Fits a scene recipe: `BuildUiSample(scene)`.
#include "engine/core/Scene.hpp"

namespace engine {

class Button;
class PanelElement;
class RecyclingListView;
class RichText;
class SceneObject;
class Slider;
class Text;
class Toggle;

struct UiSampleParts {
    SceneObject* canvas = nullptr;
    PanelElement* panel = nullptr;  // "Sample" in category "UiSample"
    RichText* title = nullptr;
    Button* button = nullptr;  // "SampleButton"
    Text* buttonLabel = nullptr;
    Toggle* toggle = nullptr;           // "SampleToggle"
    Slider* slider = nullptr;           // "SampleSlider"
    RecyclingListView* list = nullptr;  // "SampleList"
};

inline constexpr int kUiSampleRows = 1000;

UiSampleParts BuildUiSample(Scene& scene);

}  // namespace engine
