#include "content/panels/Palette.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/panels/PanelParts.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RichText.hpp"
#include "ui/CountdownRing.hpp"
#include "ui/OnClickAction.hpp"
#include "ui/ReviveCircleUI.hpp"
#include "ui/SceneStage/ResultUI.hpp"
#include "ui/SceneStage/ReviveUI.hpp"
#include "ui/Stage/MainUI.hpp"
#include "ui/TutorialUI.hpp"

namespace content::panels {

namespace {

using namespace palette;
using Shape = engine::Image::Shape;
using P = PanelParts;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr const char* kCategory = "SceneStage";

engine::Color Faded(engine::Color c, float a) {
    return {c.r, c.g, c.b, a};
}

void Bind(engine::SceneObject* panel, Tarvel::UIBase& ui) {
    P::BindShowHooks(*panel->GetComponent<engine::PanelElement>(), ui);
}

void BuildScore(engine::Transform& master) {
    engine::SceneObject* panel = P::Panel("StageScore", master, "StageScore", kCategory, true);
    engine::SceneObject* labelObj =
        P::Box("ScoreLabel", panel->GetTransform(), {0.5f, 1.0f}, {0, -300}, {1000, 260});
    auto* label = labelObj->AddComponent<engine::RichText>();
    label->fontSize = 220;
    label->bold = true;
    label->color = kSnow;
    label->raycastTarget = false;
    auto* ui = panel->AddComponent<Tarvel::UI::Stage::MainUI>();
    ui->scoreLabel = label;
    Bind(panel, *ui);
}

// A hand pressing the ball and pulling it down, with a dotted path and a chevron. Nothing here
// catches the pointer: the first touch must reach the ball.
void BuildTutorial(engine::Transform& master) {
    engine::SceneObject* panel = P::Panel("Tutorial", master, "Tutorial", kCategory, false);
    engine::Transform& root = panel->GetTransform();
    engine::SceneObject* hint = P::Box("Hint", root, kCentre, {0, -200}, {500, 700});
    engine::Transform& h = hint->GetTransform();

    for (int i = 0; i < 5; ++i) {
        P::Shape(P::Box("Dot", h, {0.5f, 1.0f}, {0, -90.0f - i * 56.0f}, {24, 24}), Shape::Circle,
                 Faded(kSnow, 0.85f - i * 0.1f));
    }
    for (int i = 1; i <= 4; ++i) {
        const float d = i * 26.0f;
        P::Shape(P::Box("Chevron", h, {0.5f, 1.0f}, {-d, -340.0f + d}, {26, 26}), Shape::Circle, kSun);
        P::Shape(P::Box("Chevron", h, {0.5f, 1.0f}, {d, -340.0f + d}, {26, 26}), Shape::Circle, kSun);
    }
    P::Shape(P::Box("Tip", h, {0.5f, 1.0f}, {0, -340}, {30, 30}), Shape::Circle, kSun);

    // The hand: fingertip on the ball, palm below.
    engine::SceneObject* hand = P::Box("TouchImage", h, {0.5f, 1.0f}, {60, -150}, {220, 330});
    engine::Transform& t = hand->GetTransform();
    P::Shape(P::Box("Press", t, {0.5f, 1.0f}, {-20, -20}, {120, 120}), Shape::Ring, Faded(kSnow, 0.7f))
        ->ringThickness = 10;
    P::Shape(P::Box("Finger", t, {0.5f, 1.0f}, {-20, -110}, {70, 200}), Shape::RoundedRect, kSnow, 35);
    P::Shape(P::Box("Knuckles", t, {0.5f, 1.0f}, {40, -200}, {64, 110}), Shape::RoundedRect, kSnow, 32);
    P::Shape(P::Box("Thumb", t, {0.5f, 1.0f}, {-80, -230}, {60, 110}), Shape::RoundedRect, kSnow, 30);
    engine::Image* palm =
        P::Shape(P::Box("Palm", t, {0.5f, 1.0f}, {15, -255}, {170, 140}), Shape::RoundedRect, kSnow, 56);
    P::Shape(P::Box("Nail", t, {0.5f, 1.0f}, {-20, -42}, {40, 40}), Shape::RoundedRect, Faded(kMist, 0.6f),
             20);

    engine::SceneObject* pill = P::Box("Caption", h, {0.5f, 0.0f}, {0, 10}, {760, 110});
    P::Shape(pill, Shape::RoundedRect, Faded(kNight, 0.65f), 55);
    P::Label(P::Fill("Label", pill->GetTransform()), "Drag the ball, let go to swing", 46, true, kSnow);

    auto* ui = panel->AddComponent<Tarvel::TutorialUI>();
    ui->_touchImg = palm;
    Bind(panel, *ui);
}

void BuildReviveCircle(engine::Transform& master) {
    engine::SceneObject* panel = P::Panel("ReviveCircle", master, "ReviveCircle", kCategory, false);
    engine::Transform& root = panel->GetTransform();
    P::Shape(P::Fill("Dim", root), Shape::Rect, Faded(kNight, 0.45f));
    engine::SceneObject* card = P::Card("Card", root, {0, 40}, {860, 1040}, kDusk);
    engine::Transform& c = card->GetTransform();
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -110}, {800, 110}), "SECOND CHANCE?", 76, true, kSnow);

    engine::SceneObject* dial = P::Box("Dial", c, kCentre, {0, 60}, {420, 420});
    engine::Image* track = P::Shape(P::Fill("Track", dial->GetTransform()), Shape::Ring, kSlateDark);
    track->ringThickness = 34;
    engine::Image* ring = P::Shape(P::Fill("Ring", dial->GetTransform()), Shape::Ring, kSun);
    ring->ringThickness = 34;
    engine::Text* count = P::Label(P::Fill("Count", dial->GetTransform()), "6", 200, true, kSnow);

    engine::Button* button = P::MakeButton("ReviveCircleButton", c, {0.5f, 0.0f}, {0, 200}, {700, 160},
                                           "\u25B6  WATCH & REVIVE", 50, P::kSecondary);
    P::Label(P::Box("Note", c, {0.5f, 0.0f}, {0, 70}, {800, 60}), "a short video brings your ball back", 38,
             false, kMist);

    auto* ui = panel->AddComponent<Tarvel::ReviveCircleUI>();
    ui->_countText = count;
    ui->_reviveBtn = button;
    auto* drive = dial->AddComponent<Tarvel::CountdownRing>();
    drive->ring = ring;
    drive->label = count;
    drive->panel = ui;
    Bind(panel, *ui);
}

void BuildRevive(engine::Transform& master) {
    engine::SceneObject* panel = P::Panel("Revive", master, "Revive", kCategory, false);
    engine::Transform& root = panel->GetTransform();
    P::Shape(P::Fill("Dim", root), Shape::Rect, Faded(kNight, 0.45f));
    engine::SceneObject* card = P::Card("Card", root, {0, 0}, {860, 640}, kDusk);
    engine::Transform& c = card->GetTransform();
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -110}, {800, 110}), "YOU'RE BACK!", 84, true, kMint);
    P::Label(P::Box("Text", c, kCentre, {0, 40}, {780, 120}), "Your ball hangs on its last anchor.\nReady?",
             42, false, kMist);
    auto* ui = panel->AddComponent<Tarvel::UI::SceneStage::ReviveUI>();
    ui->_reviveBtn =
        P::MakeButton("ReviveButton", c, {0.5f, 0.0f}, {0, 130}, {600, 160}, "CONTINUE", 70, P::kPrimary);
    Bind(panel, *ui);
}

void BuildResult(engine::Transform& master) {
    engine::SceneObject* panel = P::Panel("Result", master, "Result", kCategory, false);
    engine::Transform& root = panel->GetTransform();
    // Tapping outside the card is the back button.
    engine::SceneObject* overlay = P::Fill("Overlay", root);
    P::Shape(overlay, Shape::Rect, kScrim)->raycastTarget = true;
    overlay->AddComponent<Tarvel::OnClickAction>();

    engine::SceneObject* card = P::Card("Card", root, {0, 0}, {860, 900}, kDusk);
    engine::Transform& c = card->GetTransform();
    // The card swallows taps so only the dimmed area around it acts as back.
    card->GetComponent<engine::Image>()->raycastTarget = true;
    P::Label(P::Box("Title", c, {0.5f, 1.0f}, {0, -150}, {800, 150}), "GAME OVER", 110, true, kCoral);
    P::Label(P::Box("Text", c, {0.5f, 1.0f}, {0, -270}, {780, 70}), "Your best height is on the menu", 42,
             false, kMist);
    auto* ui = panel->AddComponent<Tarvel::UI::SceneStage::ResultUI>();
    ui->_restartBtn =
        P::MakeButton("RestartButton", c, kCentre, {0, -40}, {620, 170}, "PLAY AGAIN", 72, P::kPrimary);
    ui->_backBtn = P::MakeButton("BackButton", c, kCentre, {0, -260}, {620, 140}, "MENU", 60, P::kQuiet);
    Bind(panel, *ui);
}

}  // namespace

void BuildStagePanels(engine::Transform& masterCanvas) {
    BuildScore(masterCanvas);
    BuildTutorial(masterCanvas);
    BuildReviveCircle(masterCanvas);
    BuildRevive(masterCanvas);
    BuildResult(masterCanvas);
}

}  // namespace content::panels
