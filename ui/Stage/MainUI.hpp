#pragma once
// The play scene's score: in a corner card the framing keeps clear of the rings, the run's count
// (every change shows at full opacity, then settles to a resting opacity over 3.5 s) and the best
// score below it. Passing the best during the run is a moment of its own ("NEW BEST!"), and so
// are the milestones 10, 25, 50 and 100 (and every hundred after), with the sting that also marks
// every tenth stage. Counts from before the run started (the last run's, or the reset to 0) never show.
#include <string>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Canvas;
class RectTransform;
class RichText;
class Text;
}  // namespace engine

namespace Tarvel::UI::Stage {

class MainUI : public Tarvel::UIBase {
public:
    static constexpr float kFadeSeconds = 3.5f;
    // The count rests here between changes: out of the rings' way, it need not vanish.
    static constexpr float kRestOpacity = 0.6f;
    static constexpr float kNewBestSeconds = 2.0f;
    static constexpr float kMilestoneSeconds = 1.6f;

    engine::Ref<engine::RectTransform> card;  // widens past its built width for long numbers
    engine::Ref<engine::RichText> scoreLabel;
    engine::Ref<engine::Text> bestLabel;
    engine::Ref<engine::Canvas> milestone;  // the moment's group, faded as one
    engine::Ref<engine::Text> milestoneLabel;

    void Init() override;
    void Update() override;

    // max(0, count) as a 32-bit float in its shortest general form: "0", "12", "100000",
    // "9999999", then "1e+07", "1.6777216e+07".
    static std::string CountText(long long count);
    // 10, 25, 50, 100, 200, 300...
    static bool IsMilestone(long long count);
    // Every tenth stage and every milestone.
    static bool HasSting(long long count);

private:
    void Show(long long count);
    void ShowBest(long long count);
    void FitCard();

    bool _started = false;     // past the value delivered at Init
    long long _best = 0;       // the recorded best as the scene began
    bool _newBest = false;     // passed during this run
    float _newBestClock = -1;  // seconds into the "NEW BEST!" moment, or < 0
    float _milestoneClock = -1;
    long long _last = 0;
    float _cardWidth = 0;  // as built
};

}  // namespace Tarvel::UI::Stage
