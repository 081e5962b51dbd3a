#include "engine/ui/UiPainter.hpp"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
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
