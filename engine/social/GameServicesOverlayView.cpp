/*
 * Turns the state of the platform's dialog and screen models into scene objects. Awake subscribes
 * to both models, and a change in either one destroys the canvas built for it and builds a new one
 * if the model is showing, so widgets are not updated in place. The buttons and the canvases' own
 * callbacks keep no state: they look the platform up again and call its models.
 */
#include "engine/social/GameServicesOverlayView.hpp"

#include <string>

#include "engine/ads/OverlayWidgets.hpp"
#include "engine/core/Objects.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

const Color kShade{0.02f, 0.03f, 0.06f, 0.85f};
const Color kCard{0.13f, 0.15f, 0.2f, 1.0f};
const Color kGreen{0.2f, 0.62f, 0.34f, 1.0f};
const Color kGrey{0.38f, 0.4f, 0.46f, 1.0f};
const Color kHighlight{0.95f, 0.62f, 0.12f, 0.35f};
const Color kWhite{1, 1, 1, 1};
const Color kField{0.06f, 0.07f, 0.1f, 1.0f};
const Color kHint{0.75f, 0.78f, 0.85f, 1.0f};

// Both the height of a row and the step to the next one, so changing it moves the rows as well as
// resizing them.
constexpr float kRowHeight = 110.0f;

}  // namespace

void GameServicesOverlayView::Ensure() {
    OverlayWidgets::EnsureView("GameServicesOverlay",
                               [](SceneObject& o) { o.AddComponent<GameServicesOverlayView>(); });
}

void GameServicesOverlayView::Awake() {
    GameServicesPlatform& platform = GameServicesPlatform::Instance();
    // Both callbacks capture this view, so the subscriptions must not outlive it.
    Keep(platform.Dialog().OnChanged().Subscribe([this](const Unit&) { SyncDialog(); }));
    Keep(platform.Screen().OnChanged().Subscribe([this](const Unit&) { SyncScreen(); }));
    // Draws what is already showing when the view wakes, without waiting for a change.
    SyncDialog();
    SyncScreen();
}

void GameServicesOverlayView::OnDestroy() {
    if (dialog_) Objects::Destroy(dialog_.Get());
    if (screen_) Objects::Destroy(screen_.Get());
}

// The old canvas goes before the model is asked, so at most one dialog canvas is held and a closed
// dialog leaves dialog_ empty.
void GameServicesOverlayView::SyncDialog() {
    if (dialog_) {
        Objects::Destroy(dialog_.Get());
        dialog_.Reset();
    }
    if (GameServicesPlatform::Instance().Dialog().Showing()) dialog_ = Ref<SceneObject>(BuildDialog());
}

void GameServicesOverlayView::SyncScreen() {
    if (screen_) {
        Objects::Destroy(screen_.Get());
        screen_.Reset();
    }
    if (GameServicesPlatform::Instance().Screen().Showing()) screen_ = Ref<SceneObject>(BuildScreen());
}

// Reads the model once. Letters typed later show only because the next change notice makes
// SyncDialog build the whole dialog again.
SceneObject* GameServicesOverlayView::BuildDialog() {
    SignInDialog& dialog = GameServicesPlatform::Instance().Dialog();
    // Paired with EndConstruction below; a return added between the two would leave the
    // construction open.
    Objects::BeginConstruction();
    // One above the leaderboard's canvas, 20001 against 20000, so the dialog is on top when both
    // are up.
    SceneObject* canvas = OverlayWidgets::MakeCanvas(
        "SignInDialog", kSortOrder + 1, true, [] { GameServicesPlatform::Instance().Dialog().Cancel(); });
    Image* shade = OverlayWidgets::MakePanel(canvas, "SignInShade", kShade, {0, 0}, {1, 1});
    Image* card =
        OverlayWidgets::MakePanel(&shade->Object(), "SignInCard", kCard, {0.1f, 0.36f}, {0.9f, 0.64f});
    card->shape = Image::Shape::RoundedRect;
    card->raycastTarget = false;
    SceneObject* c = &card->Object();
    OverlayWidgets::MakeLabel(c, "SignInTitle", "Sign in to game services", 64.0f, {0.5f, 0.82f}, {0, 0},
                              {820, 100}, kWhite);
    if (dialog.AsksName()) {
        // The name field: what is typed so far, with a mark where the next character goes.
        Image* field = OverlayWidgets::MakePanel(c, "SignInNameField", kField, {0, 0}, {1, 1});
        field->shape = Image::Shape::RoundedRect;
        field->raycastTarget = false;
        // The panel was made with anchors over the whole card; this makes it a 760 by 110 box
        // around the point where the typed name is put.
        field->Object().GetComponent<RectTransform>()->Place({0.5f, 0.56f}, {0, 0}, {760, 110});
        OverlayWidgets::MakeLabel(c, "SignInName", dialog.TypedName() + "_", 52.0f, {0.5f, 0.56f}, {0, 0},
                                  {740, 90}, kWhite);
        OverlayWidgets::MakeLabel(c, "SignInNameHint", "Your name on the leaderboard", 40.0f, {0.5f, 0.4f},
                                  {0, 0}, {820, 70}, kHint);
    } else {
        OverlayWidgets::MakeLabel(c, "SignInPlayer", "Continue as " + dialog.PlayerName(), 52.0f,
                                  {0.5f, 0.56f}, {0, 0}, {820, 90}, kWhite);
    }
    // The two buttons are 340 wide and sit 200 to either side of the middle, which leaves a gap of
    // 60 between them (-30 to 30).
    OverlayWidgets::MakeButton(c, "SignInCancelButton", "Cancel", {0.5f, 0.2f}, {-200, 0}, {340, 130}, kGrey,
                               [] { GameServicesPlatform::Instance().Dialog().Cancel(); });
    OverlayWidgets::MakeButton(c, "SignInButton", "Sign in", {0.5f, 0.2f}, {200, 0}, {340, 130}, kGreen,
                               [] { GameServicesPlatform::Instance().Dialog().SignIn(); });
    Objects::EndConstruction();
    return canvas;
}

SceneObject* GameServicesOverlayView::BuildScreen() {
    const LeaderboardScreen& screen = GameServicesPlatform::Instance().Screen();
    Objects::BeginConstruction();
    SceneObject* canvas = OverlayWidgets::MakeCanvas(
        "LeaderboardScreen", kSortOrder, true, [] { GameServicesPlatform::Instance().Screen().Close(); });
    Image* shade = OverlayWidgets::MakePanel(canvas, "LeaderboardShade", kShade, {0, 0}, {1, 1});
    Image* card =
        OverlayWidgets::MakePanel(&shade->Object(), "LeaderboardCard", kCard, {0.06f, 0.1f}, {0.94f, 0.9f});
    card->shape = Image::Shape::RoundedRect;
    card->raycastTarget = false;
    SceneObject* c = &card->Object();
    // A day's board says so: its runs are all on that day's seed.
    const bool day = screen.BoardId().rfind("daily", 0) == 0;
    // The longer title of a day's board gets the smaller size, as both titles have the same 900
    // wide box.
    OverlayWidgets::MakeLabel(c, "LeaderboardTitle", day ? "Today's leaderboard" : "Leaderboard",
                              day ? 72.0f : 84.0f, {0.5f, 1.0f}, {0, -100}, {900, 120}, kWhite);

    // These point into the screen's own rows, so the rows must not change until the loop below has
    // used them.
    std::vector<const LeaderboardScreen::Row*> shown;
    // Takes the first ten rows in the order given, then goes on only to look for the local player.
    // If that is the 37th row, rows 11 to 36 are passed over, the 37th becomes the eleventh shown
    // and the break ends the loop. A local player already among the ten adds nothing further down.
    for (const auto& row : screen.Rows()) {
        if (static_cast<int>(shown.size()) < kMaxRows || row.local) shown.push_back(&row);
        if (static_cast<int>(shown.size()) > kMaxRows) break;
    }
    if (shown.empty()) {
        OverlayWidgets::MakeLabel(c, "LeaderboardEmpty", "No scores yet", 56.0f, {0.5f, 0.55f}, {0, 0},
                                  {900, 100}, kWhite);
    }
    // Offset from the card's top edge, going down one row height a turn: -240, -350, -460 and so
    // on, to -1340 for an eleventh row.
    float y = -240.0f;
    for (const auto* row : shown) {
        // Rank and name together tell the rows' objects apart, as in "LeaderboardRank3_Ann", even
        // where two players share a rank.
        const std::string suffix = std::to_string(row->rank) + "_" + row->name;
        if (row->local) {
            Image* mark = OverlayWidgets::MakePanel(c, "LeaderboardLocalRow", kHighlight, {0, 1}, {1, 1});
            mark->raycastTarget = false;
            mark->Object().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, y}, {900, kRowHeight});
        }
        // The three columns are set by offset and width: the rank's box ends at -290 (-360 plus
        // half of 140), where the name's box begins (-40 less half of 500).
        OverlayWidgets::MakeLabel(c, "LeaderboardRank" + suffix, std::to_string(row->rank), 52.0f,
                                  {0.5f, 1.0f}, {-360, y}, {140, kRowHeight}, kWhite);
        OverlayWidgets::MakeLabel(c, "LeaderboardName" + suffix, row->name, 52.0f, {0.5f, 1.0f}, {-40, y},
                                  {500, kRowHeight}, kWhite);
        OverlayWidgets::MakeLabel(c, "LeaderboardScore" + suffix, std::to_string(row->score), 52.0f,
                                  {0.5f, 1.0f}, {320, y}, {260, kRowHeight}, kWhite);
        y -= kRowHeight;
    }
    // A day's board from the server: its best run can be watched.
    const bool watchable = screen.WatchableRun() != 0;
    if (watchable) {
        OverlayWidgets::MakeButton(c, "LeaderboardWatchButton", "Watch the best", {0.5f, 0.0f}, {-185, 120},
                                   {470, 130}, kGreen,
                                   [] { GameServicesPlatform::Instance().Screen().Watch(); });
    }
    // Close makes room for the watch button when there is one: 300 wide at 255, it starts at 105,
    // clear of the other's right edge at 50. Alone it is 360 wide and in the middle.
    OverlayWidgets::MakeButton(c, "LeaderboardCloseButton", "Close", {0.5f, 0.0f},
                               {watchable ? 255.0f : 0.0f, 120}, {watchable ? 300.0f : 360.0f, 130}, kGrey,
                               [] { GameServicesPlatform::Instance().Screen().Close(); });
    Objects::EndConstruction();
    return canvas;
}

}  // namespace engine
