#pragma once
// The panel manager: shows and hides panels (PanelElement) by name and category, keeps a
// navigation history and raises the back-button event. Every request goes to the trace as
// `panel_show` / `panel_hide` {name, category}, also for panels that are not registered (which
// otherwise do nothing); `panel_shown` follows when a show has finished.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PanelElement;

struct PanelId {
    std::string name;
    std::string category;
    bool operator==(const PanelId&) const = default;
};

// One step of navigation: going back shows `show` and hides `hide`.
struct NavigationEntry {
    std::vector<PanelId> show;
    std::vector<PanelId> hide;
};

class UIManager {
public:
    // A request with addToHistory records the way back: after a show, an entry hiding the panel;
    // after a hide, an entry showing it. instant skips the animation.
    static void Show(const std::string& name, const std::string& category, bool addToHistory = false,
                     bool instant = false);
    static void Hide(const std::string& name, const std::string& category, bool addToHistory = false,
                     bool instant = false);
    // Registered panels with this name and category, in registration order.
    static std::vector<PanelElement*> GetPanels(const std::string& name, const std::string& category);
    static std::vector<PanelElement*> AllPanels();
    static bool IsVisible(const std::string& name, const std::string& category);

    // Registers the element (also when its object is inactive) and settles it in its current
    // visibility with no animation running.
    static void InitElement(PanelElement& element);
    static void Register(PanelElement& element);
    static void Unregister(PanelElement& element);

    // Navigation history. While navigation is off nothing is recorded and no entry is given.
    static void AddToHistory(NavigationEntry entry);
    // The last entry, removed from the history; an empty history gives an entry that shows nothing.
    static std::optional<NavigationEntry> TakeLastWithRemoval();
    static void ClearHistory();
    static int HistoryCount();
    static void SetNavigationEnabled(bool on);
    static bool NavigationEnabled();

    // Back-button handlers, called in the order added each time the event is raised, before the
    // manager's own step back through the history. Removing by id; ids are never reused.
    static int AddBackButtonHandler(std::function<void()> handler);
    static void RemoveBackButtonHandler(int id);
    static int BackButtonHandlerCount();
    // The back key and panels' background overlays call this.
    static void RaiseBackButton();

    // Forgets every panel, the history and the handlers; navigation on (tests).
    static void Reset();
};

}  // namespace engine
