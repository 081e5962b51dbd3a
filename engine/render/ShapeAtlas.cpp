#include "engine/render/ShapeAtlas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kFeather = 0.5f;  // half the one-pixel soft edge
constexpr float kStep = 4.0f;     // baked sizes per pixel
constexpr int kSlots = 4096;      // a power of two, twice kMaxSprites
constexpr int kGap = 1;           // clear pixels between sprites
// A reset keeps what was drawn in the last ten seconds (at 60 frames a second): what is on screen
// and what comes and goes with play (the drag's dots, a burst), not the sizes the ball has grown out of.
constexpr long long kKeepFrames = 600;

// Rounds to the nearest step; a size under an eighth of a pixel gives 0, which the callers refuse.
int Quantise(float v) {
    return static_cast<int>(std::lround(v * kStep));
}

// A radial profile: coverage at distance d from the centre, linear between its points.
struct Profile {
    float r[4] = {};
    float a[4] = {};
    int n = 0;
    void Add(float radius, float alpha) {
        r[n] = radius;
        a[n] = alpha;
        ++n;
    }
    // Flat at the first value before the first point and zero past the last. A disc of radius 10
    // has points (9.5, 1) and (10.5, 0), so d = 10 gives 0.5. Points must have been added in
    // rising radius.
    float At(float d) const {
        if (d <= r[0]) return a[0];
        for (int i = 1; i < n; ++i) {
            if (d <= r[i]) {
                const float span = r[i] - r[i - 1];
                const float t = span > 1e-6f ? (d - r[i - 1]) / span : 1.0f;
                return a[i - 1] + (a[i] - a[i - 1]) * t;
            }
        }
        return 0.0f;
    }
    float Extent() const { return r[n - 1]; }
};

// The same profiles the triangle meshes draw: a disc's rim, and a band's inner and outer rims.
Profile Make(float radius, float thickness) {
    Profile p;
    if (thickness <= 0) {
        // A disc narrower than a pixel fades instead of vanishing: radius 0.25 peaks at 0.5.
        const float full = std::min(radius * 2.0f, 1.0f);
        p.Add(std::max(radius - kFeather, 0.0f), full);
        p.Add(radius + kFeather, 0.0f);
    } else if (thickness < 1.0f) {
        // A band thinner than a pixel keeps a one-pixel slope on each side and peaks at its
        // thickness.
        p.Add(std::max(radius - kFeather, 0.0f), 0.0f);
        p.Add(radius, thickness);
        p.Add(radius + kFeather, 0.0f);
    } else {
        // Radius 10 and thickness 4 give points at 7.5, 8.5, 11.5 and 12.5. When the band reaches
        // the centre, ri is 0 and the inner slope is left out, which makes a solid disc.
        const float ri = std::max(radius - thickness * 0.5f, 0.0f), ro = radius + thickness * 0.5f;
        if (ri > 0) p.Add(std::max(ri - kFeather, 0.0f), 0.0f);
        p.Add(ri + (ri > 0 ? kFeather : 0.0f), 1.0f);
        p.Add(ro - kFeather, 1.0f);
        p.Add(ro + kFeather, 0.0f);
    }
    return p;
}

// The shifts fold high bits into the low ones, the only ones the slot mask keeps.
std::uint64_t Hash(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}
}  // namespace

// What to bake: the low two bits of the key say the kind, the rest its quantised sizes.
struct ShapeAtlas::Shape {
    enum Kind { kDisc = 0, kRing = 1, kBox = 2 };
    std::uint64_t key = 0;
    Kind kind = kDisc;
    float radius = 0, thickness = 0;  // pixels, disc and ring
    int w = 0, h = 0, corner = 0;     // pixels, box
    int Width() const {
        // Always even, which puts the centre on a pixel corner. Radius 10 reaches 10.5, rounded up
        // to 11, so the sprite is 24 wide.
        return kind == kBox ? w : 2 * static_cast<int>(std::ceil(Make(radius, thickness).Extent())) + 2;
    }
    int Height() const { return kind == kBox ? h : Width(); }
};

ShapeAtlas::ShapeAtlas()
    : pixels_(static_cast<std::uint32_t*>(
          std::calloc(static_cast<size_t>(kWidth) * kMaxHeight, sizeof(std::uint32_t)))),
      slots_(kSlots, -1) {
    entries_.reserve(kMaxSprites);
    kept_.reserve(kMaxSprites);
    if (!pixels_) return;  // no atlas: every shape is drawn as triangles
    for (int y = 0; y < kWhiteSide; ++y) {
        std::fill_n(&pixels_[static_cast<size_t>(y) * kWidth], kWhiteSide, kWhite);
    }
    dirty_ = {0, 0, kWhiteSide, kWhiteSide};
    hasDirty_ = true;
    shelves_.reserve(kMaxHeight / 2);
}

bool ShapeAtlas::MakeRound(float radius, float thickness, Shape& out) {
    if (!(radius > 0) || !(thickness >= 0)) return false;
    const int q = Quantise(radius), t = Quantise(thickness);
    if (q <= 0 || q > (1 << 20) || t > (1 << 20) || (thickness > 0 && t <= 0)) return false;
    out.kind = t > 0 ? Shape::kRing : Shape::kDisc;
    out.key = t > 0
                  ? (static_cast<std::uint64_t>(q) << 21 | static_cast<std::uint64_t>(t)) << 2 | Shape::kRing
                  : static_cast<std::uint64_t>(q) << 2 | Shape::kDisc;
    out.radius = static_cast<float>(q) / kStep;
    out.thickness = static_cast<float>(t) / kStep;
    return true;
}

const ShapeAtlas::Sprite* ShapeAtlas::Circle(float radius, std::uint32_t argb, ShapeUse use) {
    Shape s;
    return MakeRound(radius, 0, s) ? Get(s, argb, use) : nullptr;
}

const ShapeAtlas::Sprite* ShapeAtlas::Ring(float radius, float thickness, std::uint32_t argb, ShapeUse use) {
    Shape s;
    return thickness > 0 && MakeRound(radius, thickness, s) ? Get(s, argb, use) : nullptr;
}

bool ShapeAtlas::LargeKey(float radius, float thickness, std::uint64_t& key, int& w, int& h) {
    Shape s;
    if (!MakeRound(radius, thickness, s)) return false;
    w = s.Width();
    h = s.Height();
    key = s.key;
    return w > kMaxSprite || w * h > kMaxSpriteArea;
}

void ShapeAtlas::PaintLarge(float radius, float thickness, std::uint32_t argb, Large& out) {
    Shape s;
    if (!MakeRound(radius, thickness, s)) return;
    out.key = s.key;
    out.argb = argb;
    out.w = s.Width();
    out.h = s.Height();
    out.pixels.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));  // every pixel is painted
    Paint(s, argb, out.w, out.h, out.pixels.data(), out.w);
}

const ShapeAtlas::Sprite* ShapeAtlas::RoundedBox(int w, int h, int radius, std::uint32_t argb, ShapeUse use) {
    if (w <= 0 || h <= 0 || w > kMaxSprite || h > kMaxSprite) return nullptr;
    Shape s;
    s.kind = Shape::kBox;
    s.w = w;
    s.h = h;
    s.corner = std::clamp(radius, 0, std::min(w, h) / 2);
    s.key = (static_cast<std::uint64_t>(w) << 40 | static_cast<std::uint64_t>(h) << 20 |
             static_cast<std::uint64_t>(s.corner))
                << 2 |
            Shape::kBox;
    return Get(s, argb, use);
}

const ShapeAtlas::Sprite* ShapeAtlas::Get(const Shape& shape, std::uint32_t argb, ShapeUse use) {
    if (!pixels_ || shape.Width() > kMaxSprite || shape.Width() * shape.Height() > kMaxSpriteArea)
        return nullptr;
    size_t slot = 0;
    if (const Sprite* s = Find(shape.key, argb, slot)) return s;
    if (argb != kWhite && use == ShapeUse::kSteady) return Bake(shape, argb, slot);
    if (const Sprite* s = Find(shape.key, kWhite, slot)) return s;
    return use == ShapeUse::kChanging ? nullptr : Bake(shape, kWhite, slot);
}

const ShapeAtlas::Sprite* ShapeAtlas::Find(std::uint64_t key, std::uint32_t argb, size_t& slot) {
    slot = Hash(key * 31 + argb) & (kSlots - 1);
    for (; slots_[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
        Entry& e = entries_[static_cast<size_t>(slots_[slot])];
        if (e.key == key && e.argb == argb) {
            e.used = frame_;
            return &e.sprite;
        }
    }
    return nullptr;
}

const ShapeAtlas::Sprite* ShapeAtlas::Bake(const Shape& shape, std::uint32_t argb, size_t slot) {
    const int w = shape.Width(), h = shape.Height();
    Sprite s;
    if (static_cast<int>(entries_.size()) >= kMaxSprites || !Place(w, h, s)) {
        if (resetting_) return nullptr;
        Reset();
        Find(shape.key, argb, slot);
        if (static_cast<int>(entries_.size()) >= kMaxSprites || !Place(w, h, s)) return nullptr;
    }
    s.tint = argb == kWhite;
    ++bakes_;
    Paint(shape, argb, w, h, &pixels_[static_cast<size_t>(s.y) * kWidth + static_cast<size_t>(s.x)], kWidth);
    const Rect r{s.x, s.y, w, h};
    if (!hasDirty_) {
        dirty_ = r;
        hasDirty_ = true;
    } else {
        const int x0 = std::min(dirty_.x, r.x), y0 = std::min(dirty_.y, r.y);
        const int x1 = std::max(dirty_.x + dirty_.w, r.x + r.w),
                  y1 = std::max(dirty_.y + dirty_.h, r.y + r.h);
        dirty_ = {x0, y0, x1 - x0, y1 - y0};
    }
    slots_[slot] = static_cast<int>(entries_.size());
    entries_.push_back({shape.key, argb, s, frame_});
    return &entries_.back().sprite;
}

void ShapeAtlas::Paint(const Shape& shape, std::uint32_t argb, int w, int h, std::uint32_t* to, int stride) {
    const Profile profile = shape.kind == Shape::kBox ? Make(static_cast<float>(shape.corner), 0)
                                                      : Make(shape.radius, shape.thickness);
    const float alpha = static_cast<float>(argb >> 24) / 255.0f;
    const std::uint32_t rgb = argb & 0x00ffffffu;
    const float k = static_cast<float>(shape.corner);
    const float cw = static_cast<float>(w) * 0.5f, ch = static_cast<float>(h) * 0.5f;
    const float beyond = profile.Extent() + 1.0f, within = profile.r[0] - 1.0f;
    const float outside = beyond * beyond, inside = within > 0 ? within * within : -1.0f;
    auto pixel = [alpha, rgb](float a) {
        a = std::clamp(a, 0.0f, 1.0f) * alpha;
        // Rounds half away from zero as lround does (a is never negative), without its call.
        return static_cast<std::uint32_t>(static_cast<double>(a * 255.0f) + 0.5) << 24 | rgb;
    };
    // The flat parts of the profile, worked out once: most of a large shape's pixels are one of them.
    const std::uint32_t clear = pixel(0.0f), full = pixel(1.0f), core = pixel(profile.a[0]);
    if (shape.kind == Shape::kBox) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = to + static_cast<size_t>(y) * static_cast<size_t>(stride);
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = 0; x < w; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Full inside; each corner a quarter of a disc centred `corner` in from both edges.
                const float dx = px < k                           ? px - k
                                 : px > static_cast<float>(w) - k ? px - (static_cast<float>(w) - k)
                                                                  : 0.0f;
                const float dy = py < k                           ? py - k
                                 : py > static_cast<float>(h) - k ? py - (static_cast<float>(h) - k)
                                                                  : 0.0f;
                row[x] = shape.corner > 0 && dx != 0 && dy != 0
                             ? pixel(profile.At(std::sqrt(dx * dx + dy * dy)))
                             : full;
            }
        }
        return;
    }
    // Well outside the rim, or well inside a disc's, the profile is flat: no root to take (the
    // margins of a pixel keep these the profile's own values whatever the rounding). Along a row
    // the distance falls to the middle and rises after it, so the flat runs are found by halving
    // and filled, and only the rim's pixels are worked out one by one.
    int middle = 0;  // the first pixel whose centre is not left of the shape's
    while (middle < w && static_cast<float>(middle) + 0.5f < cw) ++middle;
    auto first = [](int lo, int hi, auto&& holds) {  // the first of [lo, hi) that holds, or hi
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = to + static_cast<size_t>(y) * static_cast<size_t>(stride);
        const float dy = static_cast<float>(y) + 0.5f - ch;
        auto d2 = [&](int x) {
            const float dx = static_cast<float>(x) + 0.5f - cw;
            return dx * dx + dy * dy;
        };
        auto rim = [&](int from, int to_) {
            for (int x = from; x < to_; ++x) row[x] = pixel(profile.At(std::sqrt(d2(x))));
        };
        const int a = first(0, middle, [&](int x) { return !(d2(x) > outside); });
        const int b = first(a, middle, [&](int x) { return d2(x) < inside; });
        const int c = first(middle, w, [&](int x) { return !(d2(x) < inside); });
        const int d = first(c, w, [&](int x) { return d2(x) > outside; });
        std::fill(row, row + a, clear);
        rim(a, b);
        std::fill(row + b, row + c, core);
        rim(c, d);
        std::fill(row + d, row + w, clear);
    }
}

bool ShapeAtlas::Place(int w, int h, Sprite& out) {
    // The least tall shelf it fits on: one that wastes little of its height first, then a new
    // shelf, then any shelf with room (space beside a tall sprite, used once no rows are left).
    Shelf* snug = nullptr;
    Shelf* any = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.h < h || shelf.x + w > kWidth) continue;
        if (!any || shelf.h < any->h) any = &shelf;
        if (shelf.h - h <= h / 4 + 2 && (!snug || shelf.h < snug->h)) snug = &shelf;
    }
    Shelf* best = snug;
    if (!best && nextShelfY_ + h <= rows_) {
        const int x = nextShelfY_ < kWhiteSide ? kWhiteSide + kGap : 0;
        if (x + w <= kWidth) {
            shelves_.push_back({nextShelfY_, h, x});
            nextShelfY_ += h + kGap;
            best = &shelves_.back();
        }
    }
    if (!best) best = any;
    if (!best) return false;
    out = {best->x, best->y, w, h, false};
    best->x += w + kGap;
    return true;
}

// Clears the mark, so the caller must use the rectangle now; `out` is untouched on false.
bool ShapeAtlas::TakeDirty(Rect& out) {
    if (!hasDirty_) return false;
    out = dirty_;
    hasDirty_ = false;
    return true;
}

// The shape a key was made from (the key holds its kind and quantised sizes).
ShapeAtlas::Shape ShapeAtlas::FromKey(std::uint64_t key) {
    Shape s;
    s.key = key;
    s.kind = static_cast<Shape::Kind>(key & 3u);
    const std::uint64_t v = key >> 2;
    constexpr std::uint64_t k20 = (1u << 20) - 1, k21 = (1u << 21) - 1;
    if (s.kind == Shape::kDisc) {
        s.radius = static_cast<float>(v) / kStep;
    } else if (s.kind == Shape::kRing) {
        s.radius = static_cast<float>(v >> 21) / kStep;
        s.thickness = static_cast<float>(v & k21) / kStep;
    } else {
        s.w = static_cast<int>(v >> 40);
        s.h = static_cast<int>((v >> 20) & k20);
        s.corner = static_cast<int>(v & k20);
    }
    return s;
}

void ShapeAtlas::Reset() {
    // What the last ten seconds drew, the most recent first, up to half the atlas's area (room is
    // left for what comes next; those dropped are the ones longest undrawn, never the shape baked
    // a moment ago), then baked again tallest first, which packs the shelves best.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.used > b.used; });
    kept_.clear();
    long long area = 0;
    const long long room = static_cast<long long>(kWidth) * rows_ / 2;
    for (const Entry& e : entries_) {
        if (e.used < frame_ - kKeepFrames) break;
        area += static_cast<long long>(e.sprite.w + kGap) * (e.sprite.h + kGap);
        if (area > room) break;
        kept_.emplace_back(e.key, e.argb);
    }
    std::stable_sort(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
        return FromKey(a.first).Height() > FromKey(b.first).Height();
    });
    usedRows_ = UsedRows();
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), -1);
    shelves_.clear();  // the white block stays: the first shelf starts beside it
    nextShelfY_ = 0;
    ++resets_;
    resetting_ = true;
    for (const auto& [key, argb] : kept_) {
        if (nextShelfY_ > rows_ * 3 / 4) break;  // a quarter left whatever the shapes' heights
        size_t slot = 0;
        if (!Find(key, argb, slot)) Bake(FromKey(key), argb, slot);
    }
    resetting_ = false;
}

}  // namespace engine
