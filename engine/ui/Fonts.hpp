#pragma once
// The UI's fonts: DejaVu Sans and DejaVu Sans Bold found through fontconfig, or one file given
// with --font (used for both weights). Text is rasterised white with coverage in alpha, so a
// label's colour and opacity are a tint and never cost a new texture. The fonts are the current
// runtime's: opened in it, closed as it goes; with no runtime there are none (text measures as
// nothing, Init fails).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Fonts {
public:
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgba;  // one per pixel as 0xRRGGBBAA, rows from the top
    };

    // A font file to use instead of fontconfig's choice; empty clears it. Takes effect at the next Init.
    static void SetOverride(const std::string& path);
    // Starts looking the system's fonts up on a thread of its own (where there are threads and no
    // override is set), for the next Init to take; the look-up reads every installed font's list,
    // which can run while the display starts.
    static void LookUpAhead();
    // Finds and opens the fonts. On failure returns false and sets `error` to one line naming
    // the package fonts-dejavu-core and --font. Safe to call again.
    static bool Init(std::string* error);
    static bool Ready();
    // Closes every open font (the next use initialises again).
    static void Shutdown();
    static const std::string& RegularPath();
    static const std::string& BoldPath();

    // Sizes in pixels. Render returns false (and leaves `out` empty) without a usable font.
    static bool Render(const std::string& utf8, int pixelSize, bool bold, Bitmap* out);
    static Vec2 Measure(const std::string& utf8, int pixelSize, bool bold);
    static int Ascent(int pixelSize, bool bold);
    static int LineHeight(int pixelSize, bool bold);
};

}  // namespace engine
