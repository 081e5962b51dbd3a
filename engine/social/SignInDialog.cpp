/*
 * Puts one question to the player: Open stores the callback, Answer calls it once, and Abandon
 * drops it.
 */
#include "engine/social/SignInDialog.hpp"

namespace engine {

void SignInDialog::Open(std::string playerName, std::function<void(bool signIn)> answer) {
    showing_ = true;
    playerName_ = std::move(playerName);
    answer_ = std::move(answer);
    changed_.OnNext(Unit{});
}

void SignInDialog::Abandon() {
    if (!showing_) return;
    showing_ = false;
    answer_ = nullptr;
    changed_.OnNext(Unit{});
}

void SignInDialog::Answer(bool signIn) {
    if (!showing_) return;
    showing_ = false;
    // Moved out, with the dialog already hidden, before anyone is told, so a listener or the
    // callback can call Open again without its new question being cleared.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    changed_.OnNext(Unit{});
    if (answer) answer(signIn);
}

}  // namespace engine
