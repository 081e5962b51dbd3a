#include "ui/Stage/MainUI.hpp"

#include <algorithm>
#include <charconv>

#include "core/GameDocument.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Tween.hpp"

namespace Tarvel::UI::Stage {

std::string MainUI::CountText(long long count) {
    const float value = static_cast<float>(std::max(0LL, count));
    // The general form: plain digits up to seven of them, scientific past that; shortest digits
    // either way. (The plainly shortest form would turn 100000 into "1e+05".)
    const auto format = value < 1e7f ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, format);
    return std::string(buf, result.ptr);
}

void MainUI::Init() {
    UIBase::Init();
    Keep(GameDocument::Instance().StageCount.Subscribe([this](const long long& v) { Show(v); }));
}

void MainUI::Show(long long count) {
    engine::RichText* label = scoreLabel.Get();
    if (!label) return;
    engine::Tween::FadeText(*label, 1.0f, 0.0f);
    label->SetText(CountText(count));
    engine::Tween::FadeText(*label, 0.0f, kFadeSeconds);
}

}  // namespace Tarvel::UI::Stage
