#include "engine/share/ShareSheet.hpp"

#include "engine/automation/Trace.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

void ShareSheet::Share(const std::string& text) {
    if (Trace::Active()) Trace::Emit("share", {{"text", text}});
    platform::Share(text);
}

}  // namespace engine
