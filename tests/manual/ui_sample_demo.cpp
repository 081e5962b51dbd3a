// The UI toolkit's sample panel: rich text, a button, a toggle, a slider and a list of 1,000 rows
// that scrolls by drag (with inertia) and by the mouse wheel.
//   ui_sample_demo                 a window
//   ui_sample_demo --headless --script FILE --trace FILE --screenshot FILE
#include "DemoHost.hpp"
#include "engine/ui/UiSample.hpp"

int main(int argc, char** argv) {
    return demo::RunDemo("ui_sample_demo", argc, argv,
                         [](engine::Scene& scene) { engine::BuildUiSample(scene); });
}
