// The desktop asks fontconfig for the game's font, and keeps its answer in the user's cache
// directory: building fontconfig's configuration is most of a start's wait for its fonts. A start
// may take the kept answer while a look-up runs beside it, so a change to fontconfig's files
// reaches the game at the start after the one that saw it.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/platform/Platform.hpp"

namespace engine::platform {

namespace {
constexpr const char* kMemoHeader = "upswing font files 1";

// The XDG rule, as for the data directory: a relative XDG_CACHE_HOME is ignored.
std::string MemoPath() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/upswing/font-files";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/upswing/font-files";
    return {};
}

// A regular file, opened without waiting (a FIFO named in the file must not hang the start).
bool IsRegularFile(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// What picks fontconfig's configuration from outside its files: a memo made under other values
// is not this configuration's answer (one naming no font directory finds no font at all).
std::string ConfigKey() {
    std::string key = "config";
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        const char* v = std::getenv(name);
        key += '\t';
        key += v ? v : "";
    }
    return key;
}

bool ReadMemo(std::string* regular, std::string* bold) {
    const std::string path = MemoPath();
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string header, key;
    if (!in || !std::getline(in, header) || header != kMemoHeader) return false;
    if (!std::getline(in, key) || key != ConfigKey()) return false;
    return std::getline(in, *regular) && std::getline(in, *bold);
}

// Written to a file of its own and renamed into place, so a reader sees the old memo or the new,
// never half of one. A cache: failing to write it costs the next start its wait, nothing more.
void WriteMemo(const std::string& regular, const std::string& bold) {
    const std::string path = MemoPath();
    const std::string key = ConfigKey();
    if (path.empty()) return;
    for (const std::string* line : {&key, &regular, &bold})
        if (line->find('\n') != std::string::npos) return;
    std::string oldRegular, oldBold;
    if (ReadMemo(&oldRegular, &oldBold) && oldRegular == regular && oldBold == bold) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return;
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << kMemoHeader << '\n' << key << '\n' << regular << '\n' << bold << '\n';
        if (!out.flush()) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) std::filesystem::remove(temp, ec);
}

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
    if (!regular->empty() && !bold->empty()) WriteMemo(*regular, *bold);
}

bool RememberedFontFiles(std::string* regular, std::string* bold) {
    std::string r, b;
    if (!ReadMemo(&r, &b) || !IsRegularFile(r) || !IsRegularFile(b)) return false;
    *regular = std::move(r);
    *bold = std::move(b);
    return true;
}

std::string NoFontReason() {
    return "fontconfig found no font";
}

}  // namespace engine::platform
