#pragma once
/// Runs the routines of all components. Owned by the Engine; components reach it through
/// Component::startRoutine. Not thread-safe: main thread only.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace mk {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by owner and runs it up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    /// Aborts one routine (no-op for an ended or empty handle).
    void stop(RoutineHandle h);
    /// Aborts every routine owned by owner.
    void stopAll(const Component& owner);
    bool running(RoutineHandle h) const;
    size_t runningCount() const { return running_; }

    /// Step 4 of the frame: resume frame, timed and condition waits that are due.
    void resumeFrame(double gameTime, double realTime, int64_t frame);
    /// After each physics step: resume the fixed-step waits.
    void resumeFixedStep();

    /// Clock values used when a wait is registered (set by the Engine each frame).
    void setClock(double gameTime, double realTime, int64_t frame) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
    }

    // Used by the awaitables.
    static RoutineScheduler* current() { return tlsScheduler_; }
    void parkCurrent(WaitKind kind, double amount, std::function<bool()> cond,
                     std::coroutine_handle<> leaf);
    void setCurrentLeaf(std::coroutine_handle<> leaf);
    void finishCurrent();
    /// True when the routine being run now has been aborted (its waits then unwind it).
    bool currentAborted() const {
        return current_ != UINT32_MAX && slots_[current_].state == State::Aborted;
    }

private:
    enum class State : uint8_t { Free, Running, Aborted };
    struct Slot {
        uint32_t generation = 1;
        State state = State::Free;
        bool executing = false;
        bool finished = false;
        WaitKind kind = WaitKind::None;
        const Component* owner = nullptr;
        std::shared_ptr<detail::LifeToken> ownerToken;
        std::coroutine_handle<> root;
        std::coroutine_handle<> leaf;
        double until = 0;
        int64_t frame = 0;
        uint64_t fixedStep = 0;
        std::function<bool()> condition;
    };

    void resumeSlot(uint32_t i);
    void release(uint32_t i);
    /// Aborts slot i: unwinds it now, or at its next wait if it is running.
    void abort(uint32_t i);
    bool ownerOk(const Slot& s) const;

    static constexpr size_t kRoomSlots = 256;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    uint32_t current_ = UINT32_MAX;
    double gameTime_ = 0, realTime_ = 0;
    int64_t frame_ = 0;
    uint64_t fixedStep_ = 0;
    static thread_local RoutineScheduler* tlsScheduler_;
};

}  // namespace mk
