// A process (the desktop, or node running the WebAssembly build): a blocking loop and the data under
// the XDG data home. Under node the host's environment is passed in at start, so getenv sees it.
#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/Platform.hpp"

namespace engine::platform {

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
    while (loop->Frame()) {
    }
    return loop->Finish();
}

bool HasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

bool HostPacesFrames() {
    return false;
}

bool RendererCanBeLost() {
    return false;
}

bool PreferSoftwareWindow() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A GPU is reached through a DRM render node; without one any GL driver rasterises on the CPU.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0 &&
            ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return false;
    }
    return true;
#else
    return false;
#endif
}

bool CanVibrate() {
    return false;
}

void Vibrate(int) {}

// The clipboard, once SDL's video is up (headless that is the dummy driver's, held by SDL itself).
void Share(const std::string& text, std::function<void(ShareOutcome)> done) {
    ShareOutcome outcome = ShareOutcome::Nowhere;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        outcome = SDL_SetClipboardText(text.c_str()) == 0 ? ShareOutcome::Copied : ShareOutcome::Refused;
    if (done) done(outcome);
}

std::string PageOrigin() {
    return "";
}

std::string DefaultDataDir(std::string* note) {
    // The XDG rule: a relative value is invalid and ignored, or the data would follow the
    // directory the game happens to start in.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/upswing";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/upswing";
    if (note) {
        std::error_code ec;
        const auto where = std::filesystem::absolute("upswing-data", ec);
        *note = "HOME is not set; keeping the settings and scores in " +
                (ec ? std::string("upswing-data") : where.string()) + " (choose with --data-dir)";
    }
    return "upswing-data";
}

void DataWritten() {}

bool WatchReplay(const std::string& path, bool window) {
#ifdef __EMSCRIPTEN__
    (void)path;
    (void)window;
    return false;  // the node build has no processes to start
#else
    // This very program, given the file and nothing else from outside: no shell, no search path.
    std::vector<std::string> args = {"upswing", "--replay", path};
    if (!window) args.emplace_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped when it ends, whenever that is; the game goes on meanwhile.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

void ShowTextField(bool show, const std::string&) {
    // Text arrives as SDL_TEXTINPUT events (Input); with no video there is none to start.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (show) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool OwnsStoredData() {
    return true;  // the data directory's lock says the rest (DataDirLock)
}

}  // namespace engine::platform
