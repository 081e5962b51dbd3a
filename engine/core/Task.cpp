#include "engine/core/Task.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
// Game time is a sum of frame deltas; this keeps 15 frames of 1/60 s equal to 0.25 s.
constexpr double kTimeSlack = 1e-7;
}  // namespace

bool Task::promise_type::Ready() const {
    switch (kind) {
        case WaitKind::None: return true;
        case WaitKind::Frame: return Runtime::Current().FrameCount() > frame;
        case WaitKind::Seconds: return Runtime::Current().Time() - until >= seconds - kTimeSlack;
        case WaitKind::Predicate: return !predicate || predicate();
        case WaitKind::Operation: return !operation || operation->IsDone();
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

bool AwaitOperation::await_ready() const noexcept { return !op || op->IsDone(); }

void AwaitOperation::await_suspend(Task::Handle h) const noexcept {
    h.promise().kind = Task::WaitKind::Operation;
    h.promise().operation = op;
}

}  // namespace engine
