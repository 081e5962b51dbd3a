#include "engine/core/Log.hpp"

#include <iostream>
#include <string>

#include "engine/automation/Trace.hpp"

namespace engine {

namespace {
// Length of the UTF-8 sequence at `s[i]`, or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    unsigned cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// What reaches a terminal: text from a file may hold escape sequences, which are shown as \xNN,
// as are control characters (C0 and C1) and bytes that are not UTF-8.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8Length(s, i);
        const auto b = static_cast<unsigned char>(s[i]);
        const bool control = n == 1 ? (b < 0x20 || b == 0x7F)
                                    : n == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
        if (n != 0 && !control) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        const std::size_t escaped = n == 0 ? 1 : n;
        for (std::size_t k = 0; k < escaped; ++k) {
            static constexpr char kHex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(s[i + k]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        i += escaped;
    }
    return out;
}
}  // namespace

void Log::Debug(std::string_view message) {
    Trace::Emit("log", {{"level", "debug"}, {"message", std::string(message)}});
}

void Log::Error(std::string_view message) {
    std::cerr << "[error] " << Printable(message) << '\n';
    Trace::Emit("log", {{"level", "error"}, {"message", std::string(message)}});
}

void Log::Warn(std::string_view message) {
    std::cerr << "upswing: " << Printable(message) << '\n';
}

}  // namespace engine
