#pragma once
// The play scene's score label: every stage count shows at full opacity and fades out over 3.5 s.
#include <string>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class RichText;
}

namespace Tarvel::UI::Stage {

class MainUI : public Tarvel::UIBase {
public:
    static constexpr float kFadeSeconds = 3.5f;

    engine::Ref<engine::RichText> scoreLabel;

    void Init() override;

    // max(0, count) as a 32-bit float in its shortest general form: "0", "12", "100000",
    // "9999999", then "1e+07", "1.6777216e+07".
    static std::string CountText(long long count);

private:
    void Show(long long count);
};

}  // namespace Tarvel::UI::Stage
