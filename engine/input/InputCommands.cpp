/*
 * Builds the table of script commands that drive pointer and back-key input. Each entry pairs an
 * argument check, which returns an error text or an empty string, with an action that queues
 * events on the live Input. The actions parse the same strings again without testing them, so the
 * check has to pass first. An action that finishes at once returns null, while a drag returns a
 * function that queues one move per call until it reports true. Commands that act on finger 0 also
 * update a shared record of it, which the next drag starts from.
 */
#include "engine/input/InputCommands.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {

// Where the script last put finger 0: injected events only land in the next ProcessInput,
// so a `drag` right after a `press` in the same frame starts from here.
struct ScriptFinger {
    bool pressed = false;
    // Top-left pixels, the same space the Inject calls take.
    Vec2 position;
};
ScriptFinger& Finger() {
    return Services::Get<ScriptFinger>();
}

using Args = std::vector<std::string>;

// Checks for exactly n arguments after the command name in a[0] and returns the first error, or an
// empty string when all pass. For `drag`, n is 3 with lastPositive set, so a[1] and a[2] are
// checked as coordinates and a[3] as a duration.
std::string Numbers(const Args& a, size_t n, bool lastPositive = false) {
    if (auto e = ScriptPlayer::ExpectCount(a, n, n); !e.empty()) return e;
    // Positions and distances stay within the range that is still finite once scaled to pixels;
    // a trailing duration only has to be a number.
    for (size_t i = 1; i <= n; ++i) {
        const bool duration = lastPositive && i == n;
        if (auto e = duration ? ScriptPlayer::ExpectNumber(a[i], true) : ScriptPlayer::ExpectCoordinate(a[i]);
            !e.empty())
            return a[0] + ": " + e;
    }
    return {};
}

// Does nothing when no script is running, and it returns normally, so a caller still has to leave
// its action by itself.
void Fail(const std::string& message) {
    if (ScriptPlayer* s = ScriptPlayer::Running()) s->Fail(message);
}

// Reports the failure itself; callers only need to skip their work on null.
Input* RequireInput(const std::string& command) {
    Input* in = Input::Current();
    if (!in) Fail(command + ": no input system");
    return in;
}

// Queues the event and updates the record together, so a `drag` in the same frame finds the finger
// already down.
void Press(Input& in, Vec2 p) {
    in.InjectDown(0, p);
    Finger() = {true, p};
}

}  // namespace

std::span<const ScriptPlayer::Command> InputCommands() {
    // Static because the returned span points into this array and outlives the call.
    static constexpr ScriptPlayer::Command kCommands[] = {
        {"press", [](const Args& a) { return Numbers(a, 2); },
         [](const Args& a) -> ScriptPlayer::Blocker {
             if (Input* in = RequireInput("press")) Press(*in, {std::stof(a[1]), std::stof(a[2])});
             return nullptr;
         }},
        {"move", [](const Args& a) { return Numbers(a, 2); },
         [](const Args& a) -> ScriptPlayer::Blocker {
             if (Input* in = RequireInput("move")) {
                 // Only the position changes: a `move` doesn't count as a press, so it can't by
                 // itself make a later `drag` valid.
                 Finger().position = {std::stof(a[1]), std::stof(a[2])};
                 in->InjectMove(0, Finger().position);
             }
             return nullptr;
         }},
        {"release", [](const Args& a) { return ScriptPlayer::ExpectCount(a, 0, 0); },
         [](const Args&) -> ScriptPlayer::Blocker {
             if (Input* in = RequireInput("release")) {
                 in->InjectUp(0);
                 Finger().pressed = false;
             }
             return nullptr;
         }},
        // The system takes finger 0 away (a phone's call, a gesture of the browser's own): it lifts, and
        // what it was doing ends without its effect.
        {"cancel", [](const Args& a) { return ScriptPlayer::ExpectCount(a, 0, 0); },
         [](const Args&) -> ScriptPlayer::Blocker {
             if (Input* in = RequireInput("cancel")) {
                 in->InjectCancel(0);
                 Finger().pressed = false;
             }
             return nullptr;
         }},
        {"press-on", [](const Args& a) { return ScriptPlayer::ExpectCount(a, 1, 1); },
         [](const Args& a) -> ScriptPlayer::Blocker {
             Input* in = RequireInput("press-on");
             if (!in) return nullptr;
             // A name wins over a tag; the tag is tried only when no object has that name.
             SceneObject* target = Objects::Find(a[1]);
             if (!target) target = Objects::FindWithTag(a[1]);
             Camera* cam = Camera::Main();
             if (!target) {
                 Fail("press-on: no active object named or tagged '" + a[1] + "'");
             } else if (!cam) {
                 Fail("press-on: no main camera");
             } else {
                 // The press lands on the object's transform position. The camera answers in
                 // bottom-left pixels and injected events use top-left ones, hence the flip.
                 const Vec3 s = cam->WorldToScreenPoint(target->GetTransform().Position());
                 Press(*in, Screen::FlipY(s.XY()));
             }
             return nullptr;
         }},
        {"drag", [](const Args& a) { return Numbers(a, 3, true); },
         [](const Args& a) -> ScriptPlayer::Blocker {
             Input* in = RequireInput("drag");
             if (!in) return nullptr;
             Camera* cam = Camera::Main();
             Vec2 from = Finger().position;
             // The script holds nothing, but Input has finger 0 down from another source, so the
             // drag carries on from Input's last position.
             if (!Finger().pressed && in->FingerPressed(0)) from = in->FingerPosition(0);
             if (!Finger().pressed && !in->FingerPressed(0)) {
                 Fail("drag: no finger is pressed");
                 return nullptr;
             }
             if (!cam) {
                 Fail("drag: no main camera");
                 return nullptr;
             }
             const float ppu = cam->PixelsPerUnit();
             // At 100 pixels per unit, `drag 1 2 S` gives (100, -200): right and up on screen.
             const Vec2 delta{std::stof(a[1]) * ppu, -std::stof(a[2]) * ppu};  // top-left pixels: y down
             const double seconds = std::stod(a[3]);
             const double start = Time::Now();
             // The record jumps to the end point before the motion plays, so a following `drag`
             // starts where this one finishes.
             Finger() = {true, from + delta};
             // Everything is captured by value because the function runs after this action has
             // returned. Input is looked up anew on each call, and the drag simply ends if it is
             // gone.
             return [from, delta, seconds, start]() {
                 Input* input = Input::Current();
                 if (!input) return true;
                 // The share of the drag done so far. From (300, 400) with delta (100, -200) over
                 // 2 seconds, half a second gives 0.25 and a move to (325, 350). A zero duration
                 // skips the division and goes to the end in one move.
                 const double f = seconds <= 0 ? 1.0 : std::clamp((Time::Now() - start) / seconds, 0.0, 1.0);
                 if (f <= 0) return false;
                 input->InjectMove(0, from + delta * static_cast<float>(f));
                 // The tolerance keeps rounding in the division from costing one more call at the
                 // very end.
                 return f >= 1.0 - 1e-9;
             };
         }},
        // Fingers beyond the primary one, for multi-touch: `finger N press X Y`, `finger N move X Y`,
        // `finger N release`, `finger N cancel`. Finger 0 is the same finger `press`/`release` drive.
        {"finger",
         [](const Args& a) -> std::string {
             if (auto e = ScriptPlayer::ExpectCount(a, 2, 4); !e.empty()) return e;
             if (auto e = ScriptPlayer::ExpectNumber(a[1]); !e.empty()) return "finger: " + e;
             const double n = std::stod(a[1]);
             // The range is tested before the cast, since casting a double that doesn't fit an int
             // is undefined. Written as a negation, it refuses NaN too. 1.5 becomes 1 in the cast,
             // differs, and is refused.
             if (!(n >= 0 && n <= 9) || n != static_cast<int>(n))
                 return "finger: " + ScriptPlayer::Quote(a[1]) + " is not a finger 0-9";
             // Three strings are the command, the finger and the action, with no position after
             // them.
             if (a[2] == "release" || a[2] == "cancel")
                 return a.size() == 3 ? std::string() : "finger: " + a[2] + " takes no position";
             if (a[2] != "press" && a[2] != "move")
                 return "finger: unknown action " + ScriptPlayer::Quote(a[2]) +
                        " (known: press, move, release, cancel)";
             if (a.size() != 5) return "finger: " + a[2] + " needs X Y";
             for (size_t i = 3; i < 5; ++i) {
                 if (auto e = ScriptPlayer::ExpectCoordinate(a[i]); !e.empty()) return "finger: " + e;
             }
             return {};
         },
         [](const Args& a) -> ScriptPlayer::Blocker {
             Input* in = RequireInput("finger");
             if (!in) return nullptr;
             const int n = static_cast<int>(
                 std::stod(a[1]));  // checked: a whole number 0-9, maybe written ".0" or "1e0"
             if (a[2] == "release" || a[2] == "cancel") {
                 if (a[2] == "release") {
                     in->InjectUp(n);
                 } else {
                     in->InjectCancel(n);
                 }
                 if (n == 0) Finger().pressed = false;
                 return nullptr;
             }
             const Vec2 p{std::stof(a[3]), std::stof(a[4])};
             if (a[2] == "press") {
                 in->InjectDown(n, p);
             } else {
                 in->InjectMove(n, p);
             }
             // The old pressed state is read before the record is overwritten, so a move keeps it
             // and a press sets it.
             if (n == 0) Finger() = {a[2] == "press" || Finger().pressed, p};
             return nullptr;
         }},
        {"key",
         [](const Args& a) {
             // The count is checked first, as a[1] may not exist.
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             return !e.empty()       ? e
                    : a[1] == "back" ? std::string()
                                     : "key: unknown key '" + a[1] + "' (known: back)";
         },
         [](const Args&) -> ScriptPlayer::Blocker {
             if (Input* in = RequireInput("key")) in->InjectBack();
             return nullptr;
         }},
    };
    return kCommands;
}

}  // namespace engine
