#include "ui/Stage/MainUI.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Tween.hpp"

namespace Tarvel::UI::Stage {

namespace {
constexpr engine::Color kBestColour = engine::Color::FromBytes(255, 204, 92);
constexpr engine::Color kNewBestColour = engine::Color::FromBytes(255, 128, 112);
}  // namespace

std::string MainUI::CountText(long long count) {
    const float value = static_cast<float>(std::max(0LL, count));
    // The general form: plain digits up to seven of them, scientific past that; shortest digits
    // either way. (The plainly shortest form would turn 100000 into "1e+05".)
    const auto format = value < 1e7f ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, format);
    return std::string(buf, result.ptr);
}

bool MainUI::IsMilestone(long long count) {
    return count == 10 || count == 25 || count == 50 || (count >= 100 && count % 100 == 0);
}

bool MainUI::HasSting(long long count) {
    return count > 0 && (count % 10 == 0 || IsMilestone(count));
}

void MainUI::Init() {
    UIBase::Init();
    _best = DataManager::Instance().USER->score.Value();
    if (engine::RectTransform* r = card.Get()) _cardWidth = r->sizeDelta.x;
    if (engine::Text* label = scoreLabel.Get()) label->SetText("");
    ShowBest(0);
    FitCard();
    if (engine::Canvas* group = milestone.Get()) group->SetEnabled(false);
    Keep(GameDocument::Instance().StageCount.Subscribe([this](const long long& v) { Show(v); }));
}

void MainUI::Show(long long count) {
    // The value held as the scene loads is the last run's (or the menu's 0), then the run resets
    // it to 0: the count shows from the run's first stretch on.
    if (!_started) {
        _started = true;
        return;
    }
    if (count <= 0) return;
    const bool climbed = count == _last + 1;
    _last = count;
    if (engine::RichText* label = scoreLabel.Get()) {
        engine::Tween::FadeText(*label, 1.0f, 0.0f);
        label->SetText(CountText(count));
        engine::Tween::FadeText(*label, kRestOpacity, kFadeSeconds);
    }
    if (_best > 0 && count > _best && !_newBest) {
        _newBest = true;
        _newBestClock = 0;
    }
    ShowBest(count);
    FitCard();
    if (!climbed) return;
    if (HasSting(count)) {
        if (engine::AudioManager* audio = engine::AudioManager::Instance())
            audio->Play(names::sound::kSting, 1.0f);
    }
    if (IsMilestone(count)) {
        _milestoneClock = 0;
        if (engine::Text* label = milestoneLabel.Get()) label->SetText(CountText(count) + " STAGES!");
    }
}

void MainUI::ShowBest(long long count) {
    engine::Text* label = bestLabel.Get();
    if (!label) return;
    // A first run has no best to show, nor to pass.
    std::string best = _best > 0 ? "BEST " + CountText(std::max(_best, count)) : "";
    if (_newBestClock >= 0) {
        label->SetText("NEW BEST!");
        label->color = kNewBestColour;
        // What the word gives way to is laid out now, in a catch, not in the frame of flight it ends in.
        label->Prepare(std::move(best));
        return;
    }
    label->color = kBestColour;
    label->SetText(std::move(best));
}

void MainUI::FitCard() {
    engine::RectTransform* r = card.Get();
    if (!r) return;
    constexpr float kPadding = 36.0f;  // reference units, both sides together
    float widest = 0;
    for (engine::Text* t : {static_cast<engine::Text*>(scoreLabel.Get()), bestLabel.Get()})
        if (t) widest = std::max(widest, t->MeasurePixels().x / engine::Canvas::ScaleFactor());
    r->sizeDelta.x = std::max(_cardWidth, widest + kPadding);
}

// The two moments run on their own clocks: the new best's word, the milestone's rise and fade.
void MainUI::Update() {
    const float dt = engine::Time::Delta();
    if (_newBestClock >= 0) {
        _newBestClock += dt;
        if (_newBestClock >= kNewBestSeconds) {
            _newBestClock = -1;
            ShowBest(_last);
            FitCard();
        }
    }
    engine::Canvas* group = milestone.Get();
    if (!group) return;
    if (_milestoneClock < 0) {
        if (group->Enabled()) group->SetEnabled(false);
        return;
    }
    _milestoneClock += dt;
    const float t = _milestoneClock / kMilestoneSeconds;
    if (t >= 1.0f) {
        _milestoneClock = -1;
        group->SetEnabled(false);
        return;
    }
    if (!group->Enabled()) group->SetEnabled(true);
    // In fast, held, out slowly.
    group->SetAlpha(t < 0.12f ? t / 0.12f : t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
}

}  // namespace Tarvel::UI::Stage
