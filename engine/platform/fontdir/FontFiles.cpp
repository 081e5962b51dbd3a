// WebAssembly has no fontconfig: the fonts sit in one directory the build names (shipped in the
// page's package for a browser, the host's font directory under node).
#include "engine/platform/Platform.hpp"

#ifndef UPSWING_FONT_DIR
#error "this build must name the directory its fonts are in (UPSWING_FONT_DIR)"
#endif

namespace engine::platform {

void FontFiles(std::string* regular, std::string* bold) {
    *regular = std::string(UPSWING_FONT_DIR) + "/DejaVuSans.ttf";
    *bold = std::string(UPSWING_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}

// The directory is fixed: nothing to look up, nothing to remember.
bool RememberedFontFiles(std::string*, std::string*) {
    return false;
}

std::string NoFontReason() {
    return std::string("no font in ") + UPSWING_FONT_DIR;
}

}  // namespace engine::platform
