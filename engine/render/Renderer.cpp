#include "engine/render/Renderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeMesh.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

namespace {
Renderer* g_current = nullptr;
std::vector<SDL_Vertex> g_vertices;
constexpr int kMaxTextureSide = 8192;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Renderer::Renderer(RendererOptions options) : headless_(options.headless), drawEveryFrame_(options.drawEveryFrame) {
    g_current = this;
    const int w = std::clamp(options.width, 1, kMaxTextureSide);
    const int h = std::clamp(options.height, 1, kMaxTextureSide);
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warn(std::string("renderer: no video (") + SDL_GetError() + "), drawing offscreen");
        headless_ = true;
    } else {
        videoUp_ = true;
    }
    IMG_Init(IMG_INIT_PNG);
    if (!headless_) {
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            SDL_RendererInfo info;
            if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
                vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            }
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
        if (!renderer_)
            Log::Warn(std::string("renderer: cannot make a software renderer: ") + SDL_GetError());
    }
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
}

Renderer::~Renderer() {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::RefreshSize() {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
}

Vec2 Renderer::WindowToPixelScale() const {
    if (!window_) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(width_) / ww, static_cast<float>(height_) / wh};
}

void Renderer::HandleEvent(const SDL_Event& e) {
    if (!window_) return;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        ToggleFullscreen();
        return;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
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
    if (Runtime::Exists()) Runtime::Current().SetTimePaused("window", minimised_ || unfocused_);
}

void Renderer::ToggleFullscreen() {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warn(std::string("renderer: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = !fullscreen_;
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
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    return true;
}

void Renderer::Draw(float alpha) {
    if (!renderer_) return;
    lastAlpha_ = alpha;
    if (!drawEveryFrame_) return;
    RenderScene(alpha);
    if (window_ && !platform::HostPacesFrames()) PaceFrame();
    SDL_RenderPresent(renderer_);
}

void Renderer::PaceFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (vsync_ && !minimised_) {
        lastPresent_ = now;
        return;
    }
    // Without vsync the loop would spin as fast as the CPU allows and keep a core busy.
    const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
    if (lastPresent_ != 0 && now - lastPresent_ < frame) {
        const Uint64 waitMs = (frame - (now - lastPresent_)) * 1000 / SDL_GetPerformanceFrequency();
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    lastPresent_ = SDL_GetPerformanceCounter();
}

void Renderer::RenderScene(float alpha) {
    if (!renderer_) return;
    lastAlpha_ = alpha;
    RefreshSize();
    ClearClipRect();
    ++renderDepth_;
    DrawWorld(alpha);
    std::vector<std::pair<int, int>> nestedOrder;
    auto& order = renderDepth_ > 1 ? nestedOrder : overlayOrder_;  // (order, id), stable by id
    order.clear();
    for (const Overlay& o : overlays_) order.emplace_back(o.order, o.id);
    std::sort(order.begin(), order.end());
    auto byId = [this](int id) {
        return std::find_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; });
    };
    for (const auto& entry : order) {
        const int id = entry.second;
        auto it = byId(id);
        if (it == overlays_.end() || !it->draw) continue;  // removed by an earlier overlay this frame
        // Moved out while it draws (a copy may allocate): it may remove itself or add overlays.
        std::function<void(Renderer&)> draw = std::move(it->draw);
        it->draw = nullptr;
        draw(*this);
        if (auto again = byId(id); again != overlays_.end()) again->draw = std::move(draw);
        ClearClipRect();  // an overlay's clip ends with it
    }
    --renderDepth_;
}

void Renderer::SetClipRect(float x, float y, float w, float h) {
    if (!renderer_) return;
    // Whole pixels that cover the rect; an empty rect clips everything away.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const int x1 = static_cast<int>(std::ceil(x + std::max(0.0f, w)));
    const int y1 = static_cast<int>(std::ceil(y + std::max(0.0f, h)));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::ClearClipRect() {
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::DrawWorld(float alpha) {
    Camera* cam = Camera::Main();
    const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(renderer_);
    if (!cam || !Runtime::Exists()) return;
    std::vector<WorldDrawable*> nestedFound;
    std::vector<Ranked> nestedRanked;
    auto& found = renderDepth_ > 1 ? nestedFound : found_;
    auto& ranked = renderDepth_ > 1 ? nestedRanked : ranked_;
    Runtime::Current().FindObjectsOfType(found);
    ranked.clear();
    for (std::size_t i = 0; i < found.size(); ++i) ranked.push_back({found[i]->sortingOrder, i, found[i]});
    // By sortingOrder, ties in the runtime's order; std::sort, unlike stable_sort, needs no buffer.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.index < b.index;
    });
    for (const Ranked& r : ranked) r.drawable->DrawWorld(*this, *cam, alpha);
}

void Renderer::Submit(const ShapeMesh& mesh) {
    if (!renderer_ || mesh.indices.empty()) return;
    g_vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const auto& v = mesh.vertices[i];
        g_vertices[i].position = {v.x, v.y};
        g_vertices[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        g_vertices[i].tex_coord = {0, 0};
    }
    SDL_RenderGeometry(renderer_, nullptr, g_vertices.data(), static_cast<int>(g_vertices.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

void Renderer::FillCircle(Vec2 centre, float radius, Color color) {
    mesh_.Clear();
    mesh_.AddCircle(centre, radius, color);
    Submit(mesh_);
}

void Renderer::Ring(Vec2 centre, float radius, float thickness, Color color) {
    mesh_.Clear();
    mesh_.AddArc(centre, radius, thickness, 0.0f, 360.0f, color);
    Submit(mesh_);
}

void Renderer::Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color color) {
    mesh_.Clear();
    mesh_.AddArc(centre, radius, thickness, startDeg, sweepDeg, color);
    Submit(mesh_);
}

void Renderer::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    mesh_.Clear();
    mesh_.AddRoundedRect(x, y, w, h, radius, color);
    Submit(mesh_);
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
    Texture entry{tex, w, h, {}};
    if (surface_) entry.rgba.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h));
    const int id = nextTexture_++;
    textures_[id] = std::move(entry);
    return id;
}

void Renderer::DestroyTexture(int id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void Renderer::DrawTexture(int id, float x, float y, float w, float h, Color tint) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !renderer_) return;
    SDL_Texture* tex = it->second.texture;
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

int Renderer::AddOverlay(int order, std::function<void(Renderer&)> draw) {
    const int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Warn("screenshot: no renderer");
        return false;
    }
    RenderScene(lastAlpha_);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Warn("screenshot: cannot write " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    if (!headless_ || !drawEveryFrame_) RenderScene(lastAlpha_);
    Uint32 pixel = 0;
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
    return Color::FromBytes((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, (pixel >> 24) & 0xff);
}

}  // namespace engine
