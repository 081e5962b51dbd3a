// Prints the colour of pixels of a PNG, for tests that check screenshots from the shell:
//   png_pixel FILE X Y [X Y ...]    one "R G B" line per point; X, Y in pixels from the top left
//   png_pixel FILE size             "W H"
// Exit status 1 when the file cannot be read or a point lies outside it, 2 for bad arguments.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/PngImage.hpp"

namespace {

bool ToNumber(const char* s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s, &end);
    return end != s && *end == '\0' && std::isfinite(*out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc > 3 && argc % 2 != 0) || (argc == 3 && std::string(argv[2]) != "size")) {
        std::fprintf(stderr, "usage: png_pixel FILE X Y [X Y ...] | png_pixel FILE size\n");
        return 2;
    }
    std::string error;
    const auto image = engine::PngImage::Load(argv[1], &error);
    if (!image) {
        std::fprintf(stderr, "png_pixel: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) std::printf("%d %d\n", image->Width(), image->Height());
    for (int i = 2; argc > 3 && i + 1 < argc; i += 2) {
        double fx = 0, fy = 0;
        if (!ToNumber(argv[i], &fx) || !ToNumber(argv[i + 1], &fy)) {
            std::fprintf(stderr, "png_pixel: '%s %s' is not a point\n", argv[i], argv[i + 1]);
            return 2;
        }
        const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        if (!image->Contains(x, y)) {
            std::fprintf(stderr, "png_pixel: %d,%d lies outside the %dx%d image\n", x, y, image->Width(),
                         image->Height());
            return 1;
        }
        const engine::PngImage::Pixel c = image->At(x, y);
        std::printf("%u %u %u\n", unsigned{c.r}, unsigned{c.g}, unsigned{c.b});
    }
    return 0;
}
