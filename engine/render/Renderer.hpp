#pragma once
// The window (or headless target) and every draw call. Pixels here are origin TOP-LEFT, y down.
// Each frame: clear to the main camera's background, world drawables by sortingOrder, overlays
// by order, present. The camera view FILLS the window (no letterbox): the game derives its x range
// from the screen's W/H with a half-height of 7, so the visible width must follow the window's aspect.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/System.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/ShapeAtlas.hpp"
#include "engine/render/ShapeMesh.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

class WorldDrawable;

struct RendererOptions {
    bool headless = false;
    int width = 540;   // pixels
    int height = 960;  // pixels
    std::string title = "Upswing";
    // False: frames are not drawn in the loop, only on demand (screenshots, pixel reads). For
    // headless runs that nobody watches, where drawing is nearly all of a frame's cost.
    bool drawEveryFrame = true;
    // A window's presents wait for the display when it can, and are held to about 60 a second
    // when it cannot; benchmarks turn both off, and their frames run as fast as they can.
    bool vsync = true;
    // The window opens covering its display (F11 leaves it for a window of the asked size).
    bool fullscreen = false;
    // A PNG for the window manager to show as the window's icon; empty: none.
    std::vector<unsigned char> iconPng{};
};

// What the last frame drew: shapes copied from the atlas, shapes drawn as triangles (with their
// count), and shapes skipped because they lay wholly off the target; and the pixels drawn again (a
// target that keeps its pixels gets only the areas that changed since the frame before).
struct DrawStats {
    int sprites = 0;
    int meshes = 0;
    int triangles = 0;
    int culled = 0;
    long long pixelsDrawn = 0;
    bool whole = false;  // the whole target was drawn
};

// Pixels sent to textures since the renderer was made: the shape atlas's updates and new textures
// (text among them). In steady play there should be none; each costs a copy, on a GPU a transfer.
struct UploadStats {
    long long uploads = 0;
    long long pixels = 0;
    long long bakes = 0;  // shapes baked into the atlas (each then uploaded)
};

class Renderer : public System {
public:
    explicit Renderer(RendererOptions options);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or null.
    static Renderer* Current();
    // False when neither the window nor the software target could be made (drawing is then a no-op).
    bool Ok() const { return renderer_ != nullptr; }
    // Why it is not Ok, in one line for the player.
    const std::string& Problem() const { return problem_; }
    bool Headless() const { return headless_; }

    // Drawable size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Drawable pixels per window coordinate (2 on a high-DPI display), for mouse positions.
    Vec2 WindowToPixelScale() const;

    // Draws and presents. A window without vsync (or minimised) is held to about 60 frames a second.
    void Draw(float alpha) override;
    // Draws the frame into the target without presenting it (screenshots, tests).
    void RenderScene(float alpha);
    // Clears the target to the main camera's background and draws nothing else: the floor under a
    // frame's drawing, for benchmarks.
    void RenderEmpty();
    // Presents what was drawn, without holding the frame rate (benchmarks).
    void Present();
    const DrawStats& LastDrawStats() const { return stats_; }
    UploadStats Uploads() const {
        return {uploads_.uploads, uploads_.pixels, atlas_.Bakes() + uploads_.bakes};
    }
    // SDL's name for the renderer in use ("software", "opengl", ...).
    std::string DriverName() const;

    // Window events, F11, resizes and the loss of the GPU's context (SDL_RENDER_DEVICE_RESET, after
    // which the renderer is made again); Input forwards them from its event loop.
    void HandleEvent(const SDL_Event& event);
    // Makes the window's renderer anew with every texture and the shape atlas, as after a lost GPU
    // context. False, with the reason in Problem(), when no renderer could be made.
    bool RemakeRenderer();
    // How many times the renderer was made again.
    int Remade() const { return remade_; }
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    // Resizes the window (through the window system, so the size arrives as its event) or the
    // headless target (at once, textures kept). Sizes are clamped to 1..8192 pixels. False, with a
    // line on stderr, when the new target cannot be made; the old one then stays.
    bool Resize(int width, int height);

    // Shapes; anti-aliased with a one-pixel alpha feather. Ring and arc radii are the stroke's centre line;
    // angles in degrees, 0 = +x, positive sweeps clockwise on screen. Discs, full rings and rounded
    // rects are copies from the shape atlas, placed on whole pixels (a rounded rect's edges too);
    // partial arcs, polygons and lines are triangles. What lies wholly off the target is skipped.
    // What the shapes drawn next may bake (ShapeUse); set by a drawable before its shapes, and back
    // to steady after each world drawable and overlay.
    void SetShapeUse(ShapeUse use) { shapeUse_ = use; }
    void FillCircle(Vec2 centre, float radius, Color color);
    // Bakes (and uploads) the disc FillCircle would draw with `use`, without drawing it, or marks
    // it as wanted when it is baked already: a drawer whose shape becomes that disc later (a
    // squashed ball coming round, a warning shown now and then) has it ready, so the frame that
    // first draws it uploads nothing.
    void PrepareCircle(float radius, Color color, ShapeUse use = ShapeUse::kSteady);
    void Ring(Vec2 centre, float radius, float thickness, Color color);
    void Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color color);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    // A convex polygon, points in order.
    void FillConvex(const std::vector<Vec2>& points, Color color);
    // A buffer a drawable may fill with its outline for FillConvex; kept from frame to frame so
    // drawing allocates nothing once warm. Its contents last until the next drawable asks.
    std::vector<Vec2>& PointScratch() { return pointScratch_; }
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // A line whose width and colour change from a to b (trails).
    void TaperedLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB);

    // Textures from packed pixels, one std::uint32_t per pixel as 0xRRGGBBAA, rows top to bottom.
    // Returns an id > 0, or 0 when the texture could not be made.
    int CreateTexture(int w, int h, const std::uint32_t* rgba);
    void DestroyTexture(int id);
    void DrawTexture(int id, float x, float y, float w, float h, Color tint = {});

    // Limits drawing to a rect (pixels, top-left) until cleared; each frame starts without one.
    void SetClipRect(float x, float y, float w, float h);
    void ClearClipRect();

    // Overlays draw after the world, lower order first (equal orders: first added first).
    int AddOverlay(int order, std::function<void(Renderer&)> draw);
    void RemoveOverlay(int id);

    // The next frame is drawn whole, whatever the target shows.
    void DrawWholeNextFrame() { Forget(); }
    // The target's pixels as they are (0xAARRGGBB, rows from the top), without drawing; false when
    // they cannot be read.
    bool ReadTarget(std::vector<std::uint32_t>& out);

    // PNG of the current frame (re-rendered). False, with a line on stderr, on failure.
    bool SaveScreenshot(const std::string& path);
    // One pixel of the frame last drawn (headless) or of a fresh render (windowed).
    Color ReadPixel(int x, int y);

private:
    // Creates window_, hidden (null when SDL cannot), fitted to the display's usable area.
    void OpenWindow(const RendererOptions& options, int w, int h);
    // Gives it its icon and shows it, fitted again once the window manager's frame is known.
    void ShowWindow(const RendererOptions& options);
    // Shrinks and moves the window so that it fits the usable area with its frame.
    void FitWithFrame();
    void SetWindowIcon(const std::vector<unsigned char>& png);

    struct Overlay {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    // A world drawable with its place in the runtime's order, so a plain sort keeps ties in order.
    struct Ranked {
        int sortingOrder;
        std::size_t index;
        WorldDrawable* drawable;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t serial = 0;
        // Headless, and where the context can be lost: the pixels, because a new target needs a
        // new renderer and textures belong to the renderer that made them.
        std::vector<std::uint32_t> rgba;
    };
    void MakeWindowRenderer();
    // The frame's calls are recorded into a list and made once it is complete (FinishFrame). Calls
    // outside a frame are made at once (Emitted).
    DrawList& List() { return recording_ ? *recording_ : immediate_; }
    void Emitted();
    void FinishFrame();
    // The software target's pixels, for the lists to draw some calls into directly; null when the
    // target is not one (a GPU's window) or SDL would not map the calls one to one onto it.
    SDL_Surface* Pixels();
    // The atlas texture holds what the atlas's pixels hold, so copies may be made from either.
    bool AtlasInStep() const;
    // Makes what the frame recorded so far, before something it used changes (the atlas's pixels
    // moved by a reset); the frame is then drawn whole.
    void MakePending();
    // Destroyed once the frame that may still copy from it has been made.
    void DestroyLater(SDL_Texture* texture);
    // The target shows the last list's picture no longer (cleared, resized, made anew).
    void Forget();
    SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, const std::uint32_t* rgba);
    void Submit(const ShapeMesh& mesh);
    // False when the atlas texture cannot be made or updated (the caller then draws triangles).
    bool UploadAtlas();
    bool DrawSprite(const ShapeAtlas::Sprite* sprite, Vec2 centre, Color color);
    // A disc or ring too large for the atlas, from a texture of its own kept while it is drawn;
    // false when it cannot be (the caller then draws triangles).
    bool DrawLarge(Vec2 centre, float radius, float thickness, Color color);
    struct LargeShape;
    // The texture of such a shape in `argb` (baked and uploaded when it is not kept yet), marked
    // as drawn this frame; null when it cannot be made.
    LargeShape* LargeTexture(std::uint64_t key, int w, int h, float radius, float thickness,
                             std::uint32_t argb);
    void DropLargeShapes(bool all);
    // Counts a cull when the box (pixels) lies wholly off the target.
    bool Culled(float x0, float y0, float x1, float y1);
    void RefreshSize();
    void DrawWorld(float alpha);
    void PaceFrame();

    bool headless_;
    bool drawEveryFrame_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool videoUp_ = false;
    std::string problem_;
    bool fullscreen_ = false;
    unsigned rendererFlags_ = 0;  // what the window's renderer is asked for
    int remade_ = 0;
    bool vsync_ = false;                  // presenting waits for the display
    bool holdFrames_ = true;              // else a window's frames are not held to 60 a second
    unsigned long long lastPresent_ = 0;  // SDL performance-counter ticks
    bool minimised_ = false;
    bool unfocused_ = false;
    int width_ = 0;
    int height_ = 0;
    float lastAlpha_ = 0.0f;
    std::map<int, Texture> textures_;
    int nextTexture_ = 1;
    std::vector<Overlay> overlays_;
    int nextOverlay_ = 1;
    // Buffers kept from frame to frame so that a frame allocates nothing; a nested render (a
    // screenshot taken while drawing) uses its own.
    std::vector<std::pair<int, int>> overlayOrder_;
    std::vector<WorldDrawable*> found_;
    std::vector<Vec2> pointScratch_;
    std::vector<Ranked> ranked_;
    int renderDepth_ = 0;
    ShapeMesh mesh_;
    std::vector<SDL_Vertex> vertices_;  // a mesh's vertices as SDL takes them
    ShapeAtlas atlas_;
    SDL_Texture* atlasTexture_ = nullptr;  // made on first use, for the renderer of the moment
    int atlasRows_ = ShapeAtlas::kHeight;  // its height
    DrawStats stats_;
    UploadStats uploads_;
    ShapeUse shapeUse_ = ShapeUse::kSteady;
    // Shapes too large for the atlas (a menu's big translucent discs), each a texture of its own,
    // dropped when not drawn for a while.
    struct LargeShape {
        std::uint64_t key = 0;
        std::uint32_t argb = 0;
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        long long lastDrawn = 0;
        std::uint64_t serial = 0;
        std::shared_ptr<const std::vector<std::uint32_t>> argbPixels;  // for copies into the target
    };
    std::vector<LargeShape> large_;
    ShapeAtlas::Large largePixels_;  // kept while such shapes are drawn: the next one reuses it
    long long drawFrame_ = 0;
    std::uint64_t nextSerial_ = 1;   // names textures' pixels for the lists' comparison
    std::uint64_t atlasSerial_ = 0;  // the atlas texture's pixels: a new one at each update
    int atlasResets_ = 0;            // the atlas's resets when it was last uploaded
    // The frame being recorded and the one made before it, which the target shows when keepsPixels_.
    DrawList lists_[2];
    int current_ = 0;
    DrawList* recording_ = nullptr;
    DrawList immediate_;
    std::size_t made_ = 0;      // ops of the frame's list made already
    bool whole_ = false;        // the frame is drawn whole, not by its differences
    bool keepsPixels_ = false;  // the target keeps its pixels from one frame to the next (software)
    bool shows_ = false;        // ... and shows the last list's picture
    std::vector<PixelRect> areas_;
    std::vector<SDL_Texture*> doomed_;
    std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> doomedPixels_;
    std::vector<std::vector<std::uint32_t>> doomedRgba_;  // destroyed textures' pixels, as doomed_
};

}  // namespace engine
