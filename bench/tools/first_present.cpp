// Preloaded into the game by startup.sh. When the first SDL_RenderPresent has returned it writes
// the wall clock in microseconds to the file named by UPSWING_STAMP_FILE; every call goes on to SDL.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool stamped = false;
    if (next) next(renderer);
    if (stamped) return;
    stamped = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("UPSWING_STAMP_FILE");
    if (!path) return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
        std::fclose(f);
    }
}
