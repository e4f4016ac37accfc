#pragma once
/// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
///
///   mk::Routine Door::open() {
///       co_await mk::waitSeconds(2.f);       // game time: stands still at time scale 0
///       co_await mk::waitRealSeconds(0.5f);  // real time: runs on during a pause
///       co_await mk::nextFrame();
///       co_await mk::nextFixedStep();        // after the next physics step
///       co_await mk::waitUntil([this] { return ready; });
///       co_await other();                    // runs a nested routine to its end
///   }
///   startRoutine(open());
///
/// A routine runs synchronously up to its first wait when started. Waits resume in step 4 of the
/// frame (fixed-step waits after the physics step). States: running, done, aborted. A routine is
/// aborted when its component's object is deactivated or destroyed, or by stopRoutine /
/// stopAllRoutines. Aborting resumes the routine at its wait with a RoutineAborted exception, so
/// it unwinds the normal way and its locals' destructors are the cleanup. (Destroying a frame
/// suspended inside a co_await is what GCC 12 gets wrong: it destroys the temporaries of that
/// expression twice. Unwinding through the expression destroys them once.) A routine aborted
/// while it runs goes on to its next wait and unwinds there. Code inside a routine must not
/// swallow RoutineAborted (a catch (...) that does not rethrow would keep it running).
/// Other exceptions escaping a routine are logged and end it; they never cross a frame.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/routine_frames.h"

namespace mk {

class Component;
class RoutineScheduler;

/// Thrown at a routine's wait to unwind it when it is aborted. Never escapes the routine.
struct RoutineAborted {};

namespace detail {
/// True when the routine being run by the scheduler has been aborted.
bool currentRoutineAborted() noexcept;
void throwIfRoutineAborted();
}  // namespace detail

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, FixedStep, Until };

/// The coroutine type returned by routine functions.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        // Frames come from the routine frame pool (routine_frames.h), not straight from the heap.
        static void* operator new(std::size_t size) { return detail::allocRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::freeRoutineFrame(frame, size);
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Awaiting a Routine runs it as a nested routine of the current one.
    bool await_ready() const noexcept {
        return !h_ || h_.done() || detail::currentRoutineAborted();
    }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const { detail::throwIfRoutineAborted(); }

private:
    Handle h_;
};

/// Identifies a started routine; stays safe to use after it ended.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

/// Awaitable that parks the running routine with a wait condition.
struct RoutineWait {
    WaitKind kind;
    double amount = 0;                  // seconds for the timed waits
    std::function<bool()> condition;    // for Until
    bool await_ready() const noexcept { return detail::currentRoutineAborted(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const { detail::throwIfRoutineAborted(); }
};

/// Waits the given seconds of game (scaled) time.
inline RoutineWait waitSeconds(double s) { return {WaitKind::GameTime, s, {}}; }
/// Waits the given seconds of real (unscaled) time.
inline RoutineWait waitRealSeconds(double s) { return {WaitKind::RealTime, s, {}}; }
/// Resumes in the next frame.
inline RoutineWait nextFrame() { return {WaitKind::Frame, 0, {}}; }
/// Resumes after the next physics step.
inline RoutineWait nextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
/// Resumes in the first frame in which condition() is true (checked once per frame).
inline RoutineWait waitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline RoutineWait waitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace mk
