/*
 * Checks the score file that stands in for an online leaderboard, the name rules applied to it,
 * and the ranking shown on screen. Most tests open a board on a file in a temporary directory,
 * report scores, and then compare the entries in memory with the file or with a second board
 * opened on it. Unlike a settings change, a score that cannot be saved is refused and not held in
 * memory. Damaged input is planted as text before Open, and its handling is judged by the
 * surviving entries, the directory listing and a single line on stderr.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/DataDirLock.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "engine/social/LeaderboardScreen.hpp"
#include "engine/social/LocalLeaderboard.hpp"
#include "tests/support/StderrCapture.hpp"
#include "tests/support/WritesFail.hpp"

namespace fs = std::filesystem;
using engine::LeaderboardScreen;
using engine::LocalLeaderboard;
using Entries = std::vector<LocalLeaderboard::Entry>;

namespace {

// An unreadable or missing file gives an empty string, so existence is checked separately where it
// matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The directory's lock file is left out: it is there whenever the board has opened the directory.
std::vector<std::string> DirEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename() != engine::DataDirLock::kFileName)
            names.push_back(e.path().filename().string());
    }
    // Sorted because the iterator's order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

// Provides an empty directory and the file's path. Each test makes its own board, so no state
// passes from one test to the next.
class LocalLeaderboardTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "leaderboard-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place, after which the pattern is the path of the
        // new directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path File() const { return dir_ / "leaderboard.json"; }

    fs::path dir_;
};

struct Report {
    const char* name;
    std::int64_t score;
};

TEST_F(LocalLeaderboardTest, KeepsEachPlayersBestScore) {
    struct Case {
        const char* what;
        std::vector<Report> reports;
        Entries expected;
    };
    // The order expected is score from high to low, then name from low to high: zed and amy both
    // have 4, so amy comes first whatever the order of the reports. The last case would go wrong
    // if scores were compared by subtraction, which overflows at these extremes.
    const Case cases[] = {
        {"one report", {{"ann", 10}}, {{"ann", 10}}},
        {"a higher report raises it", {{"ann", 10}, {"ann", 25}}, {{"ann", 25}}},
        {"a lower report does not lower it", {{"ann", 25}, {"ann", 3}}, {{"ann", 25}}},
        {"an equal report changes nothing", {{"ann", 25}, {"ann", 25}}, {{"ann", 25}}},
        {"best first across players",
         {{"ann", 5}, {"bob", 9}, {"cy", 7}},
         {{"bob", 9}, {"cy", 7}, {"ann", 5}}},
        {"ties by name", {{"zed", 4}, {"amy", 4}}, {{"amy", 4}, {"zed", 4}}},
        {"negative and zero", {{"ann", -3}, {"bob", 0}}, {{"bob", 0}, {"ann", -3}}},
        {"64-bit extremes",
         {{"max", std::numeric_limits<std::int64_t>::max()},
          {"min", std::numeric_limits<std::int64_t>::min()}},
         {{"max", std::numeric_limits<std::int64_t>::max()},
          {"min", std::numeric_limits<std::int64_t>::min()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, or the best scores of the case before would still
        // count.
        fs::remove(File());
        LocalLeaderboard board;
        board.Open(File().string());
        // True means the report was handled, not that it raised the score; a lower or equal one
        // succeeds as well.
        for (const auto& r : c.reports) EXPECT_TRUE(board.Report("main", r.name, r.score));
        EXPECT_EQ(board.Entries("main"), c.expected);
        // What is on disk reads back the same.
        LocalLeaderboard again;
        again.Open(File().string());
        EXPECT_EQ(again.Entries("main"), c.expected);
    }
}

TEST_F(LocalLeaderboardTest, BoardsAreSeparate) {
    LocalLeaderboard board;
    board.Open(File().string());
    board.Report("a", "ann", 1);
    board.Report("b", "ann", 2);
    EXPECT_EQ(board.Entries("a"), (Entries{{"ann", 1}}));
    EXPECT_EQ(board.Entries("b"), (Entries{{"ann", 2}}));
    // Asking for an unknown board gives an empty list and does not create it, as the list of ids
    // that follows shows.
    EXPECT_TRUE(board.Entries("c").empty());
    EXPECT_EQ(board.BoardIds(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LocalLeaderboardTest, TheFileIsWholeAfterEveryReport) {
    LocalLeaderboard board;
    board.Open(File().string());
    EXPECT_FALSE(fs::exists(File())) << "nothing is written before the first score";
    const Report reports[] = {{"ann", 3}, {"bob", 8}, {"ann", 12}, {"bob", 1}};
    LocalLeaderboard::Boards expected;
    for (const auto& r : reports) {
        ASSERT_TRUE(board.Report("main", r.name, r.score));
        // A missing entry starts at 0 here, so this model of the best score holds only because the
        // scores are positive. Ann goes 3, then 12; bob stays at 8 when 1 is reported.
        expected["main"][r.name] = std::max(expected["main"][r.name], r.score);
        std::string error;
        auto parsed = LocalLeaderboard::Parse(ReadFile(File()), &error);
        ASSERT_TRUE(parsed.has_value()) << error;
        // Compared after each report, so a save that lags one step behind would be noticed.
        EXPECT_EQ(*parsed, expected);
        EXPECT_EQ(DirEntries(dir_), (std::vector<std::string>{"leaderboard.json"}))
            << "a temporary file was left";
    }
}

TEST_F(LocalLeaderboardTest, AFailedSaveReportsFailureAndChangesNothing) {
    LocalLeaderboard board;
    board.Open(File().string());
    ASSERT_TRUE(board.Report("main", "ann", 5));
    // Taken while saving still works; the failed report must leave exactly these bytes.
    const std::string before = ReadFile(File());
    std::string err;
    {
        testsupport::StderrCapture capture;
        testsupport::WritesFail full;
        // 50 would beat the stored 5, so a save is really attempted and its failure decides the
        // result.
        EXPECT_FALSE(board.Report("main", "ann", 50));
        err = capture.Take();
    }
    EXPECT_NE(err.find("leaderboard"), std::string::npos) << err;
    EXPECT_EQ(board.Entries("main"), (Entries{{"ann", 5}}));
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(DirEntries(dir_), (std::vector<std::string>{"leaderboard.json"}));
    // The same report is accepted once writing works again: the failure neither sticks nor leaves
    // the 50 behind as if it had been recorded.
    EXPECT_TRUE(board.Report("main", "ann", 50));
    EXPECT_EQ(board.Entries("main"), (Entries{{"ann", 50}}));
}

TEST_F(LocalLeaderboardTest, AFileThatIsNoLeaderboardIsKeptAsideAndAFreshOneStarted) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases run from text that is not JSON, through JSON of the wrong shape or version, to a
    // file one byte over the size limit. All of them condemn the file as a whole.
    const Case cases[] = {
        {"empty", ""},
        {"not JSON", "scores: lots"},
        {"cut short", R"({"version":1,"boards":{"main":{"ann":"1)"},
        {"not an object", "[1,2,3]"},
        {"no version", R"({"boards":{}})"},
        {"future version", R"({"version":2,"boards":{}})"},
        {"no boards", R"({"version":1})"},
        {"boards not an object", R"({"version":1,"boards":[]})"},
        {"larger than any leaderboard", std::string(engine::SettingsFile::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept files from the case before are removed too, so the number starts again at 1.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        WriteFile(File(), c.text);
        testing::internal::CaptureStderr();
        LocalLeaderboard board;
        board.Open(File().string());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("leaderboard.json.corrupt-1"), std::string::npos) << err;
        EXPECT_TRUE(board.BoardIds().empty());
        EXPECT_EQ(ReadFile(dir_ / "leaderboard.json.corrupt-1"), c.text);
        // The bad file was moved away and nothing takes its place until a score is reported.
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(board.Report("main", "ann", 7));
        EXPECT_EQ(ReadFile(dir_ / "leaderboard.json.corrupt-1"), c.text) << "the kept file was touched";
    }
    // A second bad file does not overwrite the first one kept.
    WriteFile(File(), "again bad");
    // The directory still holds corrupt-1 from the last case, so this file has to go to corrupt-2.
    testing::internal::CaptureStderr();
    LocalLeaderboard board;
    board.Open(File().string());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(dir_ / "leaderboard.json.corrupt-2"), "again bad");
}

TEST_F(LocalLeaderboardTest, ALeftoverTemporaryFileIsRemovedAndTheFileKept) {
    {
        // This board is gone before the next one opens, as after a restart, so the temporary files
        // planted in between have no owner.
        LocalLeaderboard board;
        board.Open(File().string());
        board.Report("main", "ann", 9);
    }
    WriteFile(dir_ / "leaderboard.json.tmp", "{half");
    WriteFile(dir_ / "leaderboard.json.tmp-77-2", "{half");
    LocalLeaderboard board;
    board.Open(File().string());
    // The complete file wins; the half-written ones are neither read nor reported as bad.
    EXPECT_EQ(board.Entries("main"), (Entries{{"ann", 9}}));
    EXPECT_EQ(DirEntries(dir_), (std::vector<std::string>{"leaderboard.json"}));
}

// One bad entry costs that entry, not everyone's scores; names are held to the sign-in limits.
TEST_F(LocalLeaderboardTest, BadEntriesAreDroppedAloneWithOneWarning) {
    // The boards text is pasted in after the good board "main", and the last member is what the
    // warning must quote.
    struct Case {
        const char* what;
        std::string boards;  // the "boards" object beside a good board "main" with ann and bob
        Entries other;       // what is left of board "other"
        const char* said;
    };
    const std::string huge(100000, 'n');
    const Case cases[] = {
        {"score as a number", R"("other":{"cy":12,"dee":"4"})", {{"dee", 4}}, "'cy' on board 'other'"},
        {"score not an integer", R"("other":{"cy":"12x","dee":"4"})", {{"dee", 4}}, "'cy'"},
        {"score out of range", R"("other":{"cy":"99999999999999999999","dee":"4"})", {{"dee", 4}}, "'cy'"},
        {"nameless player", R"("other":{"":"3","dee":"4"})", {{"dee", 4}}, "no usable name"},
        {"name of control characters only",
         R"("other":{"\u0001\u0002":"3","dee":"4"})",
         {{"dee", 4}},
         "no usable name"},
        {"board not an object", R"("other":[1,2])", {}, "board 'other'"},
        {"name cut at a NUL", R"("other":{"cy\u0000x":"3"})", {{"cyx", 3}}, "'cyx'"},
        {"name too long", R"("other":{")" + huge + R"(":"3"})", {{std::string(32, 'n'), 3}}, "..."},
        {"two names the same after the limits", R"("other":{"cy":"3"," cy ":"9"})", {{"cy", 9}}, "' cy '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), R"({"version":1,"boards":{"main":{"ann":"10","bob":"20"},)" + c.boards + "}}");
        testing::internal::CaptureStderr();
        LocalLeaderboard board;
        board.Open(File().string());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // The longest name has 100000 letters, so this fails if the warning repeats it in full.
        EXPECT_LT(err.size(), 400u) << "a stored name is quoted short";
        EXPECT_EQ(board.Entries("main"), (Entries{{"bob", 20}, {"ann", 10}}));
        EXPECT_EQ(board.Entries("other"), c.other);
        EXPECT_EQ(DirEntries(dir_), (std::vector<std::string>{"leaderboard.json"}))
            << "nothing was kept aside";
    }
}

// A file that cannot be read is not bad content: it stays, and no report is saved over it.
TEST_F(LocalLeaderboardTest, AFileThatCannotBeReadIsLeftInPlace) {
    // Opening a FIFO to read would normally wait for a writer, so Open has to find out what it is
    // before reading.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    LocalLeaderboard board;
    board.Open(File().string());
    // The score is refused, not held in memory, and the one warning line covers both the open and
    // this report.
    EXPECT_FALSE(board.Report("main", "ann", 5));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    EXPECT_EQ(DirEntries(dir_), (std::vector<std::string>{"leaderboard.json"}));
    EXPECT_TRUE(fs::is_fifo(File()));
}

TEST_F(LocalLeaderboardTest, WithoutAPathItLivesInMemory) {
    LocalLeaderboard board;
    // An empty path means no file; reports still succeed, since there is no save that could fail.
    board.Open("");
    EXPECT_TRUE(board.Report("main", "ann", 4));
    EXPECT_EQ(board.Entries("main"), (Entries{{"ann", 4}}));
    EXPECT_TRUE(DirEntries(dir_).empty());
}

TEST_F(LocalLeaderboardTest, OpenCreatesTheDirectory) {
    // Neither parent directory exists before Open.
    const fs::path nested = dir_ / "a" / "b" / "leaderboard.json";
    LocalLeaderboard board;
    board.Open(nested.string());
    EXPECT_TRUE(board.Report("main", "ann", 1));
    EXPECT_TRUE(fs::exists(nested));
}

TEST(LocalLeaderboardNames, AreSanitised) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Bytes outside printable ASCII are dropped one by one, so an escape sequence loses its ESC
    // byte but keeps "[31m", and both bytes of the accented letter go. The 31 letters followed by
    // two spaces and y show the order: the cut at 32 leaves a space at the end, which is then
    // trimmed, giving 31.
    const Case cases[] = {
        {"alice", "alice"},
        {"  bob  ", "bob"},
        {"\x1b[31mred\n", "[31mred"},
        {"tab\there", "tabhere"},
        {"caf\xc3\xa9", "caf"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {std::string(31, 'x') + "  y", std::string(31, 'x')},
        {"\n\t ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalLeaderboard::SanitizeName(c.in), c.out) << c.in;
}

TEST(LeaderboardScreenRows, RankBestFirstWithTiesSharingARank) {
    // Already sorted best first, as Entries returns them.
    const Entries entries = {{"bob", 90}, {"ann", 50}, {"cy", 50}, {"dee", 10}};
    const auto rows = LeaderboardScreen::Rank(entries, "cy");
    // A rank is one more than the number of better scores: ann and cy share 2, and dee is 4
    // because three players are ahead, so 3 is not given out.
    const std::vector<LeaderboardScreen::Row> expected = {
        {1, "bob", 90, false}, {2, "ann", 50, false}, {2, "cy", 50, true}, {4, "dee", 10, false}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(LeaderboardScreen::Rank({}, "cy").empty());
    // With no local name, no row is marked as the player's own.
    for (const auto& row : LeaderboardScreen::Rank(entries, "")) EXPECT_FALSE(row.local);
}

}  // namespace
