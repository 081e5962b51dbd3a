// The script parser on arbitrary text, with every command the game registers. A script that
// loads is also played for two thirds of a second of game time on an empty scene, so the commands'
// handlers see whatever their validators let through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UISystem.hpp"
#include "fuzz/FuzzCheck.hpp"

namespace {

constexpr int kMaxFrames = 40;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Runtime rt;
    engine::Input input;
    engine::UISystem ui;  // registers `click`
    engine::ScriptPlayer player;
    std::string error;
    if (!player.LoadText(text, "fuzz.script", &error)) {
        FUZZ_CHECK(error.rfind("fuzz.script:", 0) == 0, "a load error names the file and line");
        return 0;
    }
    FUZZ_CHECK(error.empty(), "no error for a script that loads");
    rt.Scenes().Register("S", [](engine::Scene&) {});
    rt.Scenes().LoadScene("S");
    rt.AddSystem(&player);
    rt.AddSystem(&input);
    rt.AddSystem(&ui);
    for (int i = 0; i < kMaxFrames && !rt.HasQuit(); ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
    const int status = player.ExitStatus();
    FUZZ_CHECK(status == 0 || status == 2 || status == 3, "exit status is 0, 2 or 3");
    FUZZ_CHECK((status == 0) == player.FailureMessage().empty(), "a failure has a message, success none");
    return 0;
}
