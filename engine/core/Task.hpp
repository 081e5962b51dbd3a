#pragma once
// Frame-driven tasks as C++20 coroutines, started on a component with Component::StartTask.
// A task runs at once up to its first co_await, then the runtime resumes it once per frame
// (after the updates) when what it waits for has come: Wait(s), NextFrame(), Until(pred), a load.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

class Task {
public:
    enum class WaitKind { None, Frame, Seconds, Predicate, Operation };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        long long frame = 0;   // Frame: resume once the frame number is past this
        double until = 0.0;    // Seconds: start time
        double seconds = 0.0;  // Seconds: duration in game seconds
        std::function<bool()> predicate;
        std::shared_ptr<AsyncOperation> operation;
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        bool Ready() const;
        // Frames come from a pool kept by size: starting a task allocates nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_;
};

// Resumes in the first frame at which at least `seconds` of game time have passed.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which `predicate` holds (at once if it already does).
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Task::Handle h) {
        h.promise().kind = Task::WaitKind::Predicate, h.promise().predicate = predicate;
    }
    void await_resume() const noexcept {}
};

// co_await on a scene-load operation resumes once it is done.
struct AwaitOperation {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline AwaitOperation operator co_await(std::shared_ptr<AsyncOperation> op) {
    return AwaitOperation{std::move(op)};
}

}  // namespace engine
