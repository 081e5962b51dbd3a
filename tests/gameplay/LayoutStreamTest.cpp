// The stage layout has a random stream of its own: one seed climbed twice, once cleanly and once
// bursting a block (its push and the camera's shake draw from the effects stream) before every
// catch, places the same rings and blocks, stretch for stretch, in the same colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.hpp"

namespace {

using engine::Vec3;

class LayoutStream : public stagetest::StageFixture {
protected:
    // The stretches of a run of `catches` catches from the session seed `seed`, as the trace has
    // them: every ring and block placed and every colour a catch brought, in order.
    std::vector<std::string> Climb(std::uint64_t seed, int catches, bool burst) {
        engine::Random::Seed(seed);
        trace.Clear();
        LoadStage(false);
        for (int n = 1; n <= catches; ++n) {
            Frames(30);
            const Vec3 target = NextPos();
            Fling({0, -2.0f, 0});
            EXPECT_TRUE(RunUntilCut());
            if (burst) {
                const std::vector<Tarvel::BlockController*> blocks = ActiveBlocks();
                EXPECT_FALSE(blocks.empty());
                if (!blocks.empty()) PutBall(blocks.front()->GetTransform().Position() + Vec3(0.2f, 0.1f, 0));
                Frames(2);
                RunFor(0.3);  // the view shakes meanwhile
            }
            PutBall(target);
            Frames(2);
            EXPECT_EQ(doc.StageCount.Value(), n + 1);
        }
        std::vector<std::string> out;
        for (const auto& line : trace.Lines()) {
            const std::string event = line["event"];
            if ((event == "point" || event == "block") && line["what"] == "placed") {
                out.push_back(event + " " + line["x"].dump() + " " + line["y"].dump());
            }
            if (event == "background") {
                out.push_back("colour " + line["r"].dump() + " " + line["g"].dump() + " " + line["b"].dump());
            }
        }
        bursts_ = Where("block", "burst").size();
        return out;
    }
    std::size_t bursts_ = 0;
};

TEST_F(LayoutStream, OneSeedClimbedWithAndWithoutBurstsPlacesTheSameStretches) {
    const std::vector<std::string> clean = Climb(77, 5, false);
    EXPECT_EQ(bursts_, 0u);
    const std::vector<std::string> bursting = Climb(77, 5, true);
    EXPECT_GE(bursts_, 5u);
    ASSERT_GE(clean.size(), 20u);
    EXPECT_EQ(clean, bursting);
    // Another seed, other stretches: the comparison can tell them apart.
    EXPECT_NE(Climb(78, 5, false), clean);
}

}  // namespace
