/*
 * Decodes an image through SDL_image, converts it to one known 32-bit layout and copies it row by
 * row into tightly packed RGB, dropping alpha.
 */
#include "engine/render/PngImage.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {

std::optional<PngImage> PngImage::Load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a separate surface, so the source is freed before its result is checked.
    SDL_FreeSurface(loaded);
    if (!argb) {
        if (error) *error = "cannot convert " + path + ": " + SDL_GetError();
        return std::nullopt;
    }
    PngImage image;
    image.width_ = argb->w;
    image.height_ = argb->h;
    image.pixels_.reserve(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // `pitch` counts bytes and may include padding, so the row offset is added before the
        // cast.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 v = row[x];
            // Keeps the low byte of each shift: 0xFF102030 gives 0x10, 0x20, 0x30.
            image.pixels_.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                     static_cast<std::uint8_t>(v)});
        }
    }
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace engine
