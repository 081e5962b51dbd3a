#pragma once
// Script commands of the renderer: `screenshot FILE`, `focus on|off`.
namespace engine {

void RegisterRenderCommands();

}  // namespace engine
