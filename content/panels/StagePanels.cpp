#include "content/panels/Palette.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/panels/PanelParts.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/OrientationLayout.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RichText.hpp"
#include "ui/CountdownRing.hpp"
#include "ui/ReviveCircleUI.hpp"
#include "ui/SceneStage/ResultUI.hpp"
#include "ui/SceneStage/ReviveUI.hpp"
#include "ui/Stage/MainUI.hpp"
#include "ui/TutorialHint.hpp"
#include "ui/TutorialUI.hpp"

namespace content::panels {

namespace {

using namespace palette;
using Shape = engine::Image::Shape;
using P = PanelParts;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr const char* kCategory = names::scene::kStage;
using Placement = engine::OrientationLayout::Placement;

// Expects a panel made by P::Panel, since it dereferences the PanelElement without a check.
void Bind(engine::SceneObject* panel, Tarvel::UIBase& ui) {
    P::BindShowHooks(*panel->GetComponent<engine::PanelElement>(), ui);
}

// The count and the best in a small card in the top-left corner: the framing keeps the next
// ring within about 1.75 units of the view's middle, and the card stays within the 1.3 or so
// units beside that on the narrowest phones. The card's dark face keeps the type readable on
// every background. The milestone's moment shows between the anchor and the ring, briefly.
void BuildScore(engine::Transform& master) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kStageScore, master, names::panel::kStageScore, kCategory, true);
    engine::Transform& root = panel->GetTransform();
    engine::SceneObject* card = P::Box("ScoreCard", root, {0.0f, 1.0f}, {24, -24}, {210, 170});
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    cardRect->pivot = {0.0f, 1.0f};  // grows to the right for a long number
    P::Shape(card, Shape::RoundedRect, kNight.WithAlpha(0.62f), 40);
    // Both lines span the card's width.
    auto band = [&](const char* name, float y, float height) {
        engine::SceneObject* o = P::Child(name, card->GetTransform());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->Stretch({0.0f, 1.0f}, {1.0f, 1.0f});
        r->sizeDelta.y = height;
        r->anchoredPosition.y = y;
        return o;
    };
    auto* label = band("ScoreLabel", -62, 110)->AddComponent<engine::RichText>();
    label->fontSize = 88;
    label->bold = true;
    label->color = kSnow;
    label->raycastTarget = false;
    engine::Text* best = P::Label(band("BestLabel", -140, 44), "", 36, true, kSun);

    engine::SceneObject* moment = P::Box("Milestone", root, {0.5f, 0.62f}, {0, 0}, {900, 190});
    auto* group = moment->AddComponent<engine::Canvas>();
    P::Shape(moment, Shape::RoundedRect, kNight.WithAlpha(0.7f), 95);
    engine::Text* momentLabel =
        P::Label(P::Fill("MilestoneLabel", moment->GetTransform()), "", 96, true, kSun);

    auto* ui = panel->AddComponent<Tarvel::UI::Stage::MainUI>();
    ui->card = cardRect;
    ui->scoreLabel = label;
    ui->bestLabel = best;
    ui->milestone = group;
    ui->milestoneLabel = momentLabel;
    Bind(panel, *ui);
}

// The hint acts out a fling on the real ball: a hand pulls a ghost of it away from the next ring on
// a stretched spring of dots, lets go, and the ghost flies off towards the ring (TutorialHint moves
// the pieces to wherever the camera shows the ball). Nothing here catches the pointer: the first
// touch must reach the ball.
void BuildTutorial(engine::Transform& master) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kTutorial, master, names::panel::kTutorial, kCategory, false);
    engine::Transform& root = panel->GetTransform();
    auto* hint = panel->AddComponent<Tarvel::TutorialHint>();

    // Beside the score card at the top: the opening ring stands well below it, and the hand,
    // which hangs below the finger, is kept below it and on screen (TutorialHint).
    engine::SceneObject* pill = P::Box("Caption", root, {0.5f, 1.0f}, {117, -(24 + 85)}, {798, 170});
    P::Shape(pill, Shape::RoundedRect, kNight.WithAlpha(0.7f), 50);
    P::Label(P::Fill("Label", pill->GetTransform()),
             "Pull the ball AWAY\nfrom the ring you want\nto reach, then let go", 40, true, kSnow);

    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* link = P::Box("Link", root, kCentre, {0, 0}, {20, 20});
        P::Shape(link, Shape::Circle, kSun.WithAlpha(0.9f));
        hint->links.push_back(link->GetComponent<engine::RectTransform>());
    }
    engine::SceneObject* ghost = P::Box("Ghost", root, kCentre, {0, 0}, {72, 72});
    hint->ghost = ghost->GetComponent<engine::RectTransform>();
    hint->ghostLook = P::Shape(ghost, Shape::Circle, kSnow.WithAlpha(0.8f));

    // The hand: fingertip on the ghost, palm below it.
    engine::SceneObject* hand = P::Box("TouchImage", root, kCentre, {0, -145}, {240, 360});
    hint->hand = hand->GetComponent<engine::RectTransform>();
    hint->handFade = hand->AddComponent<engine::Canvas>();
    hint->topKeepOut = 24 + 170 + 16;
    engine::Transform& t = hand->GetTransform();
    const engine::Vec2 top{0.5f, 1.0f};
    P::Shape(P::Box("Press", t, top, {0, -35}, {110, 110}), Shape::Ring, kSnow.WithAlpha(0.7f))
        ->ringThickness = 10;
    P::Shape(P::Box("Finger", t, top, {0, -95}, {70, 190}), Shape::RoundedRect, kSnow, 35);
    P::Shape(P::Box("Knuckles", t, top, {62, -185}, {64, 110}), Shape::RoundedRect, kSnow, 32);
    P::Shape(P::Box("Thumb", t, top, {-62, -215}, {60, 110}), Shape::RoundedRect, kSnow, 30);
    engine::Image* palm =
        P::Shape(P::Box("Palm", t, top, {18, -270}, {180, 150}), Shape::RoundedRect, kSnow, 56);
    P::Shape(P::Box("Nail", t, top, {0, -28}, {40, 40}), Shape::RoundedRect, kMist.WithAlpha(0.6f), 20);

    auto* ui = panel->AddComponent<Tarvel::TutorialUI>();
    ui->_touchImg = palm;
    Bind(panel, *ui);
}

void BuildReviveCircle(engine::Transform& master) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kReviveCircle, master, names::panel::kReviveCircle, kCategory, false);
    engine::Transform& root = panel->GetTransform();
    P::Shape(P::Fill("Dim", root), Shape::Rect, kNight.WithAlpha(0.45f));
    engine::SceneObject* card = P::Card("Card", root, {0, 40}, {860, 1180}, kDusk);
    engine::Transform& c = card->GetTransform();
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -110}, {800, 110}), "SECOND CHANCE?", 76, true, kSnow);

    engine::SceneObject* dial = P::Box("Dial", c, kCentre, {0, 130}, {420, 420});
    engine::Image* track = P::Shape(P::Fill("Track", dial->GetTransform()), Shape::Ring, kSlateDark);
    track->ringThickness = 34;
    engine::Image* ring = P::Shape(P::Fill("Ring", dial->GetTransform()), Shape::Ring, kSun);
    ring->ringThickness = 34;
    engine::Text* count = P::Label(P::Fill("Count", dial->GetTransform()), "6", 200, true, kSnow);

    engine::Button* button = P::MakeButton("ReviveCircleButton", c, {0.5f, 0.0f}, {0, 340}, {700, 160},
                                           "\u25B6  WATCH & REVIVE", 50, P::kSecondary);
    engine::SceneObject* note = P::Box("Note", c, {0.5f, 0.0f}, {0, 220}, {800, 60});
    P::Label(note, "a short video brings your ball back", 38, false, kMist);
    engine::Button* decline = P::MakeButton("ReviveDeclineButton", c, {0.5f, 0.0f}, {0, 105}, {460, 140},
                                            "NO THANKS", 46, P::kQuiet);

    // On a screen wider than high the card cannot stand 1180 high: it lies wide, the dial on the
    // left and the buttons on the right.
    auto* layout = panel->AddComponent<engine::OrientationLayout>();
    P::Place(*layout, *card, {{0, 40}}, {{0, 40}, 1.0f, {1560, 800}});
    P::Place(*layout, *dial, {{0, 130}}, {{-400, -40}});
    P::Place(*layout, button->Object(), {{0, 340}}, {{330, 440}});
    P::Place(*layout, *note, {{0, 220}}, {{330, 320}, 1.0f, {700, 60}});
    P::Place(*layout, decline->Object(), {{0, 105}}, {{330, 180}});

    auto* ui = panel->AddComponent<Tarvel::ReviveCircleUI>();
    ui->_countText = count;
    ui->_reviveBtn = button;
    ui->_declineBtn = decline;
    auto* drive = dial->AddComponent<Tarvel::CountdownRing>();
    drive->ring = ring;
    drive->label = count;
    drive->panel = ui;
    Bind(panel, *ui);
}

// The step after a revive, with a single button. It has the same dim and card width as the revive
// circle, but the card is shorter: 640 units instead of 1180.
void BuildRevive(engine::Transform& master) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kRevive, master, names::panel::kRevive, kCategory, false);
    engine::Transform& root = panel->GetTransform();
    P::Shape(P::Fill("Dim", root), Shape::Rect, kNight.WithAlpha(0.45f));
    engine::SceneObject* card = P::Card("Card", root, {0, 0}, {860, 640}, kDusk);
    engine::Transform& c = card->GetTransform();
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -110}, {800, 110}), "YOU'RE BACK!", 84, true, kMint);
    P::Label(P::Box("Text", c, kCentre, {0, 40}, {780, 120}), "Your ball goes back to its anchor.\nReady?",
             42, false, kMist);
    auto* ui = panel->AddComponent<Tarvel::UI::SceneStage::ReviveUI>();
    ui->_reviveBtn =
        P::MakeButton("ReviveButton", c, {0.5f, 0.0f}, {0, 130}, {600, 160}, "CONTINUE", 70, P::kPrimary);
    Bind(panel, *ui);
}

void BuildResult(engine::Transform& master) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kResult, master, names::panel::kResult, kCategory, false);
    engine::Transform& root = panel->GetTransform();
    // The dim area around the card, and the banner strip below it, take taps and do nothing: a
    // stray tap must not end the game with the run unrecorded.
    P::Shape(P::Fill("Overlay", root), Shape::Rect, kScrim)->raycastTarget = true;

    engine::SceneObject* card = P::Card("Card", root, {0, 0}, {860, 1040}, kDusk);
    engine::Transform& c = card->GetTransform();
    card->GetComponent<engine::Image>()->raycastTarget = true;
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -130}, {800, 130}), "GAME OVER", 104, true, kCoral);
    engine::Text* caption = P::Label(P::Box("ScoreCaption", c, {0.5f, 1.0f}, {0, -235}, {780, 56}),
                                     "YOUR SCORE", 42, true, kMist);
    engine::Text* score =
        P::Label(P::Box("ResultScore", c, {0.5f, 1.0f}, {0, -335}, {780, 160}), "0", 130, true, kSnow);
    engine::Text* best =
        P::Label(P::Box("ResultBest", c, {0.5f, 1.0f}, {0, -435}, {780, 64}), "", 46, true, kSun);
    auto* ui = panel->AddComponent<Tarvel::UI::SceneStage::ResultUI>();
    ui->_scoreText = score;
    ui->_bestText = best;
    ui->_restartBtn =
        P::MakeButton("RestartButton", c, kCentre, {0, -120}, {620, 170}, "PLAY AGAIN", 72, P::kPrimary);
    ui->_backBtn = P::MakeButton("BackButton", c, kCentre, {-160, -330}, {300, 150}, "MENU", 56, P::kQuiet);
    ui->_shareBtn =
        P::MakeButton("ShareButton", c, kCentre, {160, -330}, {300, 150}, "SHARE", 56, P::kAccent);
    // On a screen wider than high the card lies wide: the score on the left, the buttons on the right.
    auto* layout = panel->AddComponent<engine::OrientationLayout>();
    P::Place(*layout, *card, {{0, 0}}, {{0, 40}, 1.0f, {1560, 820}});
    P::Place(*layout, caption->Object(), {{0, -235}}, {{-380, -280}, 1.0f, {700, 56}});
    P::Place(*layout, score->Object(), {{0, -335}}, {{-380, -390}, 1.0f, {700, 160}});
    P::Place(*layout, best->Object(), {{0, -435}}, {{-380, -500}, 1.0f, {700, 64}});
    P::Place(*layout, ui->_restartBtn->Object(), {{0, -120}}, {{380, 20}});
    P::Place(*layout, ui->_backBtn->Object(), {{-160, -330}}, {{225, -190}});
    P::Place(*layout, ui->_shareBtn->Object(), {{160, -330}}, {{535, -190}});
    // The note under the buttons ("Link copied") is made by the first share that needs it, so a
    // result that shares nothing has no object more.
    ui->_makeShareNote = [card = engine::Ref<engine::Image>(card->GetComponent<engine::Image>()),
                          layout = engine::Ref<engine::OrientationLayout>(layout)]() -> engine::Text* {
        if (!card.Get() || !layout.Get()) return nullptr;
        engine::Text* note =
            P::Label(P::Box("ShareNote", card.Get()->GetTransform(), kCentre, {0, -462}, {780, 56}), "", 40,
                     true, kMint);
        P::Place(*layout.Get(), note->Object(), {{0, -462}}, {{380, -330}, 1.0f, {620, 56}});
        return note;
    };
    Bind(panel, *ui);
}

}  // namespace

// The panels become siblings under one canvas, created in this order with the result card last.
void BuildStagePanels(engine::Transform& masterCanvas) {
    BuildScore(masterCanvas);
    BuildTutorial(masterCanvas);
    BuildReviveCircle(masterCanvas);
    BuildRevive(masterCanvas);
    BuildResult(masterCanvas);
}

}  // namespace content::panels
