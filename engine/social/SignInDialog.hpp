#pragma once
// The stand-in game services' sign-in dialog, without the drawing: who would sign in, and the
// answer the player gives (SignInButton or SignInCancelButton). At a first sign-in it asks for the
// name (typed through TextEntry): SignIn then waits for one with a printable character. Views
// redraw on OnChanged.
#include <functional>
#include <string>

#include "engine/rx/Subject.hpp"

namespace engine {

class SignInDialog {
public:
    bool Showing() const { return showing_; }
    // The name as the sign-in rules make it (printable ASCII, trimmed, at most 32 characters).
    std::string PlayerName() const;
    // What is typed so far, while the dialog asks for a name.
    const std::string& TypedName() const { return playerName_; }
    bool AsksName() const { return asksName_; }
    // SignInButton and SignInCancelButton: close the dialog with that answer. Ignored while hidden.
    void SignIn() { Answer(true); }
    void Cancel() { Answer(false); }
    Subject<Unit>& OnChanged() { return changed_; }

    // Shows the dialog; `answer` is called, inside SignIn or Cancel, with the player's choice. With
    // `askName` the name is typed, starting from `playerName`.
    void Open(std::string playerName, std::function<void(bool signIn)> answer, bool askName = false);
    // Hides it without an answer.
    void Abandon();

private:
    void Answer(bool signIn);
    void Close();

    bool showing_ = false;
    bool asksName_ = false;
    std::string playerName_;
    std::function<void(bool)> answer_;
    Subject<Unit> changed_;
};

}  // namespace engine
