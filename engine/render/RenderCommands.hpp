#pragma once
// Script commands of the renderer: `screenshot FILE`.
namespace engine {

void RegisterRenderCommands();

}  // namespace engine
