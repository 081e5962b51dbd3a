#pragma once
// Draws the stand-in game services' screens with the UI toolkit, each on a modal top-most canvas:
// the sign-in dialog (SignInButton, SignInCancelButton) and the leaderboard screen (rank, name
// and score, the local player highlighted, LeaderboardCloseButton). The back key cancels the dialog
// and closes the screen. Lives in the persistent scene,
// one per runtime, and follows the platform's dialog and screen models.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;

class GameServicesOverlayView : public Component {
public:
    static constexpr int kSortOrder = 20000;
    static constexpr int kMaxRows = 10;  // the local player is added below them when ranked lower

    // Makes the view in the current runtime when it has none yet.
    static void Ensure();

    void Awake() override;
    void OnDestroy() override;

private:
    void SyncDialog();
    void SyncScreen();
    SceneObject* BuildDialog();
    SceneObject* BuildScreen();

    Ref<SceneObject> dialog_;
    Ref<SceneObject> screen_;
};

}  // namespace engine
