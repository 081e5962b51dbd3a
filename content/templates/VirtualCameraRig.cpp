/*
 * Creates the camera object in the current runtime and puts damping, drag steadying and stretch
 * framing on it as separate components. The caller receives it without a target set.
 */
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/DragSteadyCamera.hpp"
#include "gameplay/StretchFraming.hpp"

namespace content::templates {

engine::SceneObject* MakeVirtualCamera() {
    engine::SceneObject* o = engine::Runtime::Current().CreateObject("VirtualCamera");
    o->AddComponent<engine::VirtualCamera>()->dampingTime = tuning::kCameraDamping;
    o->AddComponent<Tarvel::DragSteadyCamera>();
    o->AddComponent<Tarvel::StretchFraming>();
    return o;
}

}  // namespace content::templates
