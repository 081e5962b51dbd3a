#pragma once
// A PNG read into memory as 8-bit RGB pixels, for tools and tests that check screenshots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PngImage {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0;
    };

    // Null with the reason in `error` when the file cannot be read or decoded.
    static std::optional<PngImage> Load(const std::string& path, std::string* error = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Pixel at (x, y) from the top left; the point must lie inside the image.
    Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace engine
