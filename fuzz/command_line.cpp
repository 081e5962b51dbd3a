// The command line on arbitrary arguments (NUL separates them). A refusal is one line with a
// reason; an accepted line holds only values the game can run with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/automation/CommandLine.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    if (size == 0) args.clear();

    std::string error;
    auto cl = engine::CommandLine::Parse(args, &error);
    if (!cl) {
        FUZZ_CHECK(!error.empty(), "a refusal has a reason");
        FUZZ_CHECK(error.back() != '\n', "the reason has no trailing newline");
        return 0;
    }
    FUZZ_CHECK(cl->windowWidth >= 64 && cl->windowWidth <= 16384, "window width in range");
    FUZZ_CHECK(cl->windowHeight >= 64 && cl->windowHeight <= 16384, "window height in range");
    FUZZ_CHECK(cl->maxFrames >= 0, "frame limit not negative");
    return 0;
}
