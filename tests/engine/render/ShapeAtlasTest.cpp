#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ShapeAtlas.hpp"

namespace {

using engine::ShapeAtlas;

// Coverage (0..255) of a sprite's pixel, counted from the sprite's top-left.
int Alpha(const ShapeAtlas& atlas, const ShapeAtlas::Sprite& s, int x, int y) {
    return static_cast<int>(atlas.Pixels()[static_cast<size_t>(s.y + y) * ShapeAtlas::kWidth + s.x + x] >>
                            24);
}

// The soft edge the triangle meshes draw: full a pixel inside the outline, clear a pixel outside,
// half on it. Sampled along the row just under the centre (pixel centres half a pixel off the
// axis, so a few levels short of the figures), at pixel centres this far from the centre.
TEST(ShapeAtlas, DiscsAndRingsHaveTheMeshesSoftEdge) {
    struct Case {
        std::string what;
        float radius, thickness;                      // thickness 0: a disc
        std::vector<std::pair<float, int>> expected;  // (distance of the pixel centre, alpha)
    };
    const std::vector<Case> cases = {
        {"disc r10", 10, 0, {{0.5f, 255}, {9.5f, 255}, {10.5f, 0}, {11.5f, 0}}},
        {"disc r10.5", 10.5f, 0, {{9.5f, 255}, {10.5f, 128}, {11.5f, 0}}},
        {"ring r20 t4", 20, 4, {{0.5f, 0}, {17.5f, 0}, {18.5f, 255}, {21.5f, 255}, {22.5f, 0}}},
        {"ring r20 t5", 20, 5, {{17.5f, 128}, {20.5f, 255}, {22.5f, 128}, {23.5f, 0}}},
        // Thinner than a pixel: a faint line, never more than its thickness covers.
        {"ring r20.5 t0.5", 20.5f, 0.5f, {{19.5f, 0}, {20.5f, 128}, {21.5f, 0}}},
    };
    for (const Case& c : cases) {
        ShapeAtlas atlas;
        const ShapeAtlas::Sprite* s =
            c.thickness > 0 ? atlas.Ring(c.radius, c.thickness) : atlas.Circle(c.radius);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->w, s->h);
        EXPECT_EQ(s->w % 2, 0) << c.what << ": the centre sits on a pixel corner";
        EXPECT_TRUE(s->tint) << c.what << ": white, to be tinted";
        const int mid = s->w / 2;
        for (const auto& [d, alpha] : c.expected) {
            const int x = mid + static_cast<int>(std::floor(d));
            EXPECT_NEAR(Alpha(atlas, *s, x, mid), alpha, 5) << c.what << " at " << d;
            EXPECT_NEAR(Alpha(atlas, *s, mid - 1 - static_cast<int>(std::floor(d)), mid), alpha, 5)
                << c.what << " at -" << d << ": symmetric";
        }
        EXPECT_EQ(Alpha(atlas, *s, 0, 0), 0) << c.what << ": the corner is clear";
    }
}

TEST(ShapeAtlas, RoundedBoxesAreFullUpToTheirEdgesAndRoundAtTheCorners) {
    ShapeAtlas atlas;
    const ShapeAtlas::Sprite* s = atlas.RoundedBox(40, 20, 6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 40);
    EXPECT_EQ(s->h, 20);
    EXPECT_EQ(Alpha(atlas, *s, 20, 0), 255) << "the top edge, on the pixel grid";
    EXPECT_EQ(Alpha(atlas, *s, 0, 10), 255) << "the left edge";
    EXPECT_EQ(Alpha(atlas, *s, 20, 10), 255);
    EXPECT_EQ(Alpha(atlas, *s, 0, 0), 0) << "outside the corner's arc";
    EXPECT_EQ(Alpha(atlas, *s, 39, 19), 0);
    EXPECT_EQ(Alpha(atlas, *s, 5, 5), 255) << "inside the arc";
    // A corner larger than half the shorter side is cut to it; none at all is a plain box.
    const ShapeAtlas::Sprite* pill = atlas.RoundedBox(40, 20, 50);
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(Alpha(atlas, *pill, 0, 0), 0);
    EXPECT_EQ(Alpha(atlas, *pill, 20, 0), 255);
    const ShapeAtlas::Sprite* plain = atlas.RoundedBox(8, 8, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Alpha(atlas, *plain, 0, 0), 255);
}

TEST(ShapeAtlas, ShapesItCannotBakeAreRefused) {
    ShapeAtlas atlas;
    EXPECT_EQ(atlas.Circle(0), nullptr);
    EXPECT_EQ(atlas.Circle(-3), nullptr);
    EXPECT_EQ(atlas.Circle(std::nanf("")), nullptr);
    EXPECT_EQ(atlas.Circle(ShapeAtlas::kMaxSprite), nullptr) << "wider than the widest sprite";
    EXPECT_EQ(atlas.Ring(10, 0), nullptr);
    EXPECT_EQ(atlas.RoundedBox(0, 10, 2), nullptr);
    EXPECT_EQ(atlas.RoundedBox(ShapeAtlas::kMaxSprite + 1, 10, 2), nullptr);
    EXPECT_EQ(atlas.Circle(100), nullptr) << "larger than a sixteenth of the atlas";
    EXPECT_EQ(atlas.RoundedBox(ShapeAtlas::kMaxSprite, 100, 2), nullptr);
    EXPECT_NE(atlas.Circle(80), nullptr);
    EXPECT_NE(atlas.RoundedBox(ShapeAtlas::kMaxSprite, 60, 2), nullptr);
}

// What is baked follows how the drawer uses the shape: a steady one in its colour at once, a fading
// one white (once, whatever its colours), a changing one nothing: it gets what is baked already or
// null, so an animation never fills the atlas with sizes seen for one frame.
TEST(ShapeAtlas, WhatIsBakedFollowsHowTheShapeIsUsed) {
    using engine::ShapeUse;
    ShapeAtlas atlas;
    const std::uint32_t coral = 0xffe06050u;
    const ShapeAtlas::Sprite* baked = atlas.Circle(12, coral, ShapeUse::kSteady);
    ASSERT_NE(baked, nullptr);
    EXPECT_FALSE(baked->tint);
    const std::uint32_t centre =
        atlas.Pixels()[static_cast<size_t>(baked->y + baked->h / 2) * ShapeAtlas::kWidth + baked->x +
                       baked->w / 2];
    EXPECT_EQ(centre, coral);
    EXPECT_EQ(atlas.Circle(12, coral, ShapeUse::kChanging), baked) << "baked already: used by anyone";
    EXPECT_EQ(atlas.Bakes(), 1);

    EXPECT_EQ(atlas.Circle(13, coral, ShapeUse::kChanging), nullptr) << "a size seen once is not baked";
    EXPECT_EQ(atlas.Ring(30, 4, coral, ShapeUse::kChanging), nullptr);
    EXPECT_EQ(atlas.RoundedBox(30, 20, 4, coral, ShapeUse::kChanging), nullptr);
    EXPECT_EQ(atlas.Bakes(), 1);

    // Fading: a new alpha each frame, one white sprite for them all, which a changing shape of that
    // size may then use too.
    const ShapeAtlas::Sprite* white = nullptr;
    for (int i = 0; i < 200; ++i) {
        const ShapeAtlas::Sprite* s =
            atlas.Circle(20, static_cast<std::uint32_t>(255 - i) << 24 | 0x00ffcc00u, ShapeUse::kFading);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->tint) << "frame " << i;
        if (!white) white = s;
        EXPECT_EQ(s, white);
    }
    EXPECT_EQ(atlas.Circle(20, coral, ShapeUse::kChanging), white);
    EXPECT_EQ(atlas.Bakes(), 2);
    EXPECT_EQ(atlas.Resets(), 0);
}

// Full, it starts afresh: what is asked for next is baked again, correctly, and the white block
// triangles sample stays.
TEST(ShapeAtlas, WhenFullItStartsAfreshAndKeepsTheWhiteBlock) {
    ShapeAtlas atlas;
    const ShapeAtlas::Sprite* s = nullptr;
    int asked = 0;
    for (float r = 20; atlas.Resets() == 0 && r < 4000; r += 0.25f, ++asked) {
        s = atlas.Circle(20 + std::fmod(r, 60.0f));
        ASSERT_NE(s, nullptr);
    }
    ASSERT_EQ(atlas.Resets(), 1) << "filled after " << asked << " discs";
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->x >= ShapeAtlas::kWhiteSide || s->y >= ShapeAtlas::kWhiteSide)
        << "clear of the white block";
    EXPECT_LE(s->x + s->w, ShapeAtlas::kWidth);
    EXPECT_LE(s->y + s->h, ShapeAtlas::kHeight);
    EXPECT_EQ(Alpha(atlas, *s, s->w / 2, s->h / 2), 255);
    EXPECT_EQ(Alpha(atlas, *s, 0, 0), 0);
    for (int y = 0; y < ShapeAtlas::kWhiteSide; ++y) {
        for (int x = 0; x < ShapeAtlas::kWhiteSide; ++x) {
            EXPECT_EQ(atlas.Pixels()[static_cast<size_t>(y) * ShapeAtlas::kWidth + x], ShapeAtlas::kWhite);
        }
    }
    ShapeAtlas::Rect dirty;
    ASSERT_TRUE(atlas.TakeDirty(dirty));
    EXPECT_FALSE(atlas.TakeDirty(dirty)) << "taken once";
}

// Starting afresh keeps what was drawn last: a shape asked for just before the atlas fills is
// there after it, baked no second time, while one undrawn for long is let go.
TEST(ShapeAtlas, StartingAfreshKeepsTheShapesDrawnLast) {
    ShapeAtlas atlas;
    ASSERT_NE(atlas.Circle(7), nullptr);  // drawn once, long ago
    for (int i = 0; i < 700; ++i) atlas.NextFrame();
    const std::uint32_t coral = 0xffff7061u;
    float r = 20;
    while (atlas.Resets() == 0) {
        ASSERT_NE(atlas.Circle(r, coral), nullptr);
        ASSERT_NE(atlas.Circle(9.5f), nullptr) << "the shape drawn every frame";
        atlas.NextFrame();
        r += 0.25f;
    }
    const long long bakes = atlas.Bakes();
    EXPECT_NE(atlas.Circle(9.5f), nullptr);
    EXPECT_NE(atlas.Circle(r - 0.25f, coral), nullptr) << "the last one baked before it filled";
    EXPECT_EQ(atlas.Bakes(), bakes) << "both kept through the reset";
    EXPECT_NE(atlas.Circle(7), nullptr);
    EXPECT_EQ(atlas.Bakes(), bakes + 1) << "the one undrawn for ten seconds was let go";
}

}  // namespace
