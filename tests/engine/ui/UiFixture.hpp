#pragma once
// A runtime with Input (no SDL polling) and the UI system, on a fixed screen size.
#include <gtest/gtest.h>

#include <string>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIManager.hpp"
#include "engine/ui/UISystem.hpp"

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Screen::SetSize(1080, 1920);
        input.SetPollSdl(false);
        rt.AddSystem(&input);
        rt.AddSystem(&ui);
    }
    ~UiFixture() override {}

    engine::SceneObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        engine::SceneObject* o = rt.CreateObject(name);
        o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
        return o;
    }
    // A box of `size` with its centre at `pos` from the parent's bottom-left (reference units).
    engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                 engine::Vec2 size) {
        engine::SceneObject* o = rt.CreateObject(name);
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->AddComponent<engine::RectTransform>()->Place({0, 0}, pos, size);
        o->AddComponent<engine::Image>();
        return o;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
    }
    // Press and release at a top-left pixel, one frame each.
    void Tap(engine::Vec2 p) {
        input.InjectDown(0, p);
        Frames();
        input.InjectUp(0, p);
        Frames();
    }

    engine::Runtime rt;
    engine::TraceRecorder trace;  // after the runtime: it listens to that runtime's trace
    engine::Input input;
    engine::UISystem ui;
};

}  // namespace uitest
