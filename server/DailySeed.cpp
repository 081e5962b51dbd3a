/*
 * Names days by their UTC date and derives each day's seed from that text alone, so a seed can be
 * recomputed at any time and need not be stored. Changing the hashed phrase or the date format
 * would change the seeds.
 */
#include "server/DailySeed.hpp"

#include <cstdio>

#include "server/Tokens.hpp"

namespace server {

std::string DailySeed::Date(std::chrono::system_clock::time_point when) {
    const auto day = std::chrono::floor<std::chrono::days>(when);
    const std::chrono::year_month_day ymd{day};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return out;
}

std::uint64_t DailySeed::For(std::string_view date) {
    const std::string digest = Tokens::Hash("upswing daily run " + std::string(date));
    std::uint64_t seed = 0;
    // The digest's first four bytes are joined, highest first: 1, 2, 3, 4 give 0x01020304, so the
    // seed fits in 32 bits. The unsigned cast stops bytes above 127 from sign-extending.
    for (int i = 0; i < 4; ++i)
        seed = (seed << 8) | static_cast<unsigned char>(digest[static_cast<std::size_t>(i)]);
    return seed;
}

std::optional<std::string> DailySeed::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < lengths[p]; ++i) {
            const char c = text[starts[p] + i];
            if (c < '0' || c > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const std::chrono::year_month_day ymd{std::chrono::year(parts[0]),
                                          std::chrono::month(static_cast<unsigned>(parts[1])),
                                          std::chrono::day(static_cast<unsigned>(parts[2]))};
    // ok() refuses days the calendar lacks, such as 30 February.
    if (!ymd.ok() || parts[0] < 2000 || parts[0] > 2999) return std::nullopt;
    return std::string(text);
}

}  // namespace server
