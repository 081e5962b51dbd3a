// Prints the colour of pixels of a PNG, for tests that check screenshots from the shell:
//   png_pixel FILE X Y [X Y ...]    one "R G B" line per point; X, Y in pixels from the top left
//   png_pixel FILE size             "W H"
// Exit status 1 when the file cannot be read or a point lies outside it, 2 for bad arguments.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "png_pixel: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!image) {
        std::fprintf(stderr, "png_pixel: cannot convert %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    if (argc == 3) {
        std::printf("%d %d\n", image->w, image->h);
    }
    for (int i = 2; argc > 3 && i + 1 < argc; i += 2) {
        double fx = 0, fy = 0;
        if (!ToNumber(argv[i], &fx) || !ToNumber(argv[i + 1], &fy)) {
            std::fprintf(stderr, "png_pixel: '%s %s' is not a point\n", argv[i], argv[i + 1]);
            status = 2;
            break;
        }
        const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        if (x < 0 || y < 0 || x >= image->w || y >= image->h) {
            std::fprintf(stderr, "png_pixel: %d,%d lies outside the %dx%d image\n", x, y, image->w, image->h);
            status = 1;
            break;
        }
        const Uint32 v = static_cast<const Uint32*>(image->pixels)[y * (image->pitch / 4) + x];
        std::printf("%u %u %u\n", (v >> 16) & 0xffu, (v >> 8) & 0xffu, v & 0xffu);
    }
    SDL_FreeSurface(image);
    return status;
}
