/*
 * Checks PlaceWindow as a pure calculation: a wanted size, a usable screen area and the frame's
 * borders go in, and the rectangle of the window's content comes out. A table of screens gives
 * exact positions and sizes plus the general rules behind them, and two further tests take the
 * extremes, no room at all and a width that would shrink to nothing.
 */
#include <gtest/gtest.h>

#include "engine/render/WindowPlacement.hpp"

namespace engine {
namespace {

// The expected rectangle leaves the frame out: with a 30 pixel title bar on an area starting at y
// 27, the content starts at 57.
struct Case {
    const char* what;
    int w, h;
    WindowRect usable;
    WindowFrame frame;
    WindowRect expected;
};

TEST(WindowPlacementTest, FitsTheUsableAreaKeepingTheAspect) {
    // Sizes and halves round down: 711 rows of room give 711 * 540 / 960 = 399.9, so 399 wide, and
    // x is (1366 - 399) / 2 = 483.
    const Case cases[] = {
        {"fits: kept, centred", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        {"1366x768 laptop: as tall as the screen", 540, 960, {0, 0, 1366, 768}, {}, {467, 0, 432, 768}},
        {"a panel on top and a title bar", 540, 960, {0, 27, 1366, 741}, {30, 0, 0, 0}, {483, 57, 399, 711}},
        {"frame on every side", 540, 960, {0, 0, 1366, 768}, {24, 2, 2, 2}, {474, 24, 417, 742}},
        {"wider than the screen: width decides", 3000, 1000, {0, 0, 1366, 768}, {}, {0, 156, 1366, 455}},
        {"a second monitor to the right", 540, 960, {1920, 0, 1366, 768}, {}, {2387, 0, 432, 768}},
        {"exactly the room", 432, 768, {0, 0, 1366, 768}, {}, {467, 0, 432, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect r = PlaceWindow(c.w, c.h, c.usable, c.frame);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
        // Inside the room, and the aspect within a pixel of the asked one.
        EXPECT_GE(r.y - c.frame.top, c.usable.y);
        EXPECT_LE(r.y + r.h + c.frame.bottom, c.usable.y + c.usable.h);
        // One pixel of width changes the ratio by 1 / r.h, which is the tolerance; the small extra
        // absorbs floating-point error.
        EXPECT_NEAR(static_cast<double>(r.w) / r.h, static_cast<double>(c.w) / c.h, 1.0 / r.h + 1e-9);
    }
}

TEST(WindowPlacementTest, AnAreaWithNoRoomLeavesTheAskedSize) {
    // With a zero-sized area there is nothing to scale to or centre in, so only the origin and the
    // title bar count: y is 20 + 30.
    const WindowRect r = PlaceWindow(540, 960, {10, 20, 0, 0}, {30, 0, 0, 0});
    EXPECT_EQ(r.w, 540);
    EXPECT_EQ(r.h, 960);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 50);
}

TEST(WindowPlacementTest, AVeryThinWindowKeepsAPixel) {
    // Scaled to 100 rows, the width would be 64 * 100 / 16384 = 0.39, so it is held at 1.
    const WindowRect r = PlaceWindow(64, 16384, {0, 0, 800, 100}, {});
    EXPECT_EQ(r.h, 100);
    EXPECT_EQ(r.w, 1);
}

}  // namespace
}  // namespace engine
