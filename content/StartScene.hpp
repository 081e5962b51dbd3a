#pragma once
// The start scene: the controller with its loading caption, the ads controller and the
// back-button handler (both kept for the whole run), and the splash artwork.
namespace engine {
class Scene;
}

namespace content {

void BuildStartScene(engine::Scene& scene);

}  // namespace content
