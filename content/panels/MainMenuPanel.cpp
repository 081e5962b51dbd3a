#include <vector>

#include "content/panels/Palette.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/panels/PanelParts.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/haptics/Vibration.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/OrientationLayout.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"
#include "ui/SceneMain/MainUI.hpp"

namespace content::panels {

namespace {

using namespace palette;
using Shape = engine::Image::Shape;
using P = PanelParts;
using Placement = engine::OrientationLayout::Placement;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// Upright, everything stands in one column; on its side the emblem, title and best score take the
// left half and the buttons the right. Reference units from the canvas centre.
constexpr float kSideColumnX = 480.0f;
// The button column's span: below the best-score row down to the banner strip (upright), or the
// right half's height above the banner (on its side).
constexpr float kColumnTop = -110.0f, kColumnBottom = -790.0f;
constexpr float kSideColumnTop = 440.0f, kSideColumnBottom = -350.0f;
constexpr float kMaxGap = 50.0f;

// A ball hanging on a short chain from an anchor ring, the game in one picture.
engine::SceneObject* Emblem(engine::Transform& parent) {
    engine::SceneObject* emblem = P::Box("Emblem", parent, kCentre, {0, 0}, {360, 420});
    engine::Transform& t = emblem->GetTransform();
    P::Shape(P::Box("Halo", t, kCentre, {0, -40}, {420, 420}), Shape::Circle, engine::Color(1, 1, 1, 0.05f));
    engine::Image* ring =
        P::Shape(P::Box("Anchor", t, {0.5f, 1.0f}, {0, -50}, {100, 100}), Shape::Ring, kMint);
    ring->ringThickness = 18;
    for (int i = 0; i < 4; ++i) {
        P::Shape(P::Box("Link", t, {0.5f, 1.0f}, {0, -130.0f - i * 44.0f}, {16, 28}), Shape::RoundedRect,
                 kMist, 8);
    }
    P::Shape(P::Box("Ball", t, {0.5f, 0.0f}, {0, 80}, {160, 160}), Shape::Circle, kCoral);
    P::Shape(P::Box("Shine", t, {0.5f, 0.0f}, {-32, 112}, {40, 40}), Shape::Circle,
             engine::Color(1, 1, 1, 0.45f));
    return emblem;
}

// One row of the button column: a holder the layout moves, the buttons inside it.
struct Row {
    engine::SceneObject* holder;
    float height;
};
engine::SceneObject* RowHolder(const char* name, engine::Transform& root, float height) {
    return P::Box(name, root, kCentre, {0, 0}, {640, height});
}

// Spreads the rows over [bottom, top] at x, with even gaps of at most kMaxGap, centred in the span.
std::vector<float> Spread(const std::vector<Row>& rows, float top, float bottom) {
    float total = 0;
    for (const Row& r : rows) total += r.height;
    const float gaps = rows.size() > 1 ? static_cast<float>(rows.size() - 1) : 1.0f;
    const float gap = std::min(kMaxGap, std::max(0.0f, (top - bottom - total) / gaps));
    const float used = total + gap * static_cast<float>(rows.size() - 1);
    float y = top - (top - bottom - used) * 0.5f;
    std::vector<float> centres;
    for (const Row& r : rows) {
        centres.push_back(y - r.height * 0.5f);
        y -= r.height + gap;
    }
    return centres;
}

}  // namespace

void BuildMainMenuPanel(engine::Transform& masterCanvas) {
    engine::SceneObject* panel =
        P::Panel(names::panel::kMainMenu, masterCanvas, names::panel::kMainMenu, names::scene::kMain, true);
    engine::Transform& root = panel->GetTransform();
    auto* layout = panel->AddComponent<engine::OrientationLayout>();
    auto place = [layout](engine::SceneObject* o, Placement upright, Placement side) {
        layout->Add(*o->GetComponent<engine::RectTransform>(), upright, side);
    };

    // Backdrop with two soft discs for depth; it takes no pointer, so the menu has no "tap outside".
    P::Shape(P::Fill("Backdrop", root), Shape::Rect, kNight);
    P::Shape(P::Box("GlowTop", root, {0.15f, 0.85f}, {0, 0}, {900, 900}), Shape::Circle,
             kDusk.WithAlpha(0.55f));
    P::Shape(P::Box("GlowBottom", root, {0.9f, 0.2f}, {0, 0}, {700, 700}), Shape::Circle,
             kDusk.WithAlpha(0.4f));

    place(Emblem(root), {{0, 630}}, {{-kSideColumnX, 300}, 0.6f});
    engine::SceneObject* title = P::Box("Title", root, kCentre, {0, 0}, {1000, 210});
    P::Label(title, "UPSWING", 160, true, kSnow);
    place(title, {{0, 335}}, {{-kSideColumnX, 60}});
    engine::SceneObject* tagline = P::Box("Tagline", root, kCentre, {0, 0}, {1000, 70});
    P::Label(tagline, "one finger, one rope, up you go", 44, false, kMist);
    place(tagline, {{0, 220}}, {{-kSideColumnX, -75}});

    // The best score and, beside it, the ball's colour: a tap picks the next one unlocked.
    engine::SceneObject* best = P::Box("BestRow", root, kCentre, {0, 0}, {760, 200});
    engine::Transform& b = best->GetTransform();
    engine::SceneObject* card = P::Card("BestScoreCard", b, {-135, 0}, {490, 200}, kDusk);
    engine::SceneObject* bestObj = P::Fill("BestScore", card->GetTransform());
    auto* bestScore = bestObj->AddComponent<engine::RichText>();
    bestScore->fontSize = 48;
    bestScore->bold = true;
    bestScore->color = kSun;
    bestScore->raycastTarget = false;
    engine::Button* ballBtn =
        P::MakeButton("BallButton", b, kCentre, {255, 0}, {250, 200}, "", 40, P::kQuiet);
    engine::Transform& bb = ballBtn->Object().GetTransform();
    engine::Image* swatch =
        P::Shape(P::Box("BallSwatch", bb, kCentre, {0, 12}, {84, 84}), Shape::Circle, kSnow);
    P::Shape(P::Box("BallShine", bb, kCentre, {-16, 28}, {22, 22}), Shape::Circle,
             engine::Color(1, 1, 1, 0.45f));
    // The button's own caption sits under the swatch.
    engine::Text* ballNote = ballBtn->Object().GetComponentInChildren<engine::Text>(true);
    ballNote->GetTransform().Object().GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0, 34},
                                                                                   {240, 50});
    ballNote->fontSize = 36;
    place(best, {{0, 35}}, {{-kSideColumnX, -250}});

    auto* ui = panel->AddComponent<Tarvel::UI::SceneMain::MainUI>();
    ui->_bestScore = bestScore;
    ui->_ballBtn = ballBtn;
    ui->_ballSwatch = swatch;
    ui->_ballNote = ballNote;

    // The button column, top to bottom. Another button is one more row here: the column respaces
    // itself to fit (upright down to the banner strip, on its side in the right half).
    std::vector<Row> column;
    engine::SceneObject* play = RowHolder("PlayRow", root, 170);
    ui->_startBtn = P::MakeButton("StartButton", play->GetTransform(), kCentre, {0, 0}, {640, 170}, "PLAY",
                                  84, P::kPrimary);
    column.push_back({play, 170});
    engine::SceneObject* board = RowHolder("LeaderboardRow", root, 140);
    ui->_leaderboardBtn = P::MakeButton("LeaderboardButton", board->GetTransform(), kCentre, {0, 0},
                                        {640, 140}, "LEADERBOARD", 54, P::kSecondary);
    column.push_back({board, 140});
    engine::SceneObject* small = RowHolder("SettingsRow", root, 140);
    ui->_soundBtn = P::MakeButton("SoundButton", small->GetTransform(), kCentre, {-167, 0}, {306, 140},
                                  Tarvel::UI::SceneMain::MainUI::kSoundOn, 44, P::kQuiet);
    ui->_recommendBtn = P::MakeButton("RecommendButton", small->GetTransform(), kCentre, {167, 0}, {306, 140},
                                      "FOR YOU", 44, P::kAccent);
    column.push_back({small, 140});
    // Offered only where the device vibrates: elsewhere the choice would change nothing.
    if (engine::Vibration::Available()) {
        engine::SceneObject* haptics = RowHolder("VibrationRow", root, 140);
        ui->_vibrationBtn =
            P::MakeButton("VibrationButton", haptics->GetTransform(), kCentre, {0, 0}, {640, 140},
                          Tarvel::UI::SceneMain::MainUI::kVibrationOn, 44, P::kQuiet);
        column.push_back({haptics, 140});
    }

    const std::vector<float> upright = Spread(column, kColumnTop, kColumnBottom);
    const std::vector<float> side = Spread(column, kSideColumnTop, kSideColumnBottom);
    for (size_t i = 0; i < column.size(); ++i)
        place(column[i].holder, {{0, upright[i]}}, {{kSideColumnX, side[i]}});

    P::BindShowHooks(*panel->GetComponent<engine::PanelElement>(), *ui);

    BuildLeaderBoardPanel(masterCanvas);
}

}  // namespace content::panels
