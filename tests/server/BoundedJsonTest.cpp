/*
 * Checks the two guards on incoming JSON: a nesting count made on the raw text, and a parse that
 * refuses input over a size or depth limit and reports why.
 */
#include <gtest/gtest.h>

#include "server/BoundedJson.hpp"

namespace {

using server::BoundedJson;

TEST(BoundedJsonTest, DepthCountsBracketsOutsideStrings) {
    // In the last case the leading closers match nothing and must not take the count below zero,
    // so the two openers still give 2.
    const struct {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"1", 0},
        {"{}", 1},
        {"[[1],[2,[3]]]", 3},
        {R"({"a":"[[[[[[","b":{}})", 2},
        {R"({"a":"\"[[[[","b":[]})", 2},
        {R"(["\\",[[]]])", 3},
        {"]]]][[", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(BoundedJson::Depth(c.text, 100), c.depth) << c.text;
    // Counting ends at 16 + 1, enough to show the cap was passed.
    EXPECT_EQ(BoundedJson::Depth(std::string(100000, '['), 16), 17u) << "stops counting past the cap";
}

TEST(BoundedJsonTest, ParseRefusesWhatIsTooBigTooDeepOrNotJson) {
    std::string error;
    EXPECT_TRUE(BoundedJson::Parse(R"({"name":"Ann"})", 100, 4, &error));
    // One byte over the limit of 100.
    EXPECT_FALSE(BoundedJson::Parse(std::string(101, ' '), 100, 4, &error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_FALSE(BoundedJson::Parse("[[[[[1]]]]]", 100, 4, &error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
    for (const char* bad : {"", "{", "{\"a\":}", "nul", "{\"a\":\"\xff\"}", "[1,]"}) {
        EXPECT_FALSE(BoundedJson::Parse(bad, 100, 4, &error)) << bad;
    }
}

}  // namespace
