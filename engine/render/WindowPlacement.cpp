#include "engine/render/WindowPlacement.hpp"

#include <algorithm>

namespace engine {

WindowRect PlaceWindow(int width, int height, const WindowRect& usable, const WindowFrame& frame) {
    const int roomW = usable.w - frame.left - frame.right;
    const int roomH = usable.h - frame.top - frame.bottom;
    WindowRect r{0, 0, std::max(width, 1), std::max(height, 1)};
    if (roomW <= 0 || roomH <= 0) {
        // An area with no room is no answer: open at the asked size at its corner.
        r.x = usable.x + std::max(frame.left, 0);
        r.y = usable.y + std::max(frame.top, 0);
        return r;
    }
    if (r.w > roomW || r.h > roomH) {
        // The tighter side decides; the other follows in integer steps so the aspect holds.
        if (static_cast<long long>(r.w) * roomH > static_cast<long long>(r.h) * roomW) {
            r.h = std::max(1, static_cast<int>(static_cast<long long>(r.h) * roomW / r.w));
            r.w = roomW;
        } else {
            r.w = std::max(1, static_cast<int>(static_cast<long long>(r.w) * roomH / r.h));
            r.h = roomH;
        }
    }
    r.x = usable.x + frame.left + (roomW - r.w) / 2;
    r.y = usable.y + frame.top + (roomH - r.h) / 2;
    return r;
}

}  // namespace engine
