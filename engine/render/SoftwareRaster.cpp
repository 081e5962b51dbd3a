#include "engine/render/SoftwareRaster.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 without a division: exact for every x below 65535 (products of two bytes are at most 65025).
inline std::uint32_t Div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// SDL's triangles are placed on a grid of half pixels: a vertex at its whole pixel, times two.
constexpr int kFixedShift = 1;

struct Point {
    int x = 0, y = 0;
};

// AB x AC, as SDL's rasteriser has it.
int Cross(const Point& a, const Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: which edges own the pixels that lie exactly on them.
bool TopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// One colour channel along a row: floor(N / area) with N stepping by a constant, exactly.
struct Stepped {
    std::int64_t q = 0, rem = 0, dq = 0, dr = 0;
    void Start(std::int64_t n, std::int64_t step, std::int64_t area) {
        q = n / area;  // n >= 0 inside the triangle
        rem = n - q * area;
        dq = FloorDiv(step, area);
        dr = step - dq * area;
    }
    void Next(std::int64_t area) {
        q += dq;
        rem += dr;
        if (rem >= area) {
            rem -= area;
            ++q;
        }
    }
};

// The blend of SDL's slow triangle blitter for a white source modulated to (r, g, b, a).
inline std::uint32_t BlendWhite(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                std::uint32_t a, bool alpha) {
    if (a < 255) {
        r = Div255(r * a);
        g = Div255(g * a);
        b = Div255(b * a);
    }
    const std::uint32_t inv = 255 - a;
    const std::uint32_t dr = r + Div255(inv * ((dst >> 16) & 0xffu));
    const std::uint32_t dg = g + Div255(inv * ((dst >> 8) & 0xffu));
    const std::uint32_t db = b + Div255(inv * (dst & 0xffu));
    if (!alpha) return dr << 16 | dg << 8 | db;
    const std::uint32_t da = a + Div255(inv * (dst >> 24));
    return da << 24 | dr << 16 | dg << 8 | db;
}

// A run of pixels blended with one colour whose channels are multiplied by its alpha already:
// each channel becomes c + (255 - a) * channel / 255 (the alpha channel's c being a itself); an RGB
// target keeps 0 in its top byte. Fills and triangles of one colour both come to this.
void BlendRun(std::uint32_t* p, int n, std::uint32_t pr, std::uint32_t pg, std::uint32_t pb, std::uint32_t a,
              bool alpha) {
    const std::uint32_t inv = 255 - a;
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, a channel in each 16-bit lane: the same integers as below.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i weight = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i colour = _mm_set_epi16(
        static_cast<short>(a), static_cast<short>(pr), static_cast<short>(pg), static_cast<short>(pb),
        static_cast<short>(a), static_cast<short>(pr), static_cast<short>(pg), static_cast<short>(pb));
    const __m128i keep = _mm_set1_epi32(alpha ? -1 : 0x00ffffff);
    auto blend = [&](__m128i d) {
        d = _mm_mullo_epi16(d, weight);
        d = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(d, one), _mm_srli_epi16(d, 8)), 8);
        return _mm_add_epi16(d, colour);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t d = p[i];
        const std::uint32_t rgb = (Div255(inv * ((d >> 16) & 0xffu)) + pr) << 16 |
                                  (Div255(inv * ((d >> 8) & 0xffu)) + pg) << 8 |
                                  (Div255(inv * (d & 0xffu)) + pb);
        p[i] = alpha ? (Div255(inv * (d >> 24)) + a) << 24 | rgb : rgb;
    }
}

}  // namespace

bool RasterTargetOf(SDL_Surface* surface, const PixelRect& clip, RasterTarget& out) {
    if (!surface || !surface->pixels || !surface->format || SDL_MUSTLOCK(surface)) return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    out.pixels = static_cast<std::uint32_t*>(surface->pixels);
    out.pitch = surface->pitch / 4;
    out.width = surface->w;
    out.height = surface->h;
    out.alpha = format == SDL_PIXELFORMAT_ARGB8888;
    out.clip = clip.Intersect({0, 0, surface->w, surface->h});
    return true;
}

void BlendFill(const RasterTarget& t, const PixelRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
    if (rect.Empty()) return;
    const PixelRect area = rect.Intersect(t.clip);
    if (area.Empty()) return;
    const std::uint32_t pr = Div255(std::uint32_t{r} * a), pg = Div255(std::uint32_t{g} * a);
    const std::uint32_t pb = Div255(std::uint32_t{b} * a);
    for (int y = area.y; y < area.y + area.h; ++y)
        BlendRun(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch + area.x, area.w, pr, pg, pb, a,
                 t.alpha);
}

namespace {

// SDL's blitter for unmodulated per-pixel alpha between 32-bit pixels of one channel order: a
// transparent pixel leaves the target, an opaque one replaces it, and the rest blend in eight bits
// ((s * a >> 8) + (d * (255 - a) >> 8), the alpha channel's s * 255 >> 8 + d * (255 - a) >> 8).
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t inv = 255 - a;
    auto channel = [&](int shift, std::uint32_t weight) {
        return ((((s >> shift) & 0xffu) * weight) >> 8) + ((((d >> shift) & 0xffu) * inv) >> 8);
    };
    return channel(24, 255) << 24 | channel(16, a) << 16 | channel(8, a) << 8 | channel(0, a);
}

void BlendPixels(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i low = _mm_set1_epi16(255);
    const __m128i full = _mm_set1_epi32(255);
    auto blend = [&](__m128i src, __m128i dst) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);  // each pixel's alpha, 4 lanes
        const __m128i inv = _mm_xor_si128(a, low);
        a = _mm_or_si128(a, alphaLanes);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(src, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dst, inv), 8));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i alpha = _mm_srli_epi32(sv, 24);
        const __m128i none = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, full);
        const __m128i mixed =
            _mm_packus_epi16(blend(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                             blend(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(none, dv), _mm_and_si128(opaque, sv)),
                                         _mm_andnot_si128(_mm_or_si128(none, opaque), mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

// SDL's blitter for per-pixel alpha between pixels of other channel orders (an RGBA texture onto
// the ARGB target): in ints, truncating toward zero, a transparent pixel leaving the target.
inline std::uint32_t BlendOtherOrder(std::uint32_t s, std::uint32_t d) {
    const int a = static_cast<int>(s >> 24);
    if (a == 0) return d;
    auto channel = [&](int shift) {
        const int sc = static_cast<int>((s >> shift) & 0xffu), dc = static_cast<int>((d >> shift) & 0xffu);
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>((sc - dc) * a / 255 + dc));
    };
    const int da = static_cast<int>(d >> 24);
    const auto alpha = static_cast<std::uint32_t>(static_cast<std::uint8_t>(a + da - a * da / 255));
    return alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// RGBA8888 to ARGB8888.
inline std::uint32_t FromRgba(std::uint32_t p) {
    return p >> 8 | p << 24;
}

// SDL's generic blitter with modulation: the source's channels scaled by the modulation and its
// colour by its alpha, then blended in, all with divisions by 255.
void BlendModulated(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t mr, std::uint32_t mg,
                    std::uint32_t mb, std::uint32_t ma, bool rgbaSource) {
    const bool colour = mr != 255 || mg != 255 || mb != 255, alpha = ma != 255;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = rgbaSource ? FromRgba(s[i]) : s[i], dp = d[i];
        std::uint32_t sr = (sp >> 16) & 0xffu, sg = (sp >> 8) & 0xffu, sb = sp & 0xffu, sa = sp >> 24;
        if (colour) {
            sr = Div255(sr * mr);
            sg = Div255(sg * mg);
            sb = Div255(sb * mb);
        }
        if (alpha) sa = Div255(sa * ma);
        if (sa < 255) {
            sr = Div255(sr * sa);
            sg = Div255(sg * sa);
            sb = Div255(sb * sa);
        }
        const std::uint32_t inv = 255 - sa;
        d[i] = (sa + Div255(inv * (dp >> 24))) << 24 | (sr + Div255(inv * ((dp >> 16) & 0xffu))) << 16 |
               (sg + Div255(inv * ((dp >> 8) & 0xffu))) << 8 | (sb + Div255(inv * (dp & 0xffu)));
    }
}

}  // namespace

bool BlendCopy(const RasterTarget& t, const std::uint32_t* from, int fromPitch, int w, int h, int x, int y,
               std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool rgbaSource) {
    if (!t.alpha) return false;
    const PixelRect area = PixelRect{x, y, w, h}.Intersect(t.clip);
    if (area.Empty()) return true;
    const bool plain = r == 255 && g == 255 && b == 255 && a == 255;
    for (int row = 0; row < area.h; ++row) {
        std::uint32_t* d = t.pixels + static_cast<std::ptrdiff_t>(area.y + row) * t.pitch + area.x;
        const std::uint32_t* s =
            from + static_cast<std::ptrdiff_t>(area.y - y + row) * fromPitch + (area.x - x);
        if (!plain) {
            BlendModulated(d, s, area.w, r, g, b, a, rgbaSource);
        } else if (rgbaSource) {
            for (int i = 0; i < area.w; ++i) d[i] = BlendOtherOrder(FromRgba(s[i]), d[i]);
        } else {
            BlendPixels(d, s, area.w);
        }
    }
    return true;
}

bool BlendWhiteTriangle(const RasterTarget& t, const RasterVertex& v0, const RasterVertex& v1,
                        const RasterVertex& v2) {
    const RasterVertex* v[3] = {&v0, &v1, &v2};
    Point d[3];
    for (int i = 0; i < 3; ++i) {
        // Not `!(|x| > max)`: a NaN fails this test too.
        if (!(std::fabs(v[i]->x) <= kMaxRasterCoordinate && std::fabs(v[i]->y) <= kMaxRasterCoordinate))
            return false;
        d[i] = {static_cast<int>(v[i]->x) * (1 << kFixedShift),
                static_cast<int>(v[i]->y) * (1 << kFixedShift)};
    }
    int area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;

    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const PixelRect box{minX >> kFixedShift, minY >> kFixedShift, (maxX - minX) >> kFixedShift,
                        (maxY - minY) >> kFixedShift};
    if (box.Empty()) return true;
    const PixelRect r = box.Intersect(t.clip);
    if (r.Empty()) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Per pixel to the right (s) and per row down (u), for each edge function.
    const int s[3] = {sign * ((d[1].y - d[2].y) << kFixedShift), sign * ((d[2].y - d[0].y) << kFixedShift),
                      sign * ((d[0].y - d[1].y) << kFixedShift)};
    const int u[3] = {sign * ((d[2].x - d[1].x) << kFixedShift), sign * ((d[0].x - d[2].x) << kFixedShift),
                      sign * ((d[1].x - d[0].x) << kFixedShift)};
    // Sampled at the middle of the first pixel.
    const int px = (r.x << kFixedShift) + (1 << kFixedShift) / 2;
    const int py = (r.y << kFixedShift) + (1 << kFixedShift) / 2;
    int row[3] = {sign * Cross(d[1], d[2], px, py), sign * Cross(d[2], d[0], px, py),
                  sign * Cross(d[0], d[1], px, py)};
    const int bias[3] = {TopLeft(d[1], d[2], clockwise) ? 0 : -1, TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                         TopLeft(d[0], d[1], clockwise) ? 0 : -1};

    const std::int64_t c[4][3] = {
        {v0.r, v1.r, v2.r}, {v0.g, v1.g, v2.g}, {v0.b, v1.b, v2.b}, {v0.a, v1.a, v2.a}};
    const bool uniform = v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g && v0.b == v1.b &&
                         v1.b == v2.b && v0.a == v1.a && v1.a == v2.a;
    std::int64_t step[4];
    for (int k = 0; k < 4; ++k) step[k] = s[0] * c[k][0] + s[1] * c[k][1] + s[2] * c[k][2];

    for (int y = 0; y < r.h; ++y) {
        // The pixels x of the row with row[i] + x * s[i] + bias[i] >= 0 for every edge.
        std::int64_t lo = 0, hi = r.w - 1;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const std::int64_t at = static_cast<std::int64_t>(row[i]) + bias[i];
            if (s[i] == 0) {
                if (at < 0) hi = -1;
            } else if (s[i] > 0) {
                lo = std::max(lo, -FloorDiv(at, s[i]));  // ceil(-at / s)
            } else {
                hi = std::min(hi, FloorDiv(at, -s[i]));
            }
        }
        if (lo <= hi) {
            std::uint32_t* p = t.pixels + static_cast<std::ptrdiff_t>(r.y + y) * t.pitch + r.x;
            if (uniform) {
                // The white source modulated to one colour is that colour, multiplied by its alpha.
                BlendRun(p + lo, static_cast<int>(hi - lo + 1), Div255(std::uint32_t{v0.r} * v0.a),
                         Div255(std::uint32_t{v0.g} * v0.a), Div255(std::uint32_t{v0.b} * v0.a), v0.a,
                         t.alpha);
            } else {
                Stepped ch[4];
                std::int64_t w[3];
                for (int i = 0; i < 3; ++i) w[i] = row[i] + lo * s[i];
                for (int k = 0; k < 4; ++k)
                    ch[k].Start(w[0] * c[k][0] + w[1] * c[k][1] + w[2] * c[k][2], step[k], area);
                for (std::int64_t x = lo; x <= hi; ++x) {
                    p[x] = BlendWhite(
                        p[x], static_cast<std::uint32_t>(ch[0].q), static_cast<std::uint32_t>(ch[1].q),
                        static_cast<std::uint32_t>(ch[2].q), static_cast<std::uint32_t>(ch[3].q), t.alpha);
                    for (Stepped& k : ch) k.Next(area);
                }
            }
        }
        for (int i = 0; i < 3; ++i) row[i] += u[i];
    }
    return true;
}

}  // namespace engine
