#pragma once
// One seed a day (UTC) for everyone: the same date gives the same seed on every server process,
// with nothing stored, so a fleet agrees on it without talking.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class DailySeed {
public:
    // "YYYY-MM-DD" of `when`, in UTC.
    static std::string Date(std::chrono::system_clock::time_point when);
    // The day's seed: 32 bits of SHA-256 over the date, so it stays exact as a JSON number anywhere.
    static std::uint64_t For(std::string_view date);
    // The date when `text` is exactly a valid "YYYY-MM-DD" between 2000 and 2999.
    static std::optional<std::string> ParseDate(std::string_view text);
};

}  // namespace server
