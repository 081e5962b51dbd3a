// The software target's own fills and triangles against SDL's: the same draw list is made once by
// SDL's software renderer alone and once with those calls drawn straight into the pixels, over the
// same noisy picture, and every pixel must match. SDL is the reference, so a rounding or coverage
// rule taken differently shows as a pixel off.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/ShapeMesh.hpp"
#include "engine/render/SoftwareRaster.hpp"

namespace {

using engine::Color;
using engine::DrawList;
using engine::PixelRect;
using engine::ShapeMesh;
using engine::Vec2;

constexpr int kW = 160, kH = 120;

// One software renderer on its own surface, with the white texture the renderer's triangles sample.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;
    explicit Target(Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        const std::vector<std::uint32_t> opaque(16, 0xffffffffu);
        SDL_UpdateTexture(white, nullptr, opaque.data(), 16);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    }
    // A texture of these pixels (ARGB unless told), kept as long as the target.
    SDL_Texture* Texture(const std::vector<std::uint32_t>& argb, int side,
                         Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, side, side);
        SDL_UpdateTexture(t, nullptr, argb.data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
        return t;
    }
    std::vector<SDL_Texture*> textures;
    ~Target() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (white) SDL_DestroyTexture(white);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    // The same noise in every target: translucent pixels too, so the alpha channel's blend counts.
    void Noise(unsigned seed) {
        std::mt19937 rng(seed);
        for (int y = 0; y < kH; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kW; ++x) row[x] = static_cast<std::uint32_t>(rng());
            if (surface->format->Amask == 0)
                for (int x = 0; x < kW; ++x) row[x] &= 0x00ffffffu;
        }
    }
};

// The first pixel where the two targets differ, or "" when none does.
std::string FirstDifference(const Target& a, const Target& b) {
    for (int y = 0; y < kH; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<Uint8*>(a.surface->pixels) +
                                                                y * a.surface->pitch);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<Uint8*>(b.surface->pixels) +
                                                                y * b.surface->pitch);
        for (int x = 0; x < kW; ++x) {
            if (ra[x] == rb[x]) continue;
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d): SDL %08x, direct %08x", x, y, ra[x], rb[x]);
            return text;
        }
    }
    return "";
}

// A mesh as the renderer hands it to the list: white-textured, colours as bytes.
void AddMesh(DrawList& list, SDL_Texture* white, const ShapeMesh& mesh) {
    std::vector<SDL_Vertex> v(mesh.vertices.size());
    auto byte = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& m = mesh.vertices[i];
        v[i].position = {m.x, m.y};
        v[i].color = {byte(m.color.r), byte(m.color.g), byte(m.color.b), byte(m.color.a)};
        v[i].tex_coord = {0.5f, 0.5f};
    }
    list.Geometry(white, 1, v.data(), static_cast<int>(v.size()), mesh.indices.data(),
                  static_cast<int>(mesh.indices.size()), true);
}

// Makes what `fill` records in both targets (each gets its own list: the textures differ) and
// compares them, for ARGB and RGB targets, with and without a clip.
void ExpectSame(const std::function<void(DrawList&, Target&, std::mt19937&)>& fill, unsigned seed) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (bool clipped : {false, true}) {
            Target sdl(format), direct(format);
            ASSERT_TRUE(sdl.white && direct.white) << SDL_GetError();
            sdl.Noise(seed);
            direct.Noise(seed);
            DrawList a, b;
            a.Begin(kW, kH);
            b.Begin(kW, kH);
            const PixelRect clip{23, 17, 91, 64};
            if (clipped) {
                a.Clip(&clip);
                b.Clip(&clip);
            }
            std::mt19937 ra(seed), rb(seed);
            fill(a, sdl, ra);
            fill(b, direct, rb);
            a.Draw(sdl.renderer);
            b.Draw(direct.renderer, 0, direct.surface);
            SDL_RenderFlush(sdl.renderer);
            SDL_RenderFlush(direct.renderer);
            EXPECT_EQ(FirstDifference(sdl, direct), "")
                << SDL_GetPixelFormatName(format) << (clipped ? ", clipped" : "") << ", seed " << seed;
        }
    }
}

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}
Uint8 AnyByte(std::mt19937& rng) {
    // Whole bytes at the ends weigh more: 0 and 255 take paths of their own in the blend.
    const int pick = static_cast<int>(rng() % 8);
    return pick == 0 ? 0 : pick == 1 ? 255 : static_cast<Uint8>(rng());
}

TEST(SoftwareRaster, TrianglesOfAnyShapeColourAndPlaceMatchSdl) {
    // Wholly on, partly off and wholly off the target; thin slivers; both windings; degenerate ones;
    // vertices on whole pixels (which the top-left rule decides) and between.
    auto triangles = [](DrawList& list, Target& target, std::mt19937& rng) {
        for (int n = 0; n < 60; ++n) {
            SDL_Vertex v[3];
            const bool whole = rng() % 3 == 0;
            for (auto& p : v) {
                float x = Uniform(rng, -40, kW + 40), y = Uniform(rng, -40, kH + 40);
                if (whole) {
                    x = std::floor(x);
                    y = std::floor(y);
                }
                p.position = {x, y};
                p.color = {AnyByte(rng), AnyByte(rng), AnyByte(rng), AnyByte(rng)};
                p.tex_coord = {0.5f, 0.5f};
            }
            if (n % 7 == 0) v[2].position = v[1].position;         // flat
            if (n % 5 == 0) v[1].color = v[2].color = v[0].color;  // one colour
            const int index[3] = {0, 1, 2};
            list.Geometry(target.white, 1, v, 3, index, 3, true);
        }
    };
    for (unsigned seed = 1; seed <= 12; ++seed) ExpectSame(triangles, seed);
}

TEST(SoftwareRaster, TheGamesShapesMatchSdl) {
    // The meshes the renderer makes: discs, rings and arcs, rounded boxes (whose middle is pairs of
    // triangles SDL fills as rects), lines; translucent and opaque, at fractions of a pixel.
    auto shapes = [](DrawList& list, Target& target, std::mt19937& rng) {
        ShapeMesh mesh;
        for (int n = 0; n < 24; ++n) {
            const Color c{Uniform(rng, 0, 1), Uniform(rng, 0, 1), Uniform(rng, 0, 1),
                          n % 3 == 0 ? 1.0f : Uniform(rng, 0, 1)};
            const Vec2 at{Uniform(rng, -10, kW + 10), Uniform(rng, -10, kH + 10)};
            mesh.Clear();
            switch (n % 5) {
                case 0:
                    mesh.AddCircle(at, Uniform(rng, 0.5f, 60), c);
                    break;
                case 1:
                    mesh.AddArc(at, Uniform(rng, 3, 50), Uniform(rng, 1, 12), Uniform(rng, -180, 180),
                                Uniform(rng, -360, 360), c);
                    break;
                case 2:
                    mesh.AddRoundedRect(at.x - 40, at.y - 20, Uniform(rng, 2, 120), Uniform(rng, 2, 70),
                                        Uniform(rng, 0, 20), c);
                    break;
                case 3:
                    mesh.AddRoundedRect(std::floor(at.x), std::floor(at.y), std::floor(Uniform(rng, 2, 100)),
                                        std::floor(Uniform(rng, 2, 60)), 0.0f, c);
                    break;
                default:
                    mesh.AddLine(at, {Uniform(rng, -10, kW + 10), Uniform(rng, -10, kH + 10)},
                                 Uniform(rng, 0.5f, 9), Uniform(rng, 0.5f, 9), c,
                                 {c.r, c.g, c.b, Uniform(rng, 0, 1)});
                    break;
            }
            AddMesh(list, target.white, mesh);
        }
    };
    for (unsigned seed = 1; seed <= 12; ++seed) ExpectSame(shapes, seed);
}

TEST(SoftwareRaster, BlendedFillsMatchSdl) {
    auto fills = [](DrawList& list, Target&, std::mt19937& rng) {
        for (int n = 0; n < 40; ++n) {
            const int x = static_cast<int>(rng() % (kW + 40)) - 20,
                      y = static_cast<int>(rng() % (kH + 40)) - 20;
            const PixelRect r{x, y, 1 + static_cast<int>(rng() % kW), 1 + static_cast<int>(rng() % kH)};
            const std::uint32_t rgba = static_cast<std::uint32_t>(AnyByte(rng)) << 24 |
                                       static_cast<std::uint32_t>(AnyByte(rng)) << 16 |
                                       static_cast<std::uint32_t>(AnyByte(rng)) << 8 | AnyByte(rng);
            list.Fill(r, rgba, true);
        }
    };
    for (unsigned seed = 1; seed <= 12; ++seed) ExpectSame(fills, seed);
}

TEST(SoftwareRaster, CopiesWithAndWithoutModulationMatchSdl) {
    // A texture of every kind of pixel (transparent, opaque, between), in both channel orders the
    // renderer has (the atlas's ARGB, text's RGBA), copied whole and in parts, partly off the
    // target, plain and tinted; a scaled copy among them stays SDL's.
    constexpr int kTex = 48;
    std::vector<std::uint32_t> texels(kTex * kTex);
    std::mt19937 fill(99);
    for (auto& t : texels) t = static_cast<std::uint32_t>(AnyByte(fill)) << 24 | (fill() & 0xffffffu);
    auto copies = [&texels](DrawList& list, Target& target, std::mt19937& rng) {
        SDL_Texture* argb = target.Texture(texels, kTex);
        SDL_Texture* rgba = target.Texture(texels, kTex, SDL_PIXELFORMAT_RGBA8888);  // as text is
        for (int n = 0; n < 40; ++n) {
            const bool inRgba = n % 4 >= 2;
            const int sw = 1 + static_cast<int>(rng() % kTex), sh = 1 + static_cast<int>(rng() % kTex);
            const int sx = static_cast<int>(rng() % static_cast<unsigned>(kTex - sw + 1));
            const int sy = static_cast<int>(rng() % static_cast<unsigned>(kTex - sh + 1));
            const int src[4] = {sx, sy, sw, sh};
            const float x = static_cast<float>(static_cast<int>(rng() % (kW + 40)) - 30);
            const float y = static_cast<float>(static_cast<int>(rng() % (kH + 40)) - 30);
            const bool scaled = n % 9 == 0;
            const float dst[4] = {x, y, scaled ? sw * 1.5f : static_cast<float>(sw),
                                  scaled ? sh * 0.75f : static_cast<float>(sh)};
            const std::uint32_t tint = n % 2 == 0
                                           ? 0xffffffffu
                                           : static_cast<std::uint32_t>(AnyByte(rng)) << 24 |
                                                 static_cast<std::uint32_t>(AnyByte(rng)) << 16 |
                                                 static_cast<std::uint32_t>(AnyByte(rng)) << 8 | AnyByte(rng);
            list.Copy(inRgba ? rgba : argb, inRgba ? 3 : 2, src, dst, tint, texels.data(), kTex, inRgba);
        }
    };
    for (unsigned seed = 1; seed <= 12; ++seed) ExpectSame(copies, seed);
}

TEST(SoftwareRaster, FarVerticesAndOtherFormatsAreLeftToSdl) {
    engine::RasterTarget target;
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(rgba, nullptr);
    EXPECT_FALSE(engine::RasterTargetOf(rgba, {0, 0, 8, 8}, target));
    SDL_FreeSurface(rgba);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(argb, nullptr);
    ASSERT_TRUE(engine::RasterTargetOf(argb, {-5, -5, 100, 100}, target));
    EXPECT_EQ(target.clip.w, 8);  // the clip stays on the surface
    const engine::RasterVertex near{1, 1, 255, 255, 255, 255}, far{1e6f, 3, 255, 255, 255, 255};
    EXPECT_FALSE(engine::BlendWhiteTriangle(target, near, far, {5, 7, 255, 255, 255, 255}));
    EXPECT_FALSE(engine::BlendWhiteTriangle(target, near, {NAN, 1, 0, 0, 0, 0}, far));
    SDL_FreeSurface(argb);
}

// A list with far-off vertices still draws as SDL does (SDL draws it, then).
TEST(SoftwareRaster, AListWithFarVerticesStillMatchesSdl) {
    auto far = [](DrawList& list, Target& target, std::mt19937&) {
        SDL_Vertex v[3];
        v[0].position = {-20000.0f, 10.0f};
        v[1].position = {100.0f, 100.0f};
        v[2].position = {20.0f, 5.0f};
        for (auto& p : v) {
            p.color = {200, 100, 50, 128};
            p.tex_coord = {0.5f, 0.5f};
        }
        const int index[3] = {0, 1, 2};
        list.Geometry(target.white, 1, v, 3, index, 3, true);
    };
    ExpectSame(far, 1);
}

}  // namespace
