#include "engine/ui/Fonts.hpp"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <tuple>
#include <utility>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Services.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

namespace {

// The current runtime's fonts: opened in it and closed as it goes, with the font library's start
// (counted, so runtimes one after another each start and end it once).
struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        // A look-up under way ends before the runtime does.
        if (lookUp.valid()) lookUp.wait();
        CloseFaces();
        if (ttfStarted) TTF_Quit();
    }
    void CloseFaces() {
        for (Face& face : faces) {
            if (face.font) TTF_CloseFont(face.font);
            face = {};
        }
    }

    std::string overridePath;
    std::string regular;
    std::string bold;
    bool ready = false;
    bool triedAndFailed = false;
    bool ttfStarted = false;
    std::future<std::pair<std::string, std::string>> lookUp;  // LookUpAhead's regular and bold files
    // One face for each of regular and bold, set to the size asked for at each use: a face opened
    // for every size held its own copy of the font's tables (about 200 KB a size, a dozen sizes).
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    Face faces[2];
};

// Null with no runtime: there are no fonts then, and text measures as nothing.
State* S() {
    return HasRuntime() ? &Services::Get<State>() : nullptr;
}

// A trial open at an arbitrary size: only success matters, and the font is closed again.
bool CanOpen(const std::string& path) {
    if (path.empty()) return false;
    TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
}

// Why a file given by the player cannot be a font before the font library sees it, or "": a
// directory or a FIFO would make it fail oddly or wait for good.
std::string CheckFontFile(const std::string& path) {
    const std::string quoted = "the font file '" + path + "' given with --font";
    int fd;
    do {
        // O_NONBLOCK lets the open of a FIFO with no writer return at once, and O_NOCTTY keeps a
        // terminal from becoming the process's controlling one.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return "cannot open " + quoted + ": " + std::strerror(errno);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? std::string() : quoted + " is not a regular file";
}

TTF_Font* Font(int px, bool bold) {
    State* state = S();
    if (!state) return nullptr;
    State& s = *state;
    if (!s.ready) {
        if (s.triedAndFailed) return nullptr;
        std::string ignored;
        if (!Fonts::Init(&ignored)) return nullptr;
    }
    px = std::clamp(px, 1, 1024);
    State::Face& face = s.faces[bold ? 1 : 0];
    if (!face.font) {
        face.font = TTF_OpenFont((bold ? s.bold : s.regular).c_str(), px);
        face.px = px;
    } else if (face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) return nullptr;
        face.px = px;
    }
    return face.font;
}

}  // namespace

void Fonts::SetOverride(const std::string& path) {
    State* state = S();
    if (!state) return;
    State& s = *state;
    // A look-up under way is for the system's fonts: wait for it and drop it.
    if (s.lookUp.valid()) s.lookUp.get();
    s.overridePath = path;
    Shutdown();
}

void Fonts::LookUpAhead() {
    State* state = S();
    if (!state) return;
    State& s = *state;
    if (s.ready || s.lookUp.valid() || !s.overridePath.empty() || !platform::HasThreads()) return;
    s.lookUp = std::async(std::launch::async, [] {
        std::pair<std::string, std::string> files;
        platform::FontFiles(&files.first, &files.second);
        return files;
    });
}

bool Fonts::Init(std::string* error) {
    State* state = S();
    if (!state) {
        if (error) *error = "fonts open in a runtime, and none exists";
        return false;
    }
    State& s = *state;
    if (s.ready) return true;
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
            s.triedAndFailed = true;
            return false;
        }
        s.ttfStarted = true;
    }
    std::string why;
    if (!s.overridePath.empty()) {
        s.regular = s.bold = s.overridePath;
        why = CheckFontFile(s.overridePath);
        if (why.empty() && !CanOpen(s.regular))
            why = "'" + s.overridePath + "' given with --font is not a TrueType font";
    } else {
        // With a look-up under way, the files the last one found, while both still open, are
        // taken at once; the look-up goes on beside the game and keeps its answer for next time.
        std::string regular, bold;
        const bool remembered = s.lookUp.valid() && platform::RememberedFontFiles(&regular, &bold) &&
                                CanOpen(regular) && CanOpen(bold);
        if (remembered) {
            s.regular = std::move(regular);
            s.bold = std::move(bold);
        } else if (s.lookUp.valid()) {
            std::tie(s.regular, s.bold) = s.lookUp.get();
        } else {
            platform::FontFiles(&s.regular, &s.bold);
        }
        if (!remembered && !CanOpen(s.regular)) {
            why = s.regular.empty() ? platform::NoFontReason() : "cannot open the font '" + s.regular + "'";
        } else if (!remembered && !CanOpen(s.bold)) {
            s.bold = s.regular;
        }
    }
    if (!why.empty()) {
        if (error) {
            *error = "no usable font (" + why +
                     "): install the package fonts-dejavu-core or pass --font FILE with a TrueType font";
        }
        s.triedAndFailed = true;
        return false;
    }
    s.ready = true;
    s.triedAndFailed = false;
    return true;
}

bool Fonts::Ready() {
    const State* s = S();
    return s && s->ready;
}

void Fonts::Shutdown() {
    State* s = S();
    if (!s) return;
    s->CloseFaces();
    s->ready = false;
    s->triedAndFailed = false;
}

const std::string& Fonts::RegularPath() {
    static const std::string none;
    const State* s = S();
    return s ? s->regular : none;
}
const std::string& Fonts::BoldPath() {
    static const std::string none;
    const State* s = S();
    return s ? s->bold : none;
}

bool Fonts::Render(const std::string& utf8, int px, bool bold, Bitmap* out) {
    *out = Bitmap{};
    TTF_Font* f = Font(px, bold);
    if (!f || utf8.empty()) return false;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!raw) return false;
    // Fixes the pixel layout, so that alpha is the top byte of each 32-bit value read below.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return false;
    out->width = surf->w;
    out->height = surf->h;
    out->rgba.resize(static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h));
    SDL_LockSurface(surf);
    for (int y = 0; y < surf->h; ++y) {
        // The pitch is a row's length in bytes and may include padding, so rows are stepped in
        // bytes and not in pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch);
        for (int x = 0; x < surf->w; ++x) {
            // A half-covered pixel 0x80FFFFFF gives 0x80 and is stored as 0xFFFFFF80.
            const std::uint32_t a = row[x] >> 24;
            out->rgba[static_cast<size_t>(y) * surf->w + x] = 0xFFFFFF00u | a;  // 0xRRGGBBAA
        }
    }
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    return true;
}

Vec2 Fonts::Measure(const std::string& utf8, int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    if (!f || utf8.empty()) return {0, 0};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return {0, 0};
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Without a font the requested size stands in, so layout still has a height to work with;
// LineHeight does the same.
int Fonts::Ascent(int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    return f ? TTF_FontAscent(f) : px;
}

int Fonts::LineHeight(int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    return f ? TTF_FontLineSkip(f) : px;
}

}  // namespace engine
