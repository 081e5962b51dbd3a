/*
 * Builds one full replay in memory, writes it as JSON and checks that reading gives back an equal
 * value; then it damages that JSON in one way after another and checks the reason given for each
 * refusal. The damage is done by position, such as the ninth event or the first run of deltas, so
 * the order and the numbers in Sample are part of what the refusal cases rely on. A change there
 * means going through those cases again. The last test does the same round trip and refusals
 * through files on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/automation/Replay.hpp"

using engine::Replay;
using engine::ReplayEvent;
using nlohmann::json;

namespace {

// A small run with one of everything the format holds.
Replay Sample() {
    Replay r;
    r.build = "0123456789abcdef";
    r.game = "1.0.0";
    r.seed = 18446744073709551557ull;  // above 2^53: kept exactly
    r.width = 540;
    r.height = 960;
    r.startFrame = 190;
    r.startTime = 3.1666668318212032;
    r.startAccumulator = 0.004;
    r.focused = true;
    r.network = false;
    r.held = {{1, {10.5f, 20.25f}}};
    // Six frames, numbered 0 to 5. Neighbouring equal values fold into four runs: 1/60 twice,
    // 0.0171234 once, 1/60 once, 0.1 twice. The third 1/60 stays apart because another value
    // stands between.
    r.deltas = {1.0 / 60, 1.0 / 60, 0.0171234, 1.0 / 60, 0.1, 0.1};
    // Sets the frame and the kind and leaves the rest at its defaults, so the lines below show
    // just what matters to each event.
    auto ev = [](std::int64_t frame, ReplayEvent::Kind kind) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    ReplayEvent down = ev(0, ReplayEvent::Kind::Down);
    down.pos = {265.32098388671875f, 552.735595703125f};
    ReplayEvent move = ev(1, ReplayEvent::Kind::Move);
    // Outside the 540 by 960 screen on both axes, and still accepted: a finger may stray some way
    // past the edge. The refusal cases below show that the margin ends, for instance at a y of
    // -961.
    move.pos = {-100.0f, 1000.0f};
    ReplayEvent up = ev(1, ReplayEvent::Kind::Up);
    up.hasPos = false;
    ReplayEvent wheel = ev(2, ReplayEvent::Kind::Wheel);
    wheel.pos = {3, 4};
    wheel.steps = {0, -2};
    ReplayEvent screen = ev(3, ReplayEvent::Kind::Screen);
    screen.width = 960;
    screen.height = 540;
    ReplayEvent focus = ev(4, ReplayEvent::Kind::Focus);
    focus.on = false;
    ReplayEvent network = ev(5, ReplayEvent::Kind::Network);
    network.on = true;
    // After the screen turned sideways, x may reach twice the new width.
    ReplayEvent wide = ev(5, ReplayEvent::Kind::Down);
    wide.finger = 2;
    // Twice the turned width is 1920, so 1900 fits. Twice the first width is 1080, so the same
    // press would be refused without the screen event at frame 3, which the refusal case that
    // erases event 5 depends on.
    wide.pos = {1900.0f, 20.0f};
    // A lift the system took away, with its position and without.
    ReplayEvent cancel = ev(5, ReplayEvent::Kind::Cancel);
    cancel.finger = 2;
    cancel.pos = {1890.0f, 25.0f};
    ReplayEvent bareCancel = ev(5, ReplayEvent::Kind::Cancel);
    bareCancel.hasPos = false;
    // Frames must not go down along this list, and the refusal cases address it by index: 0 is the
    // down, 5 the screen change, 6 the focus change, 8 the wide press, 9 the cancel with a
    // position. Insert new events at the end, or renumber those cases.
    r.events = {down,    move, up,     wheel,     ev(2, ReplayEvent::Kind::Back), screen, focus,
                network, wide, cancel, bareCancel};
    // One decision on the first frame and one on the last, so both ends of the allowed range are
    // read back.
    r.decisions = {{0, "interstitial", false}, {5, "video", true}};
    r.stages = 4;
    return r;
}

// Parses the written text anew on every call, so a caller can spoil its copy without touching the
// next one, and edits the stored form and not the struct.
json SampleJson() {
    return json::parse(Sample().Write());
}

// Reads text that must be refused and returns the reason, for the caller to compare.
std::string Refusal(const std::string& text) {
    Replay out;
    // A marker that differs from the sample's 4 stages, so a reader that filled in its output
    // before finding the fault would be noticed.
    out.stages = 77;
    std::string error;
    EXPECT_FALSE(Replay::Read(text, &out, &error)) << text.substr(0, 200);
    EXPECT_EQ(out.stages, 77) << "a refused read left its output touched";
    return error;
}

}  // namespace

TEST(Replay, WritesAndReadsBackEveryFieldExactly) {
    const Replay r = Sample();
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::Read(r.Write(), &back, &error)) << error;
    EXPECT_EQ(back, r);
    // Equal deltas are stored as runs.
    EXPECT_EQ(SampleJson()["deltas"].size(), 4u);
    // The seed is stored as text because 18446744073709551557 is 2^64 - 59, and a reader that
    // holds numbers as doubles would round it. A seed given as a JSON number is refused below for
    // the same field.
    EXPECT_EQ(SampleJson()["seed"], "18446744073709551557");
}

TEST(Replay, RefusesWhatIsNotAReplayThisGameReads) {
    // One way to damage a good document: a name for the failure output, the edit, made in place,
    // and a fragment that the refusal must contain.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"another format", [](json& d) { d["format"] = "trace"; }, "not a replay"},
        {"no format", [](json& d) { d.erase("format"); }, "not a replay"},
        {"a later version", [](json& d) { d["version"] = 2; }, "version 2; this game reads version 1"},
        {"a version as text", [](json& d) { d["version"] = "1"; }, "no version"},
        {"no seed", [](json& d) { d.erase("seed"); }, "no \"seed\""},
        {"a seed as a number", [](json& d) { d["seed"] = 7; }, "seed: not a short string"},
        {"a seed over 64 bits", [](json& d) { d["seed"] = "18446744073709551616"; },
         "seed: not a whole number"},
        {"a negative seed", [](json& d) { d["seed"] = "-1"; }, "seed: not a whole number"},
        {"a zero-wide screen",
         [](json& d) {
             d["screen"] = {0, 960};
         },
         "screen: out of range"},
        {"a huge screen",
         [](json& d) {
             d["screen"] = {540, 100000};
         },
         "screen: out of range"},
        {"a screen of three numbers",
         [](json& d) {
             d["screen"] = {1, 2, 3};
         },
         "screen: not [width, height]"},
        {"a negative start time", [](json& d) { d["start"]["time"] = -1.0; }, "start.time: out of range"},
        {"a non-finite start (null, as JSON writes NaN)", [](json& d) { d["start"]["time"] = nullptr; },
         "start.time: not a number"},
        {"an accumulator over a step", [](json& d) { d["start"]["accumulator"] = 2.0; },
         "start.accumulator: out of range"},
        {"focus as a number", [](json& d) { d["focus"] = 1; }, "focus: not true or false"},
        {"too many held fingers",
         [](json& d) {
             // One more than the limit of 16, with entries that are each well formed, so the count
             // alone is at fault.
             d["held"] = json(std::vector<json>(17, {0, 1, 1}));
         },
         "held: more than 16"},
        {"a held finger off the screen",
         [](json& d) {
             d["held"] = {{0, 5000, 10}};
         },
         "held x: out of range"},
        {"no frames", [](json& d) { d["frames"] = 0; }, "frames: out of range"},
        {"an absurd frame count", [](json& d) { d["frames"] = 1e15; }, "frames: not a whole number"},
        {"more frames than any file may hold", [](json& d) { d["frames"] = std::int64_t{1} << 40; },
         "frames: out of range"},
        {"more frames than the run's time allows",
         [](json& d) {
             // Frame count, deltas and seconds are changed together so that they agree: one run of
             // 100000 frames of no length, adding up to 0 seconds. Left at odds, another check
             // could refuse the document first and this limit would go untested.
             d["frames"] = 100000;
             d["deltas"] = {{0.0, 100000}};
             d["seconds"] = 0.0;
         },
         "more than the run's time allows"},
        {"deltas short of the frames", [](json& d) { d["frames"] = 7; }, "fewer frames than \"frames\" says"},
        {"deltas beyond the frames", [](json& d) { d["deltas"][0][1] = 5; },
         "more frames than \"frames\" says"},
        {"a negative delta", [](json& d) { d["deltas"][0][0] = -0.01; }, "deltas seconds: out of range"},
        {"a delta over the runtime's clamp", [](json& d) { d["deltas"][0][0] = 0.5; },
         "deltas seconds: out of range"},
        {"a delta count of zero", [](json& d) { d["deltas"][0][1] = 0; }, "deltas count: out of range"},
        {"seconds that are not the deltas' sum", [](json& d) { d["seconds"] = 1.0; }, "add up to"},
        {"an unknown event", [](json& d) { d["events"][0][1] = "teleport"; }, "unknown kind \"teleport\""},
        {"an event before the one listed ahead of it",
         [](json& d) {
             // Exchanges the frames of the first two events, giving 1 and then 0. Both frames
             // exist in the run, so the order is the fault.
             d["events"][1][0] = 0;
             d["events"][0][0] = 1;
         },
         "out of order"},
        {"an event after the last frame", [](json& d) { d["events"][8][0] = 6; }, "past the last frame"},
        {"a press off the screen", [](json& d) { d["events"][0][3] = 1e6; }, "event 0 x: out of range"},
        {"a press above the screen", [](json& d) { d["events"][0][4] = -961; }, "event 0 y: out of range"},
        {"a press at a huge number (inf when read)", [](json& d) { d["events"][0][3] = 1e308 * 10; },
         "event 0 x: not a number"},
        {"a press without its finger",
         [](json& d) {
             // Four entries where a down needs five.
             d["events"][0] = {0, "down", 0, 5};
         },
         "a down is [frame"},
        {"a finger beyond any hand", [](json& d) { d["events"][0][2] = 99; }, "finger: out of range"},
        {"a cancel with an x and no y",
         [](json& d) {
             // A cancel may carry both coordinates or neither, as the sample shows; this is the
             // length in between.
             d["events"][9] = {5, "cancel", 2, 5};
         },
         "a cancel is [frame, \"cancel\", finger, x, y]"},
        {"a wide press with the screen still upright", [](json& d) { d["events"].erase(5); },
         "event 7 x: out of range"},
        {"a focus change that is not true or false", [](json& d) { d["events"][6][2] = "off"; },
         "not true or false"},
        {"too many decisions",
         [](json& d) {
             // One over the limit of 256, all on frame 0, which is a valid frame.
             d["decisions"] = json(std::vector<json>(257, {0, "video", true}));
         },
         "decisions: more than 256"},
        {"a decision past the last frame", [](json& d) { d["decisions"][1][0] = 6; }, "out of range"},
        {"a negative stage count", [](json& d) { d["stages"] = -1; }, "stages: out of range"},
        {"no stage count", [](json& d) { d.erase("stages"); }, "no \"stages\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = SampleJson();
        c.spoil(doc);
        // Dumping writes an infinite number as null, which is why the press at 1e308 * 10 is
        // refused as not a number and not as out of range.
        const std::string error = Refusal(doc.dump());
        // A search from the end limited to position 0 can match at the start alone, so this checks
        // the prefix.
        EXPECT_EQ(error.rfind("replay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Replay, RefusesTextThatIsCutShortOrNotJson) {
    const std::string whole = Sample().Write();
    // Nothing at all, a lone first character, half the text, and a text that is complete but for
    // its last three characters.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, whole.size() / 2, whole.size() - 3}) {
        SCOPED_TRACE(cut);
        EXPECT_NE(Refusal(whole.substr(0, cut)).find("not JSON, or cut short"), std::string::npos);
    }
    EXPECT_NE(Refusal("[1, 2]").find("not a JSON object"), std::string::npos);
    // Blanks are not JSON either, so getting the size message shows that the length is checked
    // before any parsing.
    EXPECT_NE(Refusal(std::string(Replay::kMaxBytes + 1, ' ')).find("larger than"), std::string::npos);
}

TEST(Replay, FilesAreWrittenWholeAndReadWithTheirNameInEveryRefusal) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("replay_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "run.json").string();
    std::string error;
    ASSERT_TRUE(Sample().WriteFile(path, &error)) << error;
    Replay back;
    ASSERT_TRUE(Replay::ReadFile(path, &back, &error)) << error;
    EXPECT_EQ(back, Sample());

    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // read. It lacks the seed and everything after it, yet the version is what gets reported: a
    // later format need not have today's fields.
    std::ofstream(path) << "{\"format\": \"upswing-replay\", \"version\": 9}";
    EXPECT_FALSE(Replay::ReadFile(path, &back, &error));
    EXPECT_EQ(error, "replay: " + path + ": version 9; this game reads version 1");
    EXPECT_FALSE(Replay::ReadFile((dir / "none.json").string(), &back, &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    EXPECT_FALSE(Replay::ReadFile(dir.string(), &back, &error)) << "a directory is no replay";
    std::filesystem::remove_all(dir);
}
