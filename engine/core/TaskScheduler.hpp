#pragma once
// Runs the tasks of all components: resumes each once per frame when its wait is over,
// and ends them with their component.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Task.hpp"

namespace engine {

class Component;
struct LifeToken;

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    std::uint64_t Start(Component& owner, Task task);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    int CountFor(const Component& owner) const;
    int Count() const;
    // Resumes every task whose wait is over.
    void Tick();
    void Clear();

private:
    struct Slot {
        std::uint64_t id;
        const Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        Task::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    // Ended tasks' slots kept for the next ones, all made at the start: more tasks at once than
    // ever before (a pile of camera shakes late in a run) still allocate no slot.
    static constexpr std::size_t kSpareSlots = 64;
    void Resume(Slot& slot);
    void Compact();

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::unique_ptr<Slot>> spare_;  // slots of ended tasks, for the next ones
    std::uint64_t nextId_ = 1;
    int ticking_ = 0;
    bool stale_ = false;  // a slot was stopped since the last compaction
};

}  // namespace engine
