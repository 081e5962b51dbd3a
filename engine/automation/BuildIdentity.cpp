/*
 * Supplies the version text the build generated and an identity string that joins the hash of the
 * sources with the Box2D version, so a change in either gives another identity.
 */
#include "engine/automation/BuildIdentity.hpp"

#include <box2d/b2_common.h>

#include <cstdint>
#include <cstdio>

#include "BuildSources.hpp"

namespace engine {

const char* GameVersion() {
    return buildsources::kGameVersion;
}

const std::string& BuildIdentity() {
    // Computed on the first call and kept, so the returned reference stays valid.
    static const std::string identity = [] {
        // The sources' hash (made by the build) and the physics library's version, through FNV-1a.
        char version[48];
        std::snprintf(version, sizeof version, " box2d %d.%d.%d", b2_version.major, b2_version.minor,
                      b2_version.revision);
        const std::string what = std::string(buildsources::kSourcesHash) + version;
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (unsigned char c : what) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        char hex[17];
        // Zero padding keeps the length at sixteen digits; the seventeenth byte holds the
        // terminator.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return std::string(hex);
    }();
    return identity;
}

}  // namespace engine
