#pragma once
// A scene component that serves as a single instance: found among the components of the
// loaded scenes on first use, or added to an object named after the class when none exists.
// Returns null once the application is quitting.
#include <mutex>
#include <string>

#include "core/TypeName.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"

namespace Tarvel {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* Instatnce() {
        if (IsClosing()) return nullptr;
        std::lock_guard<std::mutex> lock(_syncobj);
        if (!_instance) {
            engine::Runtime& rt = engine::Runtime::Current();
            auto found = rt.FindObjectsOfType<T>();
            if (!found.empty()) _instance = found.front();
            if (found.size() >= 2)
                engine::Log::Error("There is more than one " + ShortTypeName<T>() + " in the scene.");
            if (!_instance) {
                const std::string name = FullTypeName<T>();
                engine::SceneObject* holder = rt.Find(name);
                if (!holder) holder = rt.CreateObject(name);
                struct Maker : T {
                    Maker() : T() {}
                };
                _instance = static_cast<T*>(holder->AddComponent<Maker>());
            }
        }
        return _instance.Get();
    }

    // Whether the running application has begun to quit; a later run (tests make many) starts afresh.
    static bool IsClosing() {
        return appIsClosing && engine::Runtime::Exists() && engine::Runtime::Current().Id() == _closingRun;
    }

protected:
    SingletonMono() = default;
    void OnApplicationQuit() override {
        appIsClosing = true;
        _closingRun = engine::Runtime::Current().Id();
    }

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _syncobj;
    static inline bool appIsClosing = false;
    static inline std::uint64_t _closingRun = 0;
};

}  // namespace Tarvel
