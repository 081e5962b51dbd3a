#pragma once
// The loading scene, added on top of the scene being left: an opaque screen with the title
// and the progress bar that the loading controller fills.
namespace engine {
class Scene;
}

namespace content {

void BuildLoadingScene(engine::Scene& scene);

}  // namespace content
