// A browser tab: the page's animation frames drive the loop, and the data directory is kept in
// IndexedDB (browser-host.js is the JavaScript side of this file).
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Runtime.hpp"
#include "engine/core/Services.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TextEntry.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/ui/TouchTargets.hpp"

namespace engine::platform {

namespace {

// Lives on the heap from the first frame to the last: the browser calls back into it long after
// main has returned.
struct Host {
    std::unique_ptr<FrameLoop> loop;
    bool drawn = false;
};

void Step(void* arg) {
    auto* host = static_cast<Host*>(arg);
    const bool more = host->loop->Frame();
    // What the frame printed (a trace to stdout) reaches the console now, not when a buffer fills.
    std::fflush(stdout);
    // The page's loading screen gives way once the game has drawn something to take its place.
    if (!host->drawn) {
        host->drawn = true;
        EM_ASM({
            if (Module.gameDrawn) Module.gameDrawn();
        });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int status = host->loop->Finish();
    delete host;
    // A tab cannot end its process: the page shows its own screen instead.
    EM_ASM({ Module.gameEnded($0); }, status);
}

}  // namespace

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
    // Frame rate 0: one frame per animation frame. main returns at once and the runtime stays.
    emscripten_set_main_loop_arg(Step, new Host{std::move(loop)}, 0, 0);
    return 0;
}

bool HasThreads() {
    return false;
}

bool HostPacesFrames() {
    return true;
}

bool RendererCanBeLost() {
    return true;
}

bool PreferSoftwareWindow() {
    return false;
}

bool CanVibrate() {
    return EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) != 0;
}

void Vibrate(int ms) {
    EM_ASM({ Module.vibrate($0); }, ms);
}

namespace {
// The shares the page has not answered yet, by the number each went to the page with: the
// runtime's, so an answer that comes after it has gone finds nothing to call.
struct PendingShares {
    int last = 0;
    std::map<int, std::function<void(ShareOutcome)>> waiting;
};

// Hands the page's answer to the share numbered `id` on to the game's thread.
void ShareDone(int id, int outcome) {
    if (!engine::Runtime::Exists()) return;
    auto& pending = engine::Services::Get<PendingShares>().waiting;
    auto it = pending.find(id);
    if (it == pending.end()) return;
    auto done = std::move(it->second);
    pending.erase(it);
    const ShareOutcome what = outcome >= 0 && outcome <= static_cast<int>(ShareOutcome::Nowhere)
                                  ? static_cast<ShareOutcome>(outcome)
                                  : ShareOutcome::Nowhere;
    if (done) engine::Runtime::Current().Post([done = std::move(done), what] { done(what); });
}
}  // namespace

void Share(const std::string& text, std::function<void(ShareOutcome)> done) {
    int id = 0;
    if (engine::Runtime::Exists()) {
        PendingShares& pending = engine::Services::Get<PendingShares>();
        id = ++pending.last;
        pending.waiting[id] = std::move(done);
    }
    EM_ASM({ Module.share(UTF8ToString($0), $1); }, text.c_str(), id);
}

std::string PageOrigin() {
    // An origin is a scheme, a host name (at most 253) and a port: this holds any.
    char origin[512] = {};
    // A page opened from a file has the origin "null": no address to give.
    EM_ASM(
        {
            var o = String(location.origin || "");
            stringToUTF8(o == "null" ? "" : o, $0, $1);
        },
        origin, sizeof origin);
    return origin;
}

std::string DefaultDataDir(std::string*) {
    return "/data";  // filled from IndexedDB before main runs
}

void DataWritten() {
    EM_ASM({ Module.storeData(); });
}

bool WatchReplay(const std::string& path, bool) {
    // A watched run comes from a day's board, and the page comes back to it.
    return EM_ASM_INT({ return Module.watchReplay(UTF8ToString($0), 'daily') ? 1 : 0; }, path.c_str()) != 0;
}

void ShowTextField(bool show, const std::string& value) {
    EM_ASM({ Module.textField($0 != 0, UTF8ToString($1)); }, show ? 1 : 0, value.c_str());
}

bool OwnsStoredData() {
    return EM_ASM_INT({ return Module.dataElsewhere ? 0 : 1; }) != 0;
}

}  // namespace engine::platform

// The page calls this for the browser's own back (a step back in its history): the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

// The page calls this when the browser goes on or off line.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_network(int reachable) {
    if (!engine::Runtime::Exists()) return;
    engine::Runtime::Current().SetNetworkReachable(reachable != 0);
    // Back on line: the runs that waited for the leaderboard server go now.
    if (reachable) {
        if (engine::OnlineClient* client = engine::GameServicesPlatform::Instance().Client())
            client->Flush(nullptr);
    }
}

// The page calls this once the browser has given back the WebGL context it took away: the
// renderer is made again, with everything it drew with.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_context_restored() {
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
}

// The page's text field (browser-host.js) has a new value: the open field takes it whole.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_text(const char* value) {
    if (engine::Runtime::Exists() && value) engine::TextEntry::Current().Set(value);
}

// The page's text field took the Enter key.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_text_submit() {
    if (engine::Runtime::Exists()) engine::TextEntry::Current().Submit();
}

// The page calls this when the browser cancels a touch (touchcancel), before SDL hears of it: SDL
// reports that touch's end as an ordinary lift, which input then takes as a cancel.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_touch_cancel(int identifier) {
    if (engine::Input* input = engine::Input::Current()) input->MarkTouchCancelled(identifier);
}

// The page's answer to a share (Module.share): where it went, as a ShareOutcome.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_share_done(int id, int outcome) {
    engine::platform::ShareDone(id, outcome);
}

// The page's tests measure the buttons and the type through this (browser-host.js). The text is
// the runtime's until the next call, long enough for the page to read it.
namespace {
struct TouchTargetsAnswer {
    std::string json;
};
}  // namespace
extern "C" EMSCRIPTEN_KEEPALIVE const char* upswing_touch_targets() {
    if (!engine::Runtime::Exists()) return "null";
    std::string& json = engine::Services::Get<TouchTargetsAnswer>().json;
    json = engine::TouchTargets::Json();
    return json.c_str();
}

// The page calls this when it is hidden (it may be closed or dropped without another frame) and
// when it shows again.
extern "C" EMSCRIPTEN_KEEPALIVE void upswing_pause(int paused) {
    if (engine::Runtime::Exists()) engine::Runtime::Current().NotifyApplicationPause(paused != 0);
}
