/*
 * Checks how a list of argument strings becomes a CommandLine. Parse returns a result that tests
 * as true or false and puts its complaint in the caller's string, so the cases look at fields
 * after a success and at the error text after a refusal. The last case sets environment variables
 * first and then asks for the default data directory, since that path is built from them.
 */
#include <gtest/gtest.h>

#include "engine/automation/CommandLine.hpp"

using engine::CommandLine;

TEST(CommandLine, ParsesEveryOption) {
    std::string error;
    // The window size is joined to its option with an equals sign while the other values follow as
    // separate arguments, so both spellings are covered in one call.
    auto cl = CommandLine::Parse({"--headless", "--seed", "42", "--window=1080x1920", "--data-dir", "/tmp/d",
                                  "--script", "s.txt", "--trace", "-", "--autoplay", "--network", "off",
                                  "--max-frames", "120", "--screenshot", "a.png", "--font", "f.ttf"},
                                 &error);
    // Stops the test here on a refusal, because the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(*cl->seed, 42u);
    EXPECT_EQ(cl->windowWidth, 1080);
    EXPECT_EQ(cl->windowHeight, 1920);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->scriptPath, "s.txt");
    EXPECT_EQ(cl->tracePath, "-");
    EXPECT_TRUE(cl->autoplay);
    EXPECT_FALSE(cl->network);
    EXPECT_EQ(cl->maxFrames, 120);
    EXPECT_EQ(cl->screenshotPath, "a.png");
    EXPECT_EQ(cl->fontPath, "f.ttf");
}

TEST(CommandLine, FullscreenIsAFlagOffByDefault) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({}, &error)->fullscreen);
    auto cl = CommandLine::Parse({"--fullscreen", "--window", "800x600"}, &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->fullscreen);
    EXPECT_EQ(cl->windowWidth, 800);  // the size F11 goes back to
    EXPECT_FALSE(CommandLine::Parse({"--fullscreen=yes"}, &error));
    EXPECT_NE(error.find("takes no value"), std::string::npos) << error;
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValuesWithOneLine) {
    // Each row must be refused. In 540x99999 one side is fine and the other is not, so both have
    // to be checked.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--seed"},          {"--seed", "-3"},          {"--seed", "12x"},
        {"--window", "540"},   {"--window", "0x0"}, {"--window", "540x99999"}, {"--network", "maybe"},
        {"--max-frames", "0"}, {"--headless=yes"},  {"--trace", ""},           {"positional"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, DefaultDataDirFollowsXdg) {
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(CommandLine::DefaultDataDir(), "/x/data/upswing");
    // With the XDG variable gone the path falls back to HOME, which is set to a known value so
    // that the expected string is fixed.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(CommandLine::DefaultDataDir(), "/home/p/.local/share/upswing");
}
