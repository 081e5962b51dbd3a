#pragma once
// Player tokens: "<player id>.<64 hex digits>", the digits 256 bits from the system's generator.
// Only the SHA-256 of the secret part is stored, and a presented token is checked against it in
// constant time, so neither the database nor the timing of a refusal gives a token away.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Tokens {
public:
    struct Parsed {
        std::int64_t player = 0;
        std::string secret;
    };

    // 64 hex digits from getrandom(2). Throws std::runtime_error when the system has no randomness.
    static std::string NewSecret();
    // The 32-byte SHA-256 digest of `secret`.
    static std::string Hash(std::string_view secret);
    static std::string Format(std::int64_t player, const std::string& secret);
    // Nothing unless `token` is exactly the form Format writes.
    static std::optional<Parsed> Parse(std::string_view token);
    // The token of an "Authorization: Bearer TOKEN" header value; nothing for any other form.
    static std::optional<std::string_view> FromAuthorization(std::string_view header);
    // Constant-time comparison of Hash(secret) with `storedHash`.
    static bool Matches(std::string_view secret, const std::string& storedHash);
};

}  // namespace server
