#pragma once
// Script commands of the ads client: `ad-fill on|off`.
namespace engine {

// Registers the commands with ScriptPlayer; call once at start-up (repeating is harmless).
void RegisterAdCommands();

}  // namespace engine
