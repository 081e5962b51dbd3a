/*
 * Holds the sign-in prompt's state between Open and the player's answer. When a name is asked for
 * and a runtime exists, text entry feeds each edit back into the name, and its confirm callback
 * takes the same path as the button, through Answer. Closing ends that entry, and observers hear
 * of the change before the callback runs.
 */
#include "engine/social/SignInDialog.hpp"

#include "engine/core/HasRuntime.hpp"
#include "engine/input/TextEntry.hpp"
#include "engine/social/LocalLeaderboard.hpp"

namespace engine {

namespace {
constexpr std::size_t kNameLength = 32;
}  // namespace

std::string SignInDialog::PlayerName() const {
    return LocalLeaderboard::SanitizeName(playerName_);
}

void SignInDialog::Open(std::string playerName, std::function<void(bool signIn)> answer, bool askName) {
    showing_ = true;
    asksName_ = askName;
    playerName_ = std::move(playerName);
    answer_ = std::move(answer);
    if (asksName_ && HasRuntime()) {
        TextEntry::Current().Begin(
            playerName_, kNameLength,
            [this](const std::string& typed) {
                playerName_ = typed;
                changed_.OnNext(Unit{});
            },
            [this] { SignIn(); });
        playerName_ = TextEntry::Current().Value();
    }
    changed_.OnNext(Unit{});
}

void SignInDialog::Abandon() {
    if (!showing_) return;
    Close();
    answer_ = nullptr;
    changed_.OnNext(Unit{});
}

void SignInDialog::Answer(bool signIn) {
    if (!showing_) return;
    // No name, no sign-in: the dialog stays until one is typed or the player cancels.
    if (signIn && asksName_ && PlayerName().empty()) return;
    Close();
    // Moved out and cleared before the call, so a callback that opens the dialog again keeps its
    // new answer.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    changed_.OnNext(Unit{});
    if (answer) answer(signIn);
}

void SignInDialog::Close() {
    showing_ = false;
    // Must read asksName_ before the reset below, or text entry would stay open.
    if (asksName_ && HasRuntime()) TextEntry::Current().End();
    asksName_ = false;
}

}  // namespace engine
