#include "ui/Stage/MainUI.hpp"

#include <algorithm>
#include <charconv>

#include "core/GameDocument.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Tween.hpp"

namespace Tarvel::UI::Stage {

std::string MainUI::CountText(long long count) {
    const float value = static_cast<float>(std::max(0LL, count));
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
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
