#include "engine/core/Task.hpp"

#include <mutex>
#include <new>
#include <type_traits>

#include "engine/core/Runtime.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define UPSWING_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UPSWING_ASAN 1
#endif
#endif
#ifdef UPSWING_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {
// Game time is a sum of frame deltas; this keeps 15 frames of 1/60 s equal to 0.25 s.
constexpr double kTimeSlack = 1e-7;

// Coroutine frames, kept by size class once their task has ended, for the next task of that
// class. Frames over the largest class come and go from the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB
constexpr std::size_t kKeptPerClass = 64;

struct FramePool {
    struct Free {
        Free* next;
    };
    std::mutex mutex;
    Free* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
};

// Never torn down: tasks that end during exit still give their frames back to it. Made in static
// storage and never destroyed, as not every C++ library's mutex has a trivial destructor.
FramePool& Frames() {
    alignas(FramePool) static unsigned char storage[sizeof(FramePool)];
    static FramePool* const pool = new (storage) FramePool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

// Under AddressSanitizer a kept frame is poisoned, so a use after its task ended is still caught;
// all but its link, where LeakSanitizer must still see the next kept frame.
void Poison(FramePool::Free* f, std::size_t n) {
#ifdef UPSWING_ASAN
    ASAN_POISON_MEMORY_REGION(f + 1, n - sizeof *f);
#else
    (void)f, (void)n;
#endif
}
void Unpoison(FramePool::Free* f, std::size_t n) {
#ifdef UPSWING_ASAN
    ASAN_UNPOISON_MEMORY_REGION(f + 1, n - sizeof *f);
#else
    (void)f, (void)n;
#endif
}
}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    const std::size_t bytes = (c + 1) * kGrain;
    FramePool& pool = Frames();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (FramePool::Free* f = pool.heads[c]) {
            Unpoison(f, bytes);
            pool.heads[c] = f->next;
            --pool.counts[c];
            return f;
        }
    }
    return ::operator new(bytes);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator delete(frame);
    FramePool& pool = Frames();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.counts[c] >= kKeptPerClass) return ::operator delete(frame);
    auto* f = static_cast<FramePool::Free*>(frame);
    f->next = pool.heads[c];
    pool.heads[c] = f;
    ++pool.counts[c];
    Poison(f, (c + 1) * kGrain);
}

bool Task::promise_type::Ready() const {
    switch (kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            return Runtime::Current().FrameCount() > frame;
        case WaitKind::Seconds:
            return Runtime::Current().Time() - until >= seconds - kTimeSlack;
        case WaitKind::Predicate:
            return !predicate || predicate();
        case WaitKind::Operation:
            return !operation || operation->IsDone();
    }
    return true;
}

void Wait::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.kind = Task::WaitKind::Seconds;
    p.until = Runtime::Current().Time();
    p.seconds = seconds;
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    h.promise().kind = Task::WaitKind::Frame;
    h.promise().frame = Runtime::Current().FrameCount();
}

bool AwaitOperation::await_ready() const noexcept {
    return !op || op->IsDone();
}

void AwaitOperation::await_suspend(Task::Handle h) const noexcept {
    h.promise().kind = Task::WaitKind::Operation;
    h.promise().operation = op;
}

}  // namespace engine
