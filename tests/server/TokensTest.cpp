/*
 * Pins down the token contract: how secrets are made and hashed, which token strings parse, and
 * how a bearer header is read. The cases share no state and call only static functions of Tokens.
 * Most of the weight lies on refusals, since a parser that accepts too much would still pass the
 * valid examples.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "server/Tokens.hpp"

namespace {

using server::Tokens;

TEST(TokensTest, SecretsAre256RandomBitsAndOnlyTheirHashIsKept) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string s = Tokens::NewSecret();
        ASSERT_EQ(s.size(), 64u);
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
        // insert reports false in second for a value already present, so a repeated secret fails
        // here.
        EXPECT_TRUE(seen.insert(s).second);
    }
    const std::string secret = Tokens::NewSecret();
    const std::string hash = Tokens::Hash(secret);
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find(secret), std::string::npos);
    EXPECT_TRUE(Tokens::Matches(secret, hash));
    std::string other = secret;
    // Changes only the last digit, and to another valid hex digit, so the mismatch comes from the
    // content and not from the length or alphabet.
    other[63] = other[63] == '0' ? '1' : '0';
    EXPECT_FALSE(Tokens::Matches(other, hash));
    // A hash cut to 31 bytes must not match.
    EXPECT_FALSE(Tokens::Matches(secret, hash.substr(1)));
    // SHA-256 of "abc", so the digest is the standard one and not a look-alike.
    EXPECT_EQ(Tokens::Hash("abc").substr(0, 4), std::string("\xba\x78\x16\xbf"));
}

TEST(TokensTest, OnlyTheExactFormParses) {
    const std::string secret(64, 'a');
    const auto ok = Tokens::Parse("42." + secret);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->player, 42);
    EXPECT_EQ(ok->secret, secret);
    EXPECT_EQ(Tokens::Format(42, secret), "42." + secret);
    // The entries cover missing parts, zero, a leading zero, a sign, a stray letter, 63 and 65
    // digits, uppercase, a non-hex letter and a number beyond 64 bits. In the last, the second dot
    // plus 63 digits is again 64 characters, so a length check alone would let it through.
    for (const std::string& bad : std::vector<std::string>{
             "", "42", "42.", "." + secret, "0." + secret, "042." + secret, "-1." + secret, "4x." + secret,
             "42." + secret.substr(1), "42." + secret + "a", "42." + std::string(64, 'A'),
             "42." + std::string(63, 'a') + "g", "99999999999999999999." + secret,
             "42.." + secret.substr(1)}) {
        EXPECT_FALSE(Tokens::Parse(bad)) << bad;
    }
}

TEST(TokensTest, BearerHeader) {
    EXPECT_EQ(Tokens::FromAuthorization("Bearer abc").value_or("-"), "abc");
    EXPECT_EQ(Tokens::FromAuthorization("bearer abc").value_or("-"), "abc");
    for (const char* bad : {"", "Bearer", "Bearer ", "Basic abc", "Bearerabc", "abc"})
        EXPECT_FALSE(Tokens::FromAuthorization(bad)) << bad;
}

}  // namespace
