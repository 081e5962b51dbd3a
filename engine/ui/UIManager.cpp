/*
 * Keeps the registered panels, a stack of navigation steps and the back-button handlers in one
 * State obtained from Services, which all the static methods share. A show or hide request finds
 * the matching panels, can push the opposite action onto the stack, and then forwards to each
 * panel. Raising the back button runs the handlers first, then pops one step and replays it
 * through the same Show and Hide.
 */
#include "engine/ui/UIManager.hpp"

#include <algorithm>
#include <utility>

#include "engine/automation/Trace.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Services.hpp"
#include "engine/ui/PanelElement.hpp"

namespace engine {

namespace {

struct State {
    std::vector<Ref<PanelElement>> panels;
    std::vector<NavigationEntry> history;
    bool navigation = true;
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int nextHandler = 1;
};

State& S() {
    return Services::Get<State>();
}

// A Ref tests false once its panel is gone. GetPanels reads `r->name` with no null check, so dead
// refs have to be dropped before its loop.
void Prune() {
    std::erase_if(S().panels, [](const Ref<PanelElement>& r) { return !r; });
}

}  // namespace

void UIManager::Register(PanelElement& element) {
    Prune();
    for (auto& r : S().panels) {
        // A repeated registration keeps its first place in the list; a second entry would get
        // every Show and Hide twice.
        if (r.Get() == &element) return;
    }
    S().panels.emplace_back(&element);
}

void UIManager::Unregister(PanelElement& element) {
    std::erase_if(S().panels, [&](const Ref<PanelElement>& r) { return !r || r.Get() == &element; });
}

void UIManager::InitElement(PanelElement& element) {
    Register(element);
    if (element.Animating()) {
        if (element.Showing()) {
            element.Hide(true);
            element.Show(true);
        } else {
            element.Hide(true);
        }
    }
}

std::vector<PanelElement*> UIManager::GetPanels(const std::string& name, const std::string& category) {
    Prune();
    std::vector<PanelElement*> out;
    for (auto& r : S().panels) {
        if (r->name == name && r->category == category) out.push_back(r.Get());
    }
    return out;
}

std::vector<PanelElement*> UIManager::AllPanels() {
    Prune();
    std::vector<PanelElement*> out;
    for (auto& r : S().panels) out.push_back(r.Get());
    return out;
}

bool UIManager::IsVisible(const std::string& name, const std::string& category) {
    // Without a list of the panels: the game asks this on every touch.
    for (auto& r : S().panels) {
        if (PanelElement* p = r.Get(); p && p->name == name && p->category == category && p->Visible())
            return true;
    }
    return false;
}

void UIManager::Show(const std::string& name, const std::string& category, bool addToHistory, bool instant) {
    if (Trace::Active()) Trace::Emit("panel_show", {{"name", name}, {"category", category}});
    const auto panels = GetPanels(name, category);
    if (panels.empty()) return;
    // Recorded only when a panel matched, so a request for an unknown name leaves no step to go
    // back to.
    if (addToHistory) AddToHistory({{}, {{name, category}}});
    // Weak refs, because showing one panel may run code that destroys a later one, which a plain
    // pointer could not reveal.
    const std::vector<Ref<PanelElement>> refs(panels.begin(), panels.end());
    for (const auto& p : refs) {
        if (p) p->Show(instant);
    }
}

void UIManager::Hide(const std::string& name, const std::string& category, bool addToHistory, bool instant) {
    if (Trace::Active()) Trace::Emit("panel_hide", {{"name", name}, {"category", category}});
    const auto panels = GetPanels(name, category);
    if (panels.empty()) return;
    if (addToHistory) AddToHistory({{{name, category}}, {}});
    const std::vector<Ref<PanelElement>> refs(panels.begin(), panels.end());
    for (const auto& p : refs) {
        if (p) p->Hide(instant);
    }
}

void UIManager::AddToHistory(NavigationEntry entry) {
    if (!S().navigation) return;
    S().history.push_back(std::move(entry));
}

std::optional<NavigationEntry> UIManager::TakeLastWithRemoval() {
    State& s = S();
    // Null means navigation is off and the history is left as it was; the empty entry below means
    // there is nothing left to undo.
    if (!s.navigation) return std::nullopt;
    if (s.history.empty()) return NavigationEntry{};
    NavigationEntry last = std::move(s.history.back());
    s.history.pop_back();
    return last;
}

void UIManager::ClearHistory() {
    S().history.clear();
}

int UIManager::HistoryCount() {
    return static_cast<int>(S().history.size());
}

void UIManager::SetNavigationEnabled(bool on) {
    S().navigation = on;
}

bool UIManager::NavigationEnabled() {
    return S().navigation;
}

int UIManager::AddBackButtonHandler(std::function<void()> handler) {
    const int id = S().nextHandler++;
    S().handlers.emplace_back(id, std::move(handler));
    return id;
}

void UIManager::RemoveBackButtonHandler(int id) {
    std::erase_if(S().handlers, [id](const auto& h) { return h.first == id; });
}

int UIManager::BackButtonHandlerCount() {
    return static_cast<int>(S().handlers.size());
}

void UIManager::RaiseBackButton() {
    // A snapshot: handlers may add or remove handlers; a removed one is not called afterwards.
    const auto snapshot = S().handlers;
    for (const auto& [id, fn] : snapshot) {
        // Checked against the live list before each call: with handlers 1, 2 and 3, if 1 removes
        // 2, only 1 and 3 run. A handler added meanwhile waits for the next raise.
        const bool stillThere = std::any_of(S().handlers.begin(), S().handlers.end(),
                                            [id = id](const auto& h) { return h.first == id; });
        if (stillThere && fn) fn();
    }
    // Taken after the handlers, so one of them can still switch navigation off or change the
    // history that this step uses.
    auto entry = TakeLastWithRemoval();
    if (!entry) return;
    // Neither call records history; otherwise each step back would push its own reverse and the
    // next press would undo it.
    for (const PanelId& p : entry->show) Show(p.name, p.category);
    for (const PanelId& p : entry->hide) Hide(p.name, p.category);
}

void UIManager::Reset() {
    State& s = S();
    s.panels.clear();
    s.history.clear();
    s.navigation = true;
    // nextHandler is left counting, so an id from before the reset cannot remove a handler added
    // after it.
    s.handlers.clear();
}

}  // namespace engine
