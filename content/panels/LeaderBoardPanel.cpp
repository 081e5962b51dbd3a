/*
 * Builds the leaderboard panel under the master canvas: a scrim, a card with a title, two tabs and
 * a recycling list of rows. LeaderBoardUI on the panel object is given the tabs and the scroll
 * view, and its show hooks are bound last, when both are in place. Rows are not built here;
 * BuildRow is registered as the list's template.
 */
#include "content/panels/Palette.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/panels/PanelParts.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "ui/LeaderBoardRow.hpp"
#include "ui/LeaderBoardUI.hpp"
#include "ui/ScrollView/InfiniteScrollView.hpp"

namespace content::panels {

namespace {

using namespace palette;
using Shape = engine::Image::Shape;
using P = PanelParts;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
// Shared by the row's own size and the list's `itemHeight`. The two must agree, or rows would
// overlap or drift apart.
constexpr float kRowHeight = 110.0f;

// The tab's background catches the pointer so that the whole 330 by 100 pill can be pressed. The
// "On" overlay covers it as the toggle's checkmark, and the label is created after the overlay.
engine::Toggle* Tab(const std::string& name, engine::Transform& parent, engine::Vec2 offset,
                    const std::string& caption, bool on) {
    engine::SceneObject* tab = P::Box(name, parent, kCentre, offset, {330, 100});
    P::Shape(tab, Shape::RoundedRect, kSlateDark, 50)->raycastTarget = true;
    engine::SceneObject* check = P::Fill("On", tab->GetTransform());
    auto* mark = P::Shape(check, Shape::RoundedRect, kMint, 50);
    P::Label(P::Fill("Label", tab->GetTransform()), caption, 40, true, kSnow);
    auto* toggle = tab->AddComponent<engine::Toggle>();
    toggle->checkmark = mark;
    // Set after `checkmark` is assigned, so the toggle already has its mark when the starting
    // state is applied.
    toggle->SetIsOn(on);
    return toggle;
}

// Fills in an object supplied by the caller, which must already have a RectTransform because its
// size is set through it.
void BuildRow(engine::SceneObject& row) {
    row.GetComponent<engine::RectTransform>()->sizeDelta = {760, kRowHeight};
    engine::Transform& t = row.GetTransform();
    // The back is 12 shorter than the row, so neighbouring rows show a gap of 12 although the list
    // packs them without one.
    P::Shape(P::Box("Back", t, kCentre, {0, 0}, {760, kRowHeight - 12}), Shape::RoundedRect, kSlateDark, 30);
    auto* component = row.AddComponent<Tarvel::LeaderBoardRow>();
    // Rank is measured from the left edge and score from the right. Both start as "-" and are
    // stored on the row component so they can be replaced later.
    component->_rank = P::Label(P::Box("Rank", t, {0.0f, 0.5f}, {90, 0}, {140, 80}), "-", 44, true, kSun);
    component->_score =
        P::Label(P::Box("Score", t, {1.0f, 0.5f}, {-140, 0}, {240, 80}), "-", 44, true, kSnow);
}

}  // namespace

void BuildLeaderBoardPanel(engine::Transform& masterCanvas) {
    engine::SceneObject* panel = P::Panel(names::panel::kLeaderBoard, masterCanvas,
                                          names::panel::kLeaderBoard, names::scene::kMain, false);
    engine::Transform& root = panel->GetTransform();
    P::Shape(P::Fill("Scrim", root), Shape::Rect, kScrim);

    engine::SceneObject* card = P::Card("Card", root, {0, 0}, {900, 1300}, kDusk);
    engine::Transform& c = card->GetTransform();
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -110}, {800, 120}), "LEADERBOARD", 80, true, kSnow);

    auto* ui = panel->AddComponent<Tarvel::LeaderBoardUI>();
    // The order counts: today is entry 0 and all time is entry 1. Today alone starts on. At 330
    // wide and 175 either side of the centre, the tabs leave a gap of 20.
    ui->toggles.emplace_back(Tab("TodayTab", c, {-175, 430}, "TODAY", true));
    ui->toggles.emplace_back(Tab("AllTimeTab", c, {175, 430}, "ALL TIME", false));

    // Spans -500 to 340 around the card's centre, 40 below the tabs. After the top padding of 20
    // there is room for about seven rows of 110.
    engine::SceneObject* list = P::Box("RankList", c, kCentre, {0, -80}, {800, 840});
    P::Shape(list, Shape::RoundedRect, kNight.WithAlpha(0.6f), 36)->raycastTarget = true;
    P::Label(P::Box("Empty", list->GetTransform(), kCentre, {0, 0}, {760, 200}),
             "Scores from the online board\nshow up here", 44, false, kMist);
    auto* view = list->AddComponent<engine::RecyclingListView>();
    view->itemHeight = kRowHeight;
    view->paddingTop = 20;
    view->RegisterTemplate("", engine::Template{"LeaderBoardRow", BuildRow});
    ui->_scrollView = list->AddComponent<Tarvel::UI::ScrollView::InfiniteScrollView>();
    // Relies on P::Panel having put a PanelElement on the object, since the result is dereferenced
    // directly.
    P::BindShowHooks(*panel->GetComponent<engine::PanelElement>(), *ui);
}

}  // namespace content::panels
