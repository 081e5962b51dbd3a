// The desktop asks fontconfig for the game's font.
#include <fontconfig/fontconfig.h>

#include "engine/platform/Platform.hpp"

namespace engine::platform {

namespace {
// The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; empty when none.
std::string Match(FcConfig* config, const char* pattern) {
    std::string path;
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
    return path;
}
}  // namespace

void FontFiles(std::string* regular, std::string* bold) {
    // One private configuration for both faces (building it reads every font's file list, most of
    // the lookup's cost), destroyed when done, so nothing of fontconfig outlives the lookup.
    regular->clear();
    bold->clear();
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    *regular = Match(config, "DejaVu Sans");
    *bold = Match(config, "DejaVu Sans:bold");
    FcConfigDestroy(config);
}

std::string NoFontReason() {
    return "fontconfig found no font";
}

}  // namespace engine::platform
