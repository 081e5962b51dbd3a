// The local leaderboard reader on arbitrary bytes. Boards it accepts are rewritten on the next
// score, so they must survive a save and a reload, and list their entries best first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/social/LocalLeaderboard.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::LocalLeaderboard;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto boards = LocalLeaderboard::Parse(text, &error);
    if (!boards) {
        FUZZ_CHECK(!error.empty(), "a refused file has a reason");
        return 0;
    }
    const std::string saved = LocalLeaderboard::Serialize(*boards);
    std::string reloadError;
    auto reloaded = LocalLeaderboard::Parse(saved, &reloadError);
    FUZZ_CHECK(reloaded.has_value(), "a saved file reads back");
    FUZZ_CHECK(*reloaded == *boards, "save and reload change nothing");

    LocalLeaderboard board;
    board.Open("");
    for (const auto& [id, scores] : *boards) {
        for (const auto& [name, score] : scores)
            FUZZ_CHECK(board.Report(id, name, score), "an in-memory report");
        const auto entries = board.Entries(id);
        FUZZ_CHECK(entries.size() == scores.size(), "one entry per player");
        for (std::size_t i = 1; i < entries.size(); ++i) {
            FUZZ_CHECK(entries[i - 1].score >= entries[i].score, "entries best first");
        }
    }
    return 0;
}
