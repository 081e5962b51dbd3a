// The desktop asks fontconfig for the game's font.
#include <fontconfig/fontconfig.h>

#include "engine/platform/Platform.hpp"

namespace engine::platform {

std::string FontFile(bool bold) {
    // A private configuration, destroyed when done, so nothing of fontconfig outlives the lookup.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    const char* pattern = bold ? "DejaVu Sans:bold" : "DejaVu Sans";
    if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern))) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pat, &result);
        FcChar8* file = nullptr;
        if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
        }
        if (found) FcPatternDestroy(found);
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return path;
}

std::string NoFontReason() {
    return "fontconfig found no font";
}

}  // namespace engine::platform
