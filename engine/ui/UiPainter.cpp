#include "engine/ui/UiPainter.hpp"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// The process's, not a runtime's: a painter is a plain object that may be made with no runtime (a
// test's recorder), and a serial must never come round again for a text's cached textures.
std::vector<UiPainter*>& Live() {
    static std::vector<UiPainter*> live;
    return live;
}
std::uint64_t g_nextSerial = 1;
}  // namespace

UiPainter::UiPainter() : serial_(g_nextSerial++) {
    Live().push_back(this);
}

UiPainter::~UiPainter() {
    std::erase(Live(), this);
}

UiPainter* UiPainter::Find(std::uint64_t serial) {
    for (UiPainter* p : Live()) {
        if (p->serial_ == serial) return p;
    }
    return nullptr;
}

}  // namespace engine
