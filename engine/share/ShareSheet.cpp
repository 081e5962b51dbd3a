/*
 * Passes a text to the platform's share call and wraps the caller's callback, so that the trace
 * gets the outcome before the caller hears of it.
 */
#include "engine/share/ShareSheet.hpp"

#include <utility>

#include "engine/automation/Trace.hpp"

namespace engine {

void ShareSheet::Share(const std::string& text, std::function<void(Outcome)> done) {
    if (Trace::Active()) Trace::Emit("share", {{"text", text}});
    platform::Share(text, [done = std::move(done)](Outcome outcome) {
        if (Trace::Active()) Trace::Emit("shared", {{"to", Name(outcome)}});
        if (done) done(outcome);
    });
}

const char* ShareSheet::Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Sheet:
            return "sheet";
        case Outcome::Copied:
            return "clipboard";
        case Outcome::Refused:
            return "refused";
        // Leaves the switch, so Nowhere and a value outside the enum both give "nowhere".
        case Outcome::Nowhere:
            break;
    }
    return "nowhere";
}

}  // namespace engine
