/*
 * Makes player tokens and takes them apart again. For a new token, NewSecret draws the secret,
 * Hash gives its digest and Format joins the secret to the player's id. For a presented one,
 * FromAuthorization strips the scheme, Parse splits id from secret, and Matches compares the
 * secret's hash with a stored one. The functions share no state.
 */
#include "server/Tokens.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace server {

namespace {

constexpr std::size_t kSecretBytes = 32;
constexpr char kHex[] = "0123456789abcdef";

bool IsLowerHex(std::string_view s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string Tokens::NewSecret() {
    unsigned char bytes[kSecretBytes];
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes at `got` until all 32 are filled.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        got += static_cast<std::size_t>(n);
    }
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

// Hashes the characters as given: for a token's secret that is the 64 hex digits, not the 32 bytes
// behind them.
std::string Tokens::Hash(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string Tokens::Format(std::int64_t player, const std::string& secret) {
    return std::to_string(player) + "." + secret;
}

std::optional<Tokens::Parsed> Tokens::Parse(std::string_view token) {
    const auto dot = token.find('.');
    // 19 digits is the length of the largest 64-bit id, 9223372036854775807.
    if (dot == std::string_view::npos || dot == 0 || dot > 19) return std::nullopt;
    const std::string_view id = token.substr(0, dot);
    const std::string_view secret = token.substr(dot + 1);
    if (secret.size() != 2 * kSecretBytes || !IsLowerHex(secret)) return std::nullopt;
    // Refusing a leading zero leaves each id one spelling: "7" passes, "07" does not.
    if (id.front() == '0') return std::nullopt;
    Parsed out;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), out.player);
    // Catches 19-digit overflow, trailing characters as in "12x", and negative ids, which
    // from_chars accepts.
    if (ec != std::errc() || end != id.data() + id.size() || out.player <= 0) return std::nullopt;
    out.secret = std::string(secret);
    return out;
}

std::optional<std::string_view> Tokens::FromAuthorization(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = header[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char want =
            (kScheme[i] >= 'A' && kScheme[i] <= 'Z') ? static_cast<char>(kScheme[i] - 'A' + 'a') : kScheme[i];
        if (lower != want) return std::nullopt;
    }
    // The view points into `header`, which must outlive it.
    return header.substr(kScheme.size());
}

bool Tokens::Matches(std::string_view secret, const std::string& storedHash) {
    const std::string hash = Hash(secret);
    if (hash.size() != storedHash.size()) return false;
    return CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

}  // namespace server
