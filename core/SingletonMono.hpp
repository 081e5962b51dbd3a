#pragma once
// A scene component that serves as a single instance: found among the components of the
// loaded scenes on first use, or added to an object named after the class when none exists.
// Returns null once the application is quitting. What it finds is kept by the runtime.
#include <mutex>
#include <string>

#include "core/TypeName.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"

namespace Tarvel {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* Instatnce() {
        if (IsClosing()) return nullptr;
        State& state = engine::Services::Get<State>();
        std::lock_guard<std::mutex> lock(state._syncobj);
        if (!state._instance) {
            auto found = engine::Objects::OfType<T>();
            if (!found.empty()) state._instance = found.front();
            if (found.size() >= 2)
                engine::Log::Error("There is more than one " + ShortTypeName<T>() + " in the scene.");
            if (!state._instance) {
                const std::string name = FullTypeName<T>();
                engine::SceneObject* holder = engine::Objects::Find(name);
                if (!holder) holder = engine::Objects::Create(name);
                struct Maker : T {
                    Maker() : T() {}
                };
                state._instance = static_cast<T*>(holder->AddComponent<Maker>());
            }
        }
        return state._instance.Get();
    }

    // Whether the running application has begun to quit; a later runtime starts afresh.
    static bool IsClosing() {
        if (!engine::HasRuntime()) return false;
        const State* state = engine::Services::Find<State>();
        return state && state->appIsClosing;
    }

protected:
    SingletonMono() = default;
    void OnApplicationQuit() override { engine::Services::Get<State>().appIsClosing = true; }

private:
    // Held by the runtime, so it goes with the run it belongs to.
    struct State {
        engine::Ref<T> _instance;
        std::mutex _syncobj;
        bool appIsClosing = false;
    };
};

}  // namespace Tarvel
