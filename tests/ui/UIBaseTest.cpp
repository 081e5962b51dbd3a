/*
 * Checks which overlay and panel element UIBase picks up in Init, that a click on the overlay
 * raises one back event, and that the click and drag relays pass events on. The fixture builds one
 * panel tree and registers a back handler; that handler and the tests' own subscribers all append
 * to one log, whose content or order is then compared. Build leaves Init to the test, so a test
 * can subscribe or look at the panel manager first. Pointer steps are injected with frames run
 * between them, so each is handled before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.hpp"
#include "engine/ui/PanelElement.hpp"
#include "ui/OnClickAction.hpp"
#include "ui/OnDragAction.hpp"
#include "ui/UIBase.hpp"

namespace {

using engine::Vec2;

// A panel like the game's: its own canvas and panel element, a full-screen overlay that relays
// clicks, and a card in the middle that takes the pointer itself.
class UIBaseTest : public paneltest::PanelFixture {
protected:
    UIBaseTest() {
        // The handler captures this, so the id is kept for the destructor to take it out of the
        // static manager before the fixture is gone.
        backHandler = engine::UIManager::AddBackButtonHandler([this] { log.push_back("back"); });
    }
    ~UIBaseTest() override { engine::UIManager::RemoveBackButtonHandler(backHandler); }

    // Built as a scene would be: nothing wakes before the whole panel exists, so an object left
    // inactive never wakes and its panel element is known to the manager only through Init.
    void Build(bool panelActive = true, bool overlayActive = true) {
        rt.BeginConstruction();
        root = MakeCanvas("Root");
        panel = MakeBox("Panel", root, {540, 960}, {1080, 1920});
        panel->AddComponent<engine::Canvas>();
        element = panel->AddComponent<engine::PanelElement>();
        element->name = "Test";
        element->category = "SceneStage";
        ui = panel->AddComponent<Tarvel::UIBase>();
        overlayObj = MakeBox("Overlay", panel, {540, 960}, {1080, 1920});
        overlay = overlayObj->AddComponent<Tarvel::OnClickAction>();
        // Centred on the overlay, the card spans x 340 to 740 and y 760 to 1160, so a tap at {100,
        // 200} meets the overlay alone.
        card = MakeBox("Card", panel, {540, 960}, {400, 400});
        overlayObj->SetActive(overlayActive);
        panel->SetActive(panelActive);
        rt.EndConstruction();
        Frames();
    }
    Vec2 At(engine::SceneObject* o) {
        Vec2 p;
        EXPECT_TRUE(engine::UISystem::ScreenCentreOf(*o, &p));
        return p;
    }
    // Counts only the "back" entries, since subscribers of the tests write to the same log.
    int Backs() const { return static_cast<int>(std::count(log.begin(), log.end(), "back")); }

    engine::SceneObject *root = nullptr, *panel = nullptr, *overlayObj = nullptr, *card = nullptr;
    engine::PanelElement* element = nullptr;
    Tarvel::UIBase* ui = nullptr;
    Tarvel::OnClickAction* overlay = nullptr;
    std::vector<std::string> log;
    int backHandler = 0;
};

TEST_F(UIBaseTest, AClickOnTheOverlayIsOneBackButtonEvent) {
    Build();
    ui->Init();
    ASSERT_EQ(ui->Overlay(), overlay);
    ASSERT_EQ(ui->UiElement(), element);

    const Vec2 outside{100, 200};
    struct Case {
        const char* what;
        Vec2 press, release;
        int backs;
    };
    // A click needs press and release on the same object, so both mixed cases expect no back
    // event, whichever end lies on the overlay.
    const Case cases[] = {
        {"tap on the overlay", outside, outside, 1},
        {"tap on the card, which takes the pointer itself", At(card), At(card), 0},
        {"press on the overlay, drag onto the card, let go", outside, At(card), 0},
        {"press on the card, let go on the overlay", At(card), outside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        input.InjectDown(0, c.press);
        Frames();
        // The move goes halfway: from {100, 200} to the card's centre {540, 960} that is {320,
        // 580}, still off the card. For a tap it equals the press point, so nothing is dragged.
        input.InjectMove(0, (c.press + c.release) * 0.5f);
        Frames();
        input.InjectUp(0, c.release);
        Frames();
        EXPECT_EQ(Backs(), c.backs);
    }
}

TEST_F(UIBaseTest, EarlierSubscribersOfTheOverlayStayInFront) {
    Build();
    // Subscribed before Init, so the expected order holds only if Init appends its own handler and
    // keeps the ones already in the list.
    overlay->OnClickEventHandler.push_back(
        [this](const engine::PointerEventData&) { log.push_back("scene"); });
    ui->Init();
    Tap({100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"scene", "back"}));
}

TEST_F(UIBaseTest, OnlyActiveObjectsCanBeTheOverlay) {
    struct Case {
        const char* what;
        bool panelActive, overlayActive;
        bool expectOverlay;
    };
    // In the last case the overlay's own flag is on, but its parent is inactive, and that alone
    // must keep it from being found.
    const Case cases[] = {
        {"both active", true, true, true},
        {"overlay child inactive", true, false, false},
        {"panel object inactive", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor has already added a handler, and one tap must log a single "back", so
        // the manager is reset before adding it again. Storing the new id lets the destructor
        // remove the current handler.
        engine::UIManager::Reset();
        backHandler = engine::UIManager::AddBackButtonHandler([this] { log.push_back("back"); });
        Build(c.panelActive, c.overlayActive);
        // Before Init, only an element that has woken is registered. The check after Init expects
        // exactly one entry either way, so an element already known must not be added twice.
        EXPECT_EQ(engine::UIManager::GetPanels("Test", "SceneStage").size(), c.panelActive ? 1u : 0u);
        ui->Init();
        EXPECT_EQ(ui->Overlay() != nullptr, c.expectOverlay);
        // Inactive or not, the panel element is found and known to the panel manager.
        EXPECT_EQ(ui->UiElement(), element);
        EXPECT_EQ(engine::UIManager::GetPanels("Test", "SceneStage"),
                  (std::vector<engine::PanelElement*>{element}));

        // Once everything is active again, a background tap acts as back only when an overlay was found.
        panel->SetActive(true);
        overlayObj->SetActive(true);
        Frames();
        log.clear();
        Tap({100, 200});
        // Init is not run again after the activation, so an overlay missed earlier stays without a
        // back subscription.
        EXPECT_EQ(Backs(), c.expectOverlay ? 1 : 0);
        // The tree goes before the next case builds its own, so taps and panel lookups meet one
        // panel only.
        rt.Destroy(root);
        Frames();
    }
}

TEST_F(UIBaseTest, APanelWithoutOverlayOrElementInitialisesQuietly) {
    engine::SceneObject* lone = MakeBox("Lone", MakeCanvas("Root"), {540, 960}, {200, 200});
    auto* bare = lone->AddComponent<Tarvel::UIBase>();
    bare->Init();
    EXPECT_EQ(bare->Overlay(), nullptr);
    EXPECT_EQ(bare->UiElement(), nullptr);
    Frames();
    Tap({540, 960});
    EXPECT_EQ(Backs(), 0);
}

// Each relay passes the engine's events on, with the event record, to every subscriber in order.
TEST_F(UIBaseTest, RelaysPassPointerEventsOnInOrder) {
    // Init is not called here, so the log holds no "back" among the relayed events.
    Build();
    auto note = [this](const char* what) {
        // Only the pointer what is copied, which is enough because every caller passes a string
        // literal.
        return [this, what](const engine::PointerEventData& e) {
            log.push_back(std::string(what) + "@" + (e.hit ? e.hit->Name() : "-"));
        };
    };
    overlay->OnClickDownEventHandler.push_back(note("down"));
    overlay->OnClickUpEventHandler.push_back(note("up"));
    overlay->OnClickEventHandler.push_back(note("click"));
    overlay->OnClickEventHandler.push_back(note("click2"));
    Tap({100, 200});
    EXPECT_EQ(log,
              (std::vector<std::string>{"down@Overlay", "up@Overlay", "click@Overlay", "click2@Overlay"}));

    auto noteDrag = [this](const char* what) {
        return [this, what](const engine::PointerEventData& e) {
            log.push_back(std::string(what) + "@" + (e.pointerDrag ? e.pointerDrag->Name() : "-"));
        };
    };
    auto* drag = card->AddComponent<Tarvel::OnDragAction>();
    drag->OnDragStartEventHandler.push_back(noteDrag("start"));
    drag->OnDragEventHandler.push_back(noteDrag("drag"));
    drag->OnDragEndEventHandler.push_back(noteDrag("end"));
    log.clear();
    const Vec2 c = At(card);
    input.InjectDown(0, c);
    Frames();
    input.InjectMove(0, c + Vec2(0, 60));
    Frames();
    input.InjectMove(0, c + Vec2(0, 120));
    Frames();
    input.InjectUp(0, c + Vec2(0, 120));
    Frames();
    // Asserted, because front and back need a non-empty log. The number of drag events is left
    // open; everything between the first and last entry must be a drag.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "start@Card");
    EXPECT_EQ(log.back(), "end@Card");
    for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i], "drag@Card");
}

}  // namespace
