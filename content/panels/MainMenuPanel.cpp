/*
 * Builds the main menu's whole object tree in code under the canvas it is given. The panel object
 * comes first, then backdrop, emblem, texts, score card and buttons; each button pointer goes
 * straight into the MainUI component that will drive it. The show hooks need both the panel
 * element and the MainUI, so they are bound once both exist. The leaderboard panel is added last,
 * beside the menu under the same canvas.
 */
#include "content/panels/Palette.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/panels/PanelParts.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RichText.hpp"
#include "ui/SceneMain/MainUI.hpp"

namespace content::panels {

namespace {

using namespace palette;
using Shape = engine::Image::Shape;
using P = PanelParts;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// A ball hanging on a short chain from an anchor ring, the game in one picture.
void Emblem(engine::Transform& parent, engine::Vec2 at) {
    engine::SceneObject* emblem = P::Box("Emblem", parent, kCentre, at, {360, 420});
    engine::Transform& t = emblem->GetTransform();
    P::Shape(P::Box("Halo", t, kCentre, {0, -40}, {420, 420}), Shape::Circle, engine::Color(1, 1, 1, 0.05f));
    engine::Image* ring =
        P::Shape(P::Box("Anchor", t, {0.5f, 1.0f}, {0, -50}, {100, 100}), Shape::Ring, kMint);
    ring->ringThickness = 18;
    // Link centres run 44 units apart at -130, -174, -218 and -262; each link is 28 tall, so 16
    // units of gap stay between them. The last link ends at -276, 16 units inside the ball, whose
    // top is at -260 in the 420-unit box, so the chain looks attached.
    for (int i = 0; i < 4; ++i) {
        P::Shape(P::Box("Link", t, {0.5f, 1.0f}, {0, -130.0f - i * 44.0f}, {16, 28}), Shape::RoundedRect,
                 kMist, 8);
    }
    P::Shape(P::Box("Ball", t, {0.5f, 0.0f}, {0, 80}, {160, 160}), Shape::Circle, kCoral);
    P::Shape(P::Box("Shine", t, {0.5f, 0.0f}, {-32, 112}, {40, 40}), Shape::Circle,
             engine::Color(1, 1, 1, 0.45f));
}

}  // namespace

void BuildMainMenuPanel(engine::Transform& masterCanvas) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kMainMenu, masterCanvas, names::panel::kMainMenu, names::scene::kMain, true);
    engine::Transform& root = panel->GetTransform();

    // Backdrop with two soft discs for depth; it takes no pointer, so the menu has no "tap outside".
    P::Shape(P::Fill("Backdrop", root), Shape::Rect, kNight);
    P::Shape(P::Box("GlowTop", root, {0.15f, 0.85f}, {0, 0}, {900, 900}), Shape::Circle,
             kDusk.WithAlpha(0.55f));
    P::Shape(P::Box("GlowBottom", root, {0.9f, 0.2f}, {0, 0}, {700, 700}), Shape::Circle,
             kDusk.WithAlpha(0.4f));

    Emblem(root, {0, 600});
    P::Label(P::Box("Title", root, kCentre, {0, 300}, {1000, 210}), "UPSWING", 160, true, kSnow);
    P::Label(P::Box("Tagline", root, kCentre, {0, 185}, {1000, 70}), "one finger, one rope, up you go", 44,
             false, kMist);

    engine::SceneObject* card = P::Card("BestScoreCard", root, {0, -10}, {760, 230}, kDusk);
    engine::SceneObject* bestObj = P::Fill("BestScore", card->GetTransform());
    auto* bestScore = bestObj->AddComponent<engine::RichText>();
    bestScore->fontSize = 64;
    bestScore->bold = true;
    bestScore->color = kSun;
    // This text is added directly rather than through P::Label, so its pointer catching has to be
    // switched off here.
    bestScore->raycastTarget = false;

    auto* ui = panel->AddComponent<Tarvel::UI::SceneMain::MainUI>();
    ui->_bestScore = bestScore;
    ui->_startBtn =
        P::MakeButton("StartButton", root, kCentre, {0, -270}, {640, 170}, "PLAY", 84, P::kPrimary);
    ui->_leaderboardBtn = P::MakeButton("LeaderboardButton", root, kCentre, {0, -470}, {640, 130},
                                        "LEADERBOARD", 54, P::kSecondary);
    // Two 306-wide buttons centred at -167 and 167 span -320 to 320 with a 28-unit gap, matching
    // the 640 width of the buttons above.
    ui->_soundBtn = P::MakeButton("SoundButton", root, kCentre, {-167, -640}, {306, 120},
                                  Tarvel::UI::SceneMain::MainUI::kSoundOn, 44, P::kQuiet);
    ui->_recommendBtn =
        P::MakeButton("RecommendButton", root, kCentre, {167, -640}, {306, 120}, "FOR YOU", 44, P::kAccent);
    // The dereference relies on P::Panel having put a PanelElement on the panel object.
    P::BindShowHooks(*panel->GetComponent<engine::PanelElement>(), *ui);

    BuildLeaderBoardPanel(masterCanvas);
}

}  // namespace content::panels
