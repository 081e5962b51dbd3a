#pragma once
// The state of the engine's services (the settings, the trace, the panel manager, the random
// generator, the stand-in ad network...) and of the game's single instances: one of each type,
// made on first use and held by the runtime, destroyed with it, after its systems, newest first.
// Nothing of it outlives the runtime, so the next one starts clean.
//
//     Settings& settings = engine::Services::Get<SettingsState>();   // made if need be
//     if (auto* told = engine::Services::Find<Told>()) ...            // null if not made yet
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/KindTable.hpp"

namespace engine {

// One runtime's services. Safe from any thread: a made one is read without a lock, and making one
// is serialised, so two threads asking at once get the same one, made once.
class ServiceTable {
public:
    ServiceTable() = default;
    ~ServiceTable();
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    template <class T>
    T& Get() {
        if (AnyService* made = slots_.Find(KindOf<T>())) [[likely]]
            return static_cast<Box<T>*>(made)->value;
        return static_cast<Box<T>&>(Make(KindOf<T>(), &New<T>)).value;
    }
    template <class T>
    T* Find() const {
        AnyService* made = slots_.Find(KindOf<T>());
        return made ? &static_cast<Box<T>*>(made)->value : nullptr;
    }

    // Destroys every service, newest first; one asked for while another goes is made again and
    // goes in turn.
    void Clear();

private:
    struct AnyService {
        virtual ~AnyService() = default;
    };
    template <class T>
    struct Box final : AnyService {
        T value{};
    };
    template <class T>
    static std::unique_ptr<AnyService> New() {
        return std::make_unique<Box<T>>();
    }
    // Makes the service of `kind` under the lock unless another thread has just made it. A
    // service's constructor may ask for others, so the lock is recursive.
    AnyService& Make(Kind kind, std::unique_ptr<AnyService> (*make)());

    // Fixed in size, so that a read never meets a table being grown; null where none is made.
    KindTable<AnyService*> slots_;
    std::vector<std::unique_ptr<AnyService>> order_;  // in the order made
    std::recursive_mutex mutex_;
};

// The current runtime's services.
struct Services {
    // Needs a runtime (a missing one is a fault).
    static ServiceTable& Table();
    // Null without a runtime.
    static ServiceTable* FindTable();

    template <class T>
    static T& Get() {
        return Table().Get<T>();
    }
    // Null for one not made yet, or with no runtime.
    template <class T>
    static T* Find() {
        ServiceTable* table = FindTable();
        return table ? table->Find<T>() : nullptr;
    }
};

}  // namespace engine
