#include "engine/render/Renderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Systems.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeMesh.hpp"
#include "engine/render/WindowPlacement.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

namespace {
constexpr int kMaxTextureSide = 8192;
// The middle of the atlas's white block, in texture coordinates.
constexpr float kWhiteU = static_cast<float>(ShapeAtlas::kWhiteSide) * 0.5f / ShapeAtlas::kWidth;
// A target of more than this many pixels (twice the 540x960 the atlas was sized for) lets it grow.
constexpr long long kTallAtlasPixels = 1'000'000;

// The PNG is made in memory and written by us: SDL's own file output does not report a write
// that fails on close, so a full disk would leave an empty file and a success.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>* out) {
    // A hand-made stream whose write callback appends to the caller's vector. The vector stays the
    // caller's and must outlive the save; the stream itself is freed by its own close callback.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Reports failure through SDL's error string, so an encoder that tried to go back would fail
    // instead of corrupting the bytes already appended.
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 {
        return SDL_SetError("a PNG in memory is written in order");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts in objects, not bytes: 4 objects of 256 bytes append 1024 bytes and return 4.
    // Returning the byte count would look like a wrong write.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The last argument makes SDL_image close the stream, on failure too, so nothing is freed
    // here. An empty result counts as a failure even if the encoder reported success.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out->empty();
}

// Replaces the file's contents and returns true only after every byte was accepted and close
// succeeded. On failure *error holds one line with the path and the system's reason; on success it
// is left alone.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    int err = 0;
    // A write may take fewer bytes than asked: of 100000 bytes, a first call that takes 65536
    // leaves done at 65536 and the next asks for 34464. An interrupted call changes neither done
    // nor err, so the loop simply tries again.
    for (std::size_t done = 0; done < bytes.size() && err == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            err = errno;
        } else if (n == 0) {
            // A write of nothing sets no errno, and without an error of our own here the loop
            // would never end.
            err = EIO;
        }
    }
    // Asked while the descriptor is still open, since the answer is needed after close to decide
    // whether a failed file may be removed.
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // close can report a deferred write error (NFS, quota).
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return true;
    // A cut PNG is no picture; a device given as the path is not ours to remove.
    if (regular) ::unlink(path.c_str());
    *error = "cannot write " + path + ": " + std::strerror(err);
    return false;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
std::uint32_t ToArgb(Color c) {
    return static_cast<std::uint32_t>(ToByte(c.a)) << 24 | static_cast<std::uint32_t>(ToByte(c.r)) << 16 |
           static_cast<std::uint32_t>(ToByte(c.g)) << 8 | ToByte(c.b);
}
std::uint32_t ToRgba(Color c) {
    return static_cast<std::uint32_t>(ToByte(c.r)) << 24 | static_cast<std::uint32_t>(ToByte(c.g)) << 16 |
           static_cast<std::uint32_t>(ToByte(c.b)) << 8 | ToByte(c.a);
}
}  // namespace

Renderer::Renderer(RendererOptions options)
    : headless_(options.headless), drawEveryFrame_(options.drawEveryFrame), holdFrames_(options.vsync) {
    if (HasRuntime()) Systems::Provide(this);
    const int w = std::clamp(options.width, 1, kMaxTextureSide);
    const int h = std::clamp(options.height, 1, kMaxTextureSide);
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverAsked = asked && *asked;
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!headless_) {
            problem_ = std::string("no display (") + SDL_GetError() + "); use --headless";
            return;
        }
        Log::Warn(std::string("renderer: no video (") + SDL_GetError() + "), drawing offscreen");
    } else {
        videoUp_ = true;
    }
    // Left to itself, SDL falls back to drivers that show nothing: a window nobody can see, that
    // never ends and renders on every core. Only a driver someone asked for by name is accepted.
    if (!headless_ && !driverAsked) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            problem_ = "no display; use --headless";
            return;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    if (!headless_) {
        // SDL stops batching draw calls when a render driver is named (SDL_RENDER_DRIVER); we only
        // draw through SDL, so letting it queue a frame's draws and set GL state once is always safe.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        OpenWindow(options, w, h);
        if (window_) {
            rendererFlags_ =
                SDL_RENDERER_ACCELERATED | (options.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
            MakeWindowRenderer();
            if (renderer_) ShowWindow(options);
        }
        if (!renderer_) {
            Log::Warn(std::string("renderer: no window (") + SDL_GetError() + "), drawing offscreen");
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            headless_ = true;
        }
    }
    if (headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Log::Warn(std::string("renderer: cannot make a software renderer: ") + SDL_GetError());
            problem_ = std::string("cannot create a renderer") + (options.headless ? "" : "; try --headless");
        }
    }
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    keepsPixels_ = renderer_ && (surface_ || DriverName() == "software");
    RefreshSize();
}

namespace {
// The display's area less panels and docks, or false when SDL cannot tell.
bool UsableArea(WindowRect* area) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
    *area = {usable.x, usable.y, usable.w, usable.h};
    return true;
}
}  // namespace

void Renderer::OpenWindow(const RendererOptions& options, int w, int h) {
    // Hidden until it has its renderer, icon, size and place: SDL may make the window again for
    // an OpenGL renderer, and a shown window would flash at the wrong place first.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    if (WindowRect area; UsableArea(&area)) place = PlaceWindow(w, h, area);
    window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
}

void Renderer::ShowWindow(const RendererOptions& options) {
    SetWindowIcon(options.iconPng);
    SDL_ShowWindow(window_);
    fullscreen_ =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!fullscreen_) FitWithFrame();
}

void Renderer::FitWithFrame() {
    WindowRect area;
    if (!UsableArea(&area)) return;
    // The window manager's frame is known once the window is shown and its events are read (they
    // stay queued for the game).
    SDL_PumpEvents();
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        (frame.top | frame.left | frame.bottom | frame.right) == 0)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const WindowRect framed = PlaceWindow(w, h, area, frame);
    if (framed.w != w || framed.h != h) SDL_SetWindowSize(window_, framed.w, framed.h);
    SDL_SetWindowPosition(window_, framed.x, framed.y);
}

void Renderer::SetWindowIcon(const std::vector<unsigned char>& png) {
    if (png.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) {
        Log::Warn(std::string("renderer: the window icon does not load: ") + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

Renderer::~Renderer() {
    for (SDL_Texture* t : doomed_) SDL_DestroyTexture(t);
    DropLargeShapes(true);
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (HasRuntime()) Systems::Withdraw(this);
}

Renderer* Renderer::Current() {
    return HasRuntime() ? Systems::Find<Renderer>() : nullptr;
}

void Renderer::RefreshSize() {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
    // A large target draws its shapes larger: the atlas grows with it (and never shrinks).
    if (static_cast<long long>(width_) * height_ > kTallAtlasPixels) atlas_.AllowRows(ShapeAtlas::kMaxHeight);
    if (!recording_) immediate_.Begin(width_, height_);
}

// A 540-wide window with a 1080-wide output gives 2. Without a window, or while its size is
// reported as zero, the answer is 1, so callers can divide by it.
Vec2 Renderer::WindowToPixelScale() const {
    if (!window_) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(width_) / ww, static_cast<float>(height_) / wh};
}

void Renderer::MakeWindowRenderer() {
    renderer_ = nullptr;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = asked && *asked;
    if (named ? SDL_strcasecmp(asked, "software") == 0 : platform::PreferSoftwareWindow()) {
        // Into the window's own pixels (shared memory on X11): left to itself SDL would put them
        // on the screen through an OpenGL texture, loading the GL driver all the same.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags_);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // SDL's software renderer says it waits for the display, but its presents wait for
        // nothing: on a display the loop holds itself to 60 frames a second instead. (The dummy
        // driver shows nothing to wait for, and its frames run as fast as they can, as before.)
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (!software || driver == "dummy");
    }
}

bool Renderer::RemakeRenderer() {
    if (!window_) return false;
    // What the lost context held is gone; its handles are let go with the renderer that made them.
    DropLargeShapes(true);
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    atlasTexture_ = nullptr;  // made again from the atlas's pixels on the next draw
    for (auto& [id, tex] : textures_) {
        if (tex.texture) SDL_DestroyTexture(tex.texture);
        tex.texture = nullptr;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    MakeWindowRenderer();
    if (!renderer_) {
        problem_ = std::string("cannot make the renderer again: ") + SDL_GetError();
        Log::Warn("renderer: " + problem_);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& [id, tex] : textures_) tex.texture = MakeTexture(renderer_, tex.w, tex.h, tex.rgba.data());
    keepsPixels_ = DriverName() == "software";
    Forget();
    RefreshSize();
    ++remade_;
    return true;
}

void Renderer::HandleEvent(const SDL_Event& e) {
    if (!window_) return;
    if (e.type == SDL_RENDER_DEVICE_RESET) {
        RemakeRenderer();
        return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        ToggleFullscreen();
        return;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
    // Whatever happened to the window, its pixels may have gone with it: the next frame is drawn whole.
    Forget();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        default:
            break;
    }
    if (HasRuntime()) Time::SetPaused("window", minimised_ || unfocused_);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetWindowAway(minimised_ || unfocused_);
}

void Renderer::ToggleFullscreen() {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warn(std::string("renderer: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = !fullscreen_;
    if (!fullscreen_) FitWithFrame();  // a window first opened fullscreen has not been fitted with its frame
    RefreshSize();
}

bool Renderer::Resize(int width, int height) {
    const int w = std::clamp(width, 1, kMaxTextureSide);
    const int h = std::clamp(height, 1, kMaxTextureSide);
    if (window_) {
        if (fullscreen_) ToggleFullscreen();
        const Vec2 scale = WindowToPixelScale();
        SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(w / scale.x))),
                          std::max(1, static_cast<int>(std::lround(h / scale.y))));
        return true;
    }
    if (!surface_) {
        Log::Warn("renderer: nothing to resize");
        return false;
    }
    // A software renderer draws into the surface it was made for, so a new size takes a new pair.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::map<int, SDL_Texture*> made;
    bool ok = renderer != nullptr;
    for (auto it = textures_.begin(); ok && it != textures_.end(); ++it) {
        SDL_Texture* tex = MakeTexture(renderer, it->second.w, it->second.h, it->second.rgba.data());
        ok = tex != nullptr;
        if (ok) made[it->first] = tex;
    }
    if (!ok) {
        Log::Warn(std::string("renderer: cannot resize the offscreen target to ") + std::to_string(w) + "x" +
                  std::to_string(h) + ": " + SDL_GetError());
        for (auto& [id, tex] : made) SDL_DestroyTexture(tex);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    for (auto& [id, tex] : textures_) {
        SDL_DestroyTexture(tex.texture);
        tex.texture = made[id];
    }
    DropLargeShapes(true);
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    atlasTexture_ = nullptr;  // made again from the atlas's pixels on the next draw
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Forget();
    RefreshSize();
    return true;
}

void Renderer::Draw(float alpha) {
    if (!renderer_) return;
    lastAlpha_ = alpha;
    if (!drawEveryFrame_) return;
    RenderScene(alpha);
    if (window_ && holdFrames_ && !platform::HostPacesFrames()) PaceFrame();
    SDL_RenderPresent(renderer_);
}

void Renderer::PaceFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Presenting already waits here, so no delay is added. A minimised window is paced by hand
    // even with vsync, as its presents may return at once. Storing the time keeps the later switch
    // to hand pacing smooth.
    if (vsync_ && !minimised_) {
        lastPresent_ = now;
        return;
    }
    // Without vsync the loop would spin as fast as the CPU allows and keep a core busy.
    const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
    if (lastPresent_ != 0 && now - lastPresent_ < frame) {
        // With a counter of 1000000000 ticks a second a frame is 16666666 ticks; if 10000000 have
        // passed, 6666666 remain, which gives 6 ms. The division rounds down, so the wait never
        // asks for more than the rest of the frame.
        const Uint64 waitMs = (frame - (now - lastPresent_)) * 1000 / SDL_GetPerformanceFrequency();
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    // Read again after the delay, so the next interval starts from the real end of the wait.
    lastPresent_ = SDL_GetPerformanceCounter();
}

void Renderer::RenderEmpty() {
    if (!renderer_) return;
    RefreshSize();
    ClearClipRect();
    stats_ = {};
    const Camera* cam = Camera::Main();
    const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(renderer_);
    Forget();
}

void Renderer::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

std::string Renderer::DriverName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "none";
    return info.name;
}

void Renderer::RenderScene(float alpha) {
    if (!renderer_) return;
    lastAlpha_ = alpha;
    const bool outer = renderDepth_ == 0;
    DrawList* outerList = recording_;
    if (outer) {
        stats_ = {};
        ++drawFrame_;
        atlas_.NextFrame();
        DropLargeShapes(false);
    }
    recording_ = nullptr;
    RefreshSize();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (outer) {
        lists_[current_].Begin(width_, height_);
        recording_ = &lists_[current_];
        made_ = 0;
        whole_ = false;
    } else {
        // A frame inside a frame (a screenshot taken while drawing) is made as it goes, over what
        // the outer frame made so far; the outer one is then made whole, from its start.
        whole_ = true;
        made_ = 0;
    }
    ++renderDepth_;
    DrawWorld(alpha);
    std::vector<std::pair<int, int>> nestedOrder;
    auto& order = renderDepth_ > 1 ? nestedOrder : overlayOrder_;  // (order, id), stable by id
    order.clear();
    for (const Overlay& o : overlays_) order.emplace_back(o.order, o.id);
    std::sort(order.begin(), order.end());
    auto byId = [this](int id) {
        return std::find_if(overlays_.begin(), overlays_.end(),
                            [id](const Overlay& o) { return o.id == id; });
    };
    for (const auto& entry : order) {
        const int id = entry.second;
        auto it = byId(id);
        if (it == overlays_.end() || !it->draw) continue;  // removed by an earlier overlay this frame
        // Moved out while it draws (a copy may allocate): it may remove itself or add overlays.
        std::function<void(Renderer&)> draw = std::move(it->draw);
        it->draw = nullptr;
        draw(*this);
        shapeUse_ = ShapeUse::kSteady;
        if (auto again = byId(id); again != overlays_.end()) again->draw = std::move(draw);
        ClearClipRect();  // an overlay's clip ends with it
    }
    --renderDepth_;
    if (outer) {
        FinishFrame();
    } else {
        recording_ = outerList;
    }
}

void Renderer::FinishFrame() {
    DrawList& list = lists_[current_];
    recording_ = nullptr;
    // What was made already left the clip where the rest expects it.
    if (made_ == 0) SDL_RenderSetClipRect(renderer_, nullptr);
    stats_.whole = true;
    SDL_Surface* pixels = AtlasInStep() ? Pixels() : nullptr;
    if (whole_) {
        list.Draw(renderer_, made_, pixels);
    } else if (keepsPixels_ && shows_ && list.Differences(lists_[1 - current_], areas_)) {
        list.DrawWithin(renderer_, areas_, pixels);
        stats_.whole = false;
        for (const PixelRect& r : areas_) stats_.pixelsDrawn += static_cast<long long>(r.w) * r.h;
    } else {
        list.Draw(renderer_, 0, pixels);
    }
    if (stats_.whole) stats_.pixelsDrawn = static_cast<long long>(width_) * height_;
    shows_ = keepsPixels_;
    current_ = 1 - current_;
    for (SDL_Texture* t : doomed_) SDL_DestroyTexture(t);
    doomed_.clear();
    doomedPixels_.clear();
    doomedRgba_.clear();
    immediate_.Begin(width_, height_);
}

SDL_Surface* Renderer::Pixels() {
    // UPSWING_DRAW_THROUGH_SDL=1 leaves every call to SDL: the pictures to compare against, and
    // the floor for the drawing's benchmarks.
    static const bool throughSdl = [] {
        const char* v = std::getenv("UPSWING_DRAW_THROUGH_SDL");
        return v && *v && *v != '0';
    }();
    if (throughSdl) return nullptr;
    if (!renderer_ || !keepsPixels_) return nullptr;
    SDL_Surface* target = surface_;
    if (!target) {
        // A window drawn by SDL's software renderer: its pixels are the window's own surface.
        if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return nullptr;
        target = SDL_GetWindowSurface(window_);
        if (!target) return nullptr;
    }
    // Drawn into as SDL would only while SDL maps the list's pixels one to one onto the target.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != target->w || view.h != target->h)
        return nullptr;
    return target;
}

bool Renderer::AtlasInStep() const {
    return !atlas_.Dirty() && atlas_.Resets() == atlasResets_;
}

void Renderer::Emitted() {
    if (recording_) return;
    immediate_.Draw(renderer_, 0, AtlasInStep() ? Pixels() : nullptr);
    immediate_.Begin(width_, height_);
    Forget();
}

void Renderer::MakePending() {
    if (!recording_) return;
    if (made_ == 0) SDL_RenderSetClipRect(renderer_, nullptr);
    // The atlas's pixels have moved already; SDL's texture of them has not: SDL makes these.
    recording_->Draw(renderer_, made_, nullptr);
    made_ = recording_->Size();
    whole_ = true;
}

void Renderer::DestroyLater(SDL_Texture* texture) {
    if (!texture) return;
    if (recording_ || renderDepth_ > 0) {  // a frame inside a frame too: the outer one may copy it
        doomed_.push_back(texture);
    } else {
        SDL_DestroyTexture(texture);
    }
}

void Renderer::Forget() {
    shows_ = false;
}

void Renderer::SetClipRect(float x, float y, float w, float h) {
    if (!renderer_) return;
    // Whole pixels that cover the rect; an empty rect clips everything away.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const int x1 = static_cast<int>(std::ceil(x + std::max(0.0f, w)));
    const int y1 = static_cast<int>(std::ceil(y + std::max(0.0f, h)));
    const PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    List().Clip(&r);
    Emitted();
}

void Renderer::ClearClipRect() {
    if (!renderer_) return;
    List().Clip(nullptr);
    Emitted();
}

void Renderer::DrawWorld(float alpha) {
    Camera* cam = Camera::Main();
    const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    List().Clear(ToRgba({bg.r, bg.g, bg.b, 1}));
    Emitted();
    if (!cam || !HasRuntime()) return;
    std::vector<WorldDrawable*> nestedFound;
    std::vector<Ranked> nestedRanked;
    auto& found = renderDepth_ > 1 ? nestedFound : found_;
    auto& ranked = renderDepth_ > 1 ? nestedRanked : ranked_;
    Objects::OfType(found);
    ranked.clear();
    for (std::size_t i = 0; i < found.size(); ++i) ranked.push_back({found[i]->sortingOrder, i, found[i]});
    // By sortingOrder, ties in the runtime's order; std::sort, unlike stable_sort, needs no buffer.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.index < b.index;
    });
    for (const Ranked& r : ranked) {
        r.drawable->DrawWorld(*this, *cam, alpha);
        shapeUse_ = ShapeUse::kSteady;
    }
}

// A box that merely touches an edge is kept: x1 of 0 draws, -0.5 does not. Callers return at once
// on true, so a shape that falls back to Submit and is tested again there is still counted at most
// once.
bool Renderer::Culled(float x0, float y0, float x1, float y1) {
    const bool off = x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_);
    if (off) ++stats_.culled;
    return off;
}

void Renderer::Submit(const ShapeMesh& mesh) {
    if (!renderer_ || mesh.indices.empty()) return;
    float x0 = mesh.vertices[0].x, y0 = mesh.vertices[0].y, x1 = x0, y1 = y0;
    for (const auto& v : mesh.vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (Culled(x0, y0, x1, y1)) return;
    ++stats_.meshes;
    stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
    // Textured with the atlas's white block when it can be: the same picture, blended in place.
    SDL_Texture* white = UploadAtlas() ? atlasTexture_ : nullptr;
    const float whiteV = static_cast<float>(ShapeAtlas::kWhiteSide) * 0.5f / static_cast<float>(atlasRows_);
    vertices_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const auto& v = mesh.vertices[i];
        vertices_[i].position = {v.x, v.y};
        vertices_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        vertices_[i].tex_coord = {kWhiteU, whiteV};
    }
    List().Geometry(white, white ? atlasSerial_ : 0, vertices_.data(), static_cast<int>(vertices_.size()),
                    mesh.indices.data(), static_cast<int>(mesh.indices.size()), white != nullptr);
    Emitted();
}

bool Renderer::UploadAtlas() {
    if (!atlas_.Pixels()) return false;
    ShapeAtlas::Rect dirty;
    if (atlasTexture_ && atlasRows_ < atlas_.Rows()) {
        // The atlas may use more rows (the target grew): a taller texture. Copies this frame has
        // made from the old one still draw from it.
        DestroyLater(atlasTexture_);
        atlasTexture_ = nullptr;
    }
    if (!atlasTexture_) {
        atlasTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          ShapeAtlas::kWidth, atlas_.Rows());
        if (!atlasTexture_) return false;
        atlasRows_ = atlas_.Rows();
        SDL_SetTextureBlendMode(atlasTexture_, SDL_BLENDMODE_BLEND);
        // A new texture (a new renderer, or the first draw) takes every row baked so far.
        atlas_.TakeDirty(dirty);
        dirty = {0, 0, ShapeAtlas::kWidth, std::min(atlas_.UsedRows(), atlasRows_)};
        atlasSerial_ = nextSerial_++;
    } else if (!atlas_.TakeDirty(dirty)) {
        return true;
    } else if (atlas_.Resets() != atlasResets_) {
        // The reset moved shapes that this frame has copied already: those copies are made first.
        // New shapes alone go where nothing was, and leave every copy made before as it was.
        MakePending();
        atlasSerial_ = nextSerial_++;
    }
    atlasResets_ = atlas_.Resets();
    const SDL_Rect r{dirty.x, dirty.y, dirty.w, dirty.h};
    ++uploads_.uploads;
    uploads_.pixels += static_cast<long long>(dirty.w) * dirty.h;
    const std::uint32_t* from = atlas_.Pixels() + static_cast<size_t>(dirty.y) * ShapeAtlas::kWidth + dirty.x;
    return SDL_UpdateTexture(atlasTexture_, &r, from, ShapeAtlas::kWidth * 4) == 0;
}

bool Renderer::DrawSprite(const ShapeAtlas::Sprite* sprite, Vec2 centre, Color color) {
    if (!sprite || !UploadAtlas()) return false;
    const int src[4] = {sprite->x, sprite->y, sprite->w, sprite->h};
    const float dst[4] = {static_cast<float>(std::lround(centre.x) - sprite->w / 2),
                          static_cast<float>(std::lround(centre.y) - sprite->h / 2),
                          static_cast<float>(sprite->w), static_cast<float>(sprite->h)};
    const Color tint = sprite->tint ? color : Color{1, 1, 1, 1};
    List().Copy(atlasTexture_, atlasSerial_, src, dst, ToRgba(tint), atlas_.Pixels(), ShapeAtlas::kWidth);
    Emitted();
    ++stats_.sprites;
    return true;
}

bool Renderer::DrawLarge(Vec2 centre, float radius, float thickness, Color color) {
    std::uint64_t key = 0;
    int w = 0, h = 0;
    if (shapeUse_ == ShapeUse::kChanging || !ShapeAtlas::LargeKey(radius, thickness, key, w, h)) return false;
    // Baked in its colour when steady, white and tinted when fading (as the atlas does).
    const std::uint32_t argb = shapeUse_ == ShapeUse::kSteady ? ToArgb(color) : ShapeAtlas::kWhite;
    const LargeShape* large = LargeTexture(key, w, h, radius, thickness, argb);
    if (!large) return false;
    const Color tint = argb == ShapeAtlas::kWhite ? color : Color{1, 1, 1, 1};
    const int src[4] = {0, 0, w, h};
    const float dst[4] = {static_cast<float>(std::lround(centre.x) - w / 2),
                          static_cast<float>(std::lround(centre.y) - h / 2), static_cast<float>(w),
                          static_cast<float>(h)};
    List().Copy(large->texture, large->serial, src, dst, ToRgba(tint),
                large->argbPixels ? large->argbPixels->data() : nullptr, w);
    Emitted();
    ++stats_.sprites;
    return true;
}

Renderer::LargeShape* Renderer::LargeTexture(std::uint64_t key, int w, int h, float radius, float thickness,
                                             std::uint32_t argb) {
    constexpr std::size_t kKept = 8;
    auto it = std::find_if(large_.begin(), large_.end(),
                           [&](const LargeShape& l) { return l.key == key && l.argb == argb; });
    if (it == large_.end()) {
        if (large_.size() >= kKept) {
            auto oldest = std::min_element(
                large_.begin(), large_.end(),
                [](const LargeShape& a, const LargeShape& b) { return a.lastDrawn < b.lastDrawn; });
            DestroyLater(oldest->texture);
            if (oldest->argbPixels) doomedPixels_.push_back(std::move(oldest->argbPixels));
            large_.erase(oldest);
        }
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return nullptr;
        ShapeAtlas::PaintLarge(radius, thickness, argb, largePixels_);
        SDL_UpdateTexture(tex, nullptr, largePixels_.pixels.data(), w * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        ++uploads_.uploads;
        uploads_.pixels += static_cast<long long>(w) * h;
        ++uploads_.bakes;
        large_.push_back({key, argb, w, h, tex, drawFrame_, nextSerial_++, nullptr});
        it = large_.end() - 1;
        // Kept for copies straight into the software target's pixels, where those are ARGB.
        if (SDL_Surface* target = Pixels(); target && target->format->format == SDL_PIXELFORMAT_ARGB8888)
            it->argbPixels = std::make_shared<const std::vector<std::uint32_t>>(largePixels_.pixels);
    }
    it->lastDrawn = drawFrame_;
    return &*it;
}

void Renderer::DropLargeShapes(bool all) {
    constexpr long long kUnusedFrames = 120;  // two seconds undrawn: the screen that showed it has gone
    std::erase_if(large_, [&](const LargeShape& l) {
        const bool drop = all || drawFrame_ - l.lastDrawn > kUnusedFrames;
        if (drop && l.texture) SDL_DestroyTexture(l.texture);
        return drop;
    });
    // The screen that had them has gone: its painting buffer (a megabyte for a menu's disc) with it.
    if (large_.empty()) std::vector<std::uint32_t>().swap(largePixels_.pixels);
}

void Renderer::FillCircle(Vec2 centre, float radius, Color color) {
    if (!renderer_ || !(radius > 0)) return;
    const float e = radius + 1.0f;
    if (Culled(centre.x - e, centre.y - e, centre.x + e, centre.y + e)) return;
    if (DrawSprite(atlas_.Circle(radius, ToArgb(color), shapeUse_), centre, color)) return;
    if (DrawLarge(centre, radius, 0, color)) return;
    mesh_.Clear();
    mesh_.AddCircle(centre, radius, color);
    Submit(mesh_);
}

void Renderer::PrepareCircle(float radius, Color color, ShapeUse use) {
    if (!renderer_ || !(radius > 0) || use == ShapeUse::kChanging) return;
    if (atlas_.Circle(radius, ToArgb(color), use)) {
        // Sent now: left dirty, it would go with the next frame's first copy.
        UploadAtlas();
        return;
    }
    std::uint64_t key = 0;
    int w = 0, h = 0;
    const std::uint32_t argb = use == ShapeUse::kSteady ? ToArgb(color) : ShapeAtlas::kWhite;
    if (ShapeAtlas::LargeKey(radius, 0, key, w, h)) LargeTexture(key, w, h, radius, 0, argb);
}

void Renderer::Ring(Vec2 centre, float radius, float thickness, Color color) {
    if (!renderer_) return;
    const float e = radius + thickness * 0.5f + 1.0f;
    if (Culled(centre.x - e, centre.y - e, centre.x + e, centre.y + e)) return;
    if (DrawSprite(atlas_.Ring(radius, thickness, ToArgb(color), shapeUse_), centre, color)) return;
    if (DrawLarge(centre, radius, thickness, color)) return;
    mesh_.Clear();
    mesh_.AddArc(centre, radius, thickness, 0.0f, 360.0f, color);
    Submit(mesh_);
}

void Renderer::Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color color) {
    // A full turn in either direction looks the same from any start angle, so it can use the baked
    // ring.
    if (std::abs(sweepDeg) >= 360.0f) return Ring(centre, radius, thickness, color);
    mesh_.Clear();
    mesh_.AddArc(centre, radius, thickness, startDeg, sweepDeg, color);
    Submit(mesh_);
}

// On whole pixels: one baked box, or for a large box, three flat bands and four corners, the
// quarters of a baked disc, none of them overlapping (a translucent box blends once everywhere).
// Large opaque boxes are not baked: a menu's dozen would crowd the atlas into starting afresh
// every frame, and an opaque band is a plain fill, cheaper to draw than a copy, with the same
// pixels (a translucent band would blend with another rounding than a baked box's copy, so those
// stay baked). Boxes under two pixels across keep their triangles, whose soft edges still show them.
void Renderer::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (!renderer_ || !(w > 0) || !(h > 0)) return;
    if (Culled(x - 1, y - 1, x + w + 1, y + h + 1)) return;
    // Its size in whole pixels first, then where it goes: a box moving by fractions of a pixel keeps
    // one size (one baked sprite) instead of changing between two.
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    const int x0 = static_cast<int>(std::lround(x + (w - static_cast<float>(iw)) * 0.5f));
    const int y0 = static_cast<int>(std::lround(y + (h - static_cast<float>(ih)) * 0.5f));
    const int x1 = x0 + iw, y1 = y0 + ih;
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const int k = std::min({static_cast<int>(std::lround(r)), iw / 2, ih / 2});
    constexpr int kMaxBakedOpaqueBox = 64 * 64;  // pixels
    if (iw >= 2 && ih >= 2 && (iw * ih <= kMaxBakedOpaqueBox || ToByte(color.a) != 255)) {
        const ShapeAtlas::Sprite* box = atlas_.RoundedBox(iw, ih, k, ToArgb(color), shapeUse_);
        if (DrawSprite(box, {static_cast<float>(x0 + iw / 2), static_cast<float>(y0 + ih / 2)}, color))
            return;
    }
    // The corners of an opaque box that could have been one sprite are baked in its colour, as
    // that sprite would be, so it looks the same to the pixel (a tinted copy rounds its edge
    // pixels another way); larger ones keep the white disc they always had.
    const bool opaque = ToByte(color.a) == 255;
    const bool couldBake =
        iw <= ShapeAtlas::kMaxSprite && ih <= ShapeAtlas::kMaxSprite && iw * ih <= ShapeAtlas::kMaxSpriteArea;
    const std::uint32_t corner = opaque && couldBake ? ToArgb(color) : ShapeAtlas::kWhite;
    const ShapeAtlas::Sprite* disc =
        k > 0 ? atlas_.Circle(static_cast<float>(k), corner, shapeUse_) : nullptr;
    if (iw < 2 || ih < 2 || (k > 0 && (!disc || !UploadAtlas()))) {
        mesh_.Clear();
        mesh_.AddRoundedRect(x, y, w, h, radius, color);
        Submit(mesh_);
        return;
    }
    ++stats_.sprites;
    const std::uint32_t rgba = ToRgba(color);
    // An opaque band replaces what is under it: a plain fill, far cheaper than blending in software.
    const bool blend = !opaque;
    auto band = [&](int bx, int by, int bw, int bh) {
        if (bw > 0 && bh > 0) List().Fill({bx, by, bw, bh}, rgba, blend);
    };
    band(x0 + k, y0, iw - 2 * k, k);
    band(x0, y0 + k, iw, ih - 2 * k);
    band(x0 + k, y1 - k, iw - 2 * k, k);
    if (k > 0) {
        const int cx = disc->x + disc->w / 2, cy = disc->y + disc->h / 2;
        const int quarters[4][4] = {{cx - k, cy - k, x0, y0},
                                    {cx, cy - k, x1 - k, y0},
                                    {cx - k, cy, x0, y1 - k},
                                    {cx, cy, x1 - k, y1 - k}};
        for (const auto& q : quarters) {
            const int src[4] = {q[0], q[1], k, k};
            const float dst[4] = {static_cast<float>(q[2]), static_cast<float>(q[3]), static_cast<float>(k),
                                  static_cast<float>(k)};
            List().Copy(atlasTexture_, atlasSerial_, src, dst, disc->tint ? rgba : 0xFFFFFFFFu,
                        atlas_.Pixels(), ShapeAtlas::kWidth);
        }
    }
    Emitted();
}

void Renderer::FillConvex(const std::vector<Vec2>& points, Color color) {
    mesh_.Clear();
    mesh_.AddConvex(points, color);
    Submit(mesh_);
}

void Renderer::Line(Vec2 a, Vec2 b, float width, Color color) {
    mesh_.Clear();
    mesh_.AddLine(a, b, width, width, color, color);
    Submit(mesh_);
}

void Renderer::TaperedLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) {
    mesh_.Clear();
    mesh_.AddLine(a, b, widthA, widthB, colorA, colorB);
    Submit(mesh_);
}

SDL_Texture* Renderer::MakeTexture(SDL_Renderer* renderer, int w, int h, const std::uint32_t* rgba) {
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        Log::Warn(std::string("renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
    ++uploads_.uploads;
    uploads_.pixels += static_cast<long long>(w) * h;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

int Renderer::CreateTexture(int w, int h, const std::uint32_t* rgba) {
    if (!renderer_) return 0;
    if (!rgba || w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        Log::Warn("renderer: bad texture size or no pixels");
        return 0;
    }
    SDL_Texture* tex = MakeTexture(renderer_, w, h, rgba);
    if (!tex) return 0;
    Texture entry{tex, w, h, nextSerial_++, {}};
    if (surface_ || platform::RendererCanBeLost())
        entry.rgba.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h));
    const int id = nextTexture_++;
    textures_[id] = std::move(entry);
    return id;
}

void Renderer::DestroyTexture(int id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    DestroyLater(it->second.texture);
    // The frame being recorded may copy from its pixels still (moved: the buffer stays where it is).
    if ((recording_ || renderDepth_ > 0) && !it->second.rgba.empty())
        doomedRgba_.push_back(std::move(it->second.rgba));
    textures_.erase(it);
}

void Renderer::DrawTexture(int id, float x, float y, float w, float h, Color tint) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !renderer_ || !it->second.texture) return;
    const int src[4] = {0, 0, it->second.w, it->second.h};
    const float dst[4] = {x, y, w, h};
    const std::vector<std::uint32_t>& pixels = it->second.rgba;
    List().Copy(it->second.texture, it->second.serial, src, dst, ToRgba(tint),
                pixels.empty() ? nullptr : pixels.data(), it->second.w, true);
    Emitted();
}

int Renderer::AddOverlay(int order, std::function<void(Renderer&)> draw) {
    const int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    return id;
}

// May be called by an overlay on itself while it draws: RenderScene holds the running callback in
// a local. An unknown id changes nothing.
void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Warn("screenshot: no renderer");
        return false;
    }
    // Drawn afresh because the contents of a window's back buffer are not defined after a present.
    // This also refreshes width_ and height_, which size the surface below.
    RenderScene(lastAlpha_);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<unsigned char> png;
    bool ok =
        shot &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        EncodePng(shot, &png);
    if (shot) SDL_FreeSurface(shot);
    if (!ok) {
        Log::Warn("screenshot: cannot make " + path + ": " + SDL_GetError());
        return false;
    }
    // The file is opened only once the whole PNG exists, so a failed render or encode leaves an
    // earlier file at this path as it was.
    if (std::string error; !WriteWholeFile(path, png, &error)) {
        Log::Warn("screenshot: " + error);
        return false;
    }
    return true;
}

bool Renderer::ReadTarget(std::vector<std::uint32_t>& out) {
    out.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    return renderer_ && !out.empty() &&
           SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width_ * 4) == 0;
}

Color Renderer::ReadPixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // A headless target that draws every frame still holds the last one, so it is read directly.
    // Otherwise each call renders a whole scene, which makes reading many pixels costly.
    if (!headless_ || !drawEveryFrame_) RenderScene(lastAlpha_);
    Uint32 pixel = 0;
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
    // Unpacks ARGB into red, green, blue, alpha: 0xFF336699 gives 0x33, 0x66, 0x99 and 0xFF.
    return Color::FromBytes((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, (pixel >> 24) & 0xff);
}

}  // namespace engine
