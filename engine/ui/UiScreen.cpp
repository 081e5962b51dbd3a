/*
 * Chooses the first size whose two sides are both above zero, trying the fixed one, then the
 * provider's, then the default.
 */
#include "engine/ui/UiScreen.hpp"

namespace engine {

namespace {
Vec2 g_fixed{};
std::function<Vec2()>& Provider() {
    static std::function<Vec2()> provider;
    return provider;
}
}  // namespace

Vec2 UiScreen::Size() {
    if (g_fixed.x > 0 && g_fixed.y > 0) return g_fixed;
    if (auto& p = Provider()) {
        const Vec2 s = p();
        if (s.x > 0 && s.y > 0) return s;
    }
    return {1080, 1920};
}

// One bad side clears both: 800x0 stores nothing, so Size asks the provider again.
void UiScreen::SetSize(int width, int height) {
    g_fixed =
        (width > 0 && height > 0) ? Vec2(static_cast<float>(width), static_cast<float>(height)) : Vec2{};
}

void UiScreen::SetProvider(std::function<Vec2()> provider) {
    Provider() = std::move(provider);
}

}  // namespace engine
