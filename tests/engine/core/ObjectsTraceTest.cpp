/*
 * Checks the periodic "objects" lines in the trace: how many objects exist and how many are
 * active, written once per kObjectsTracePeriod frames while a trace file is open. The fixture
 * builds a known set of objects, the tests run to chosen frame numbers, and the file is closed and
 * then parsed back line by line as JSON.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

// Three objects, one switched off, and an inactive parent that hides its child.
class ObjectsTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().Register("Main", [](Scene&) {});
        rt.Scenes().LoadScene("Main");
        rt.RunFrame(Runtime::kFixedDelta);
        rt.CreateObject("a");
        rt.CreateObject("off")->SetActive(false);
        SceneObject* parent = rt.CreateObject("parent");
        rt.CreateObject("child")->GetTransform().SetParent(&parent->GetTransform(), false);
        // Of the four objects only "a" is now active: "off" and "parent" are switched off, and
        // "child" is hidden by its parent.
        parent->SetActive(false);
    }
    void TearDown() override {
        // Closed before the file is removed. A test that opened no trace passes here too; removing
        // a missing file just returns false.
        Trace::Close();
        std::filesystem::remove(path);
    }
    // The target is an absolute frame number, so the frame already run in SetUp counts towards it.
    void RunUntil(long long frame) {
        while (rt.FrameCount() < frame) rt.RunFrame(Runtime::kFixedDelta);
    }
    std::vector<nlohmann::json> ObjectLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "objects") out.push_back(j);
        }
        return out;
    }
    // Test name and process id keep tests running side by side out of each other's file.
    std::string path =
        (std::filesystem::temp_directory_path() /
         (std::string("objects_trace_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
          "_" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    Runtime rt;
};

}  // namespace

TEST_F(ObjectsTraceTest, CountsEveryObjectAndTheActiveOnesOncePerPeriod) {
    ASSERT_TRUE(Trace::Open(path));
    RunUntil(2 * Runtime::kObjectsTracePeriod + 10);
    // Ten frames past the second line, so the loss shows first in the third: 3 objects, none
    // active.
    rt.Destroy(rt.Find("a"));
    RunUntil(3 * Runtime::kObjectsTracePeriod);
    Trace::Close();

    const auto lines = ObjectLines();
    ASSERT_EQ(lines.size(), 3u);
    const struct {
        long long frame;
        int count, active;
    } expected[] = {{Runtime::kObjectsTracePeriod, 4, 1},
                    {2 * Runtime::kObjectsTracePeriod, 4, 1},
                    {3 * Runtime::kObjectsTracePeriod, 3, 0}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["frame"], expected[i].frame);
        EXPECT_EQ(lines[i]["count"], expected[i].count);
        EXPECT_EQ(lines[i]["active"], expected[i].active);
    }
}

TEST_F(ObjectsTraceTest, ListenersAloneGetNoObjectsLines) {
    TraceRecorder recorder;
    RunUntil(2 * Runtime::kObjectsTracePeriod);
    // With no file open the lines are not produced even for a listener, though the counts
    // themselves can still be asked for.
    EXPECT_EQ(recorder.Count("objects"), 0);
    EXPECT_EQ(rt.ObjectCount(), 4);
    EXPECT_EQ(rt.ActiveObjectCount(), 1);
}
