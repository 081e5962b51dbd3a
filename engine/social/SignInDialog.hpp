#pragma once
// The stand-in game services' sign-in dialog, without the drawing: who would sign in, and the
// answer the player gives (SignInButton or SignInCancelButton). Views redraw on OnChanged.
#include <functional>
#include <string>

#include "engine/rx/Subject.hpp"

namespace engine {

class SignInDialog {
public:
    bool Showing() const { return showing_; }
    const std::string& PlayerName() const { return playerName_; }
    // SignInButton and SignInCancelButton: close the dialog with that answer. Ignored while hidden.
    void SignIn() { Answer(true); }
    void Cancel() { Answer(false); }
    Subject<Unit>& OnChanged() { return changed_; }

    // Shows the dialog; `answer` is called, inside SignIn or Cancel, with the player's choice.
    void Open(std::string playerName, std::function<void(bool signIn)> answer);
    // Hides it without an answer.
    void Abandon();

private:
    void Answer(bool signIn);

    bool showing_ = false;
    std::string playerName_;
    std::function<void(bool)> answer_;
    Subject<Unit> changed_;
};

}  // namespace engine
