#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/Trace.hpp"

using namespace engine;

namespace {

// Writes lines to a file of its own and reads them back as text, the form traces are compared in.
class TraceFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path =
            (std::filesystem::temp_directory_path() / ("trace_fields_" + std::to_string(::getpid()) + ".txt"))
                .string();
        ASSERT_TRUE(Trace::Open(path));
        Trace::SetClock(5, 0.25);
    }
    void TearDown() override {
        Trace::Close();
        Trace::SetClock(0, 0.0);
        std::filesystem::remove(path);
    }
    std::vector<std::string> Written() {
        EXPECT_TRUE(Trace::Close());
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string path;
};

// Each value type written through the small field type reads as the JSON library writes it:
// numbers keep their sign and width, text stays text and null stays null.
TEST_F(TraceFieldsTest, EachValueTypeIsWrittenAsFromJson) {
    const std::string name = "ring";
    const std::string_view view = "view";
    struct Case {
        TraceField field;
        nlohmann::json expected;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{"v", true}, true, "true"},
        {{"v", -3}, -3, "-3"},
        {{"v", std::int64_t{-9007199254740993}}, std::int64_t{-9007199254740993}, "-9007199254740993"},
        {{"v", std::size_t{4000000000}}, std::size_t{4000000000}, "4000000000"},
        {{"v", std::numeric_limits<unsigned long long>::max()},
         std::numeric_limits<unsigned long long>::max(),
         "18446744073709551615"},
        {{"v", 0.1f}, 0.1f, "0.10000000149011612"},
        {{"v", 2.5}, 2.5, "2.5"},
        {{"v", nullptr}, nullptr, "null"},
        {{"v", "fling"}, "fling", "\"fling\""},
        {{"v", name}, name, "\"ring\""},
        {{"v", view}, view, "\"view\""},
    };
    for (const Case& c : cases) {
        Trace::Emit("e", {c.field});
        Trace::EmitJson("e", nlohmann::json{{"v", c.expected}});
    }
    const std::vector<std::string> lines = Written();
    ASSERT_EQ(lines.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(lines[2 * i], lines[2 * i + 1]);
        EXPECT_EQ(lines[2 * i], std::string(R"({"event":"e","frame":5,"t":0.25,"v":)") + cases[i].text + "}");
    }
}

// Fields come out in key order whatever order they were given in, and a field named like a stamp
// replaces the stamp, as it always has.
TEST_F(TraceFieldsTest, FieldsAreSortedAndMayReplaceTheStamps) {
    Trace::Emit("e", {{"b", 2}, {"a", 1}, {"frame", 9}});
    Trace::Emit("bare");
    Trace::EmitJson("not_an_object", nlohmann::json::array({1, 2}));
    const std::vector<std::string> lines = Written();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"a":1,"b":2,"event":"e","frame":9,"t":0.25})");
    EXPECT_EQ(lines[1], R"({"event":"bare","frame":5,"t":0.25})");
    EXPECT_EQ(lines[2], R"({"event":"not_an_object","frame":5,"t":0.25})");
}

}  // namespace
