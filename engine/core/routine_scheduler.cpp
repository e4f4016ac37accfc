#include "engine/core/routine_scheduler.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_frames.h"

namespace mk {

thread_local RoutineScheduler* RoutineScheduler::tlsScheduler_ = nullptr;

// --- coroutine plumbing ---------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto cont = h.promise().continuation) {
        // A nested routine ended: its parent goes on at once.
        if (auto* s = RoutineScheduler::current()) s->setCurrentLeaf(cont);
        return cont;
    }
    if (auto* s = RoutineScheduler::current()) s->finishCurrent();
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const RoutineAborted&) {
        // The normal end of an aborted routine.
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    if (auto* s = RoutineScheduler::current()) s->setCurrentLeaf(h_);
    return h_;
}

namespace detail {
bool currentRoutineAborted() noexcept {
    RoutineScheduler* s = RoutineScheduler::current();
    return s && s->currentAborted();
}
void throwIfRoutineAborted() {
    if (currentRoutineAborted()) throw RoutineAborted{};
}
}  // namespace detail

void RoutineWait::await_suspend(std::coroutine_handle<> h) {
    if (auto* s = RoutineScheduler::current())
        s->parkCurrent(kind, amount, std::move(condition), h);
}

// --- scheduler ------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() {
    // Most routines' frames are a few hundred bytes: have some of each size ready.
    detail::prewarmRoutineFrames(4, 1024);
    // And room for as many routines at once as a busy mission runs, so a routine started in
    // play (an effect's sprite animation) does not grow the slot list.
    slots_.reserve(kRoomSlots);
    free_.reserve(kRoomSlots);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.state != State::Free && s.root) s.root.destroy();
}

bool RoutineScheduler::ownerOk(const Slot& s) const {
    if (!s.ownerToken || !s.ownerToken->alive) return false;
    return s.owner->gameObject().activeInHierarchy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        free_.reserve(slots_.capacity());  // so ending a routine never grows the free list
    }
    Slot& s = slots_[i];
    s.state = State::Running;
    s.owner = &owner;
    s.ownerToken = owner.lifeToken();
    s.root = routine.release();
    s.leaf = s.root;
    s.kind = WaitKind::None;
    s.finished = false;
    ++running_;
    RoutineHandle h{i, s.generation};
    resumeSlot(i);
    return h;
}

void RoutineScheduler::resumeSlot(uint32_t i) {
    RoutineScheduler* prevSched = tlsScheduler_;
    uint32_t prev = current_;
    tlsScheduler_ = this;
    current_ = i;
    {
        Slot& s = slots_[i];
        s.kind = WaitKind::None;
        s.executing = true;
        std::coroutine_handle<> leaf = s.leaf;
        leaf.resume();  // may start routines, which may grow slots_
    }
    Slot& s = slots_[i];
    s.executing = false;
    current_ = prev;
    tlsScheduler_ = prevSched;
    if (s.finished)
        release(i);
    else if (s.state == State::Aborted)
        abort(i);  // aborted while it ran: it is parked at a wait now, unwind it from there
}

void RoutineScheduler::abort(uint32_t i) {
    Slot& s = slots_[i];
    if (s.state == State::Free) return;
    s.state = State::Aborted;
    if (s.executing) return;  // it unwinds at its next wait
    // Resume it: its wait throws RoutineAborted and it unwinds to its end. A routine that keeps
    // waiting anyway (it swallowed the exception) gets a few more chances, then its frame goes.
    for (int tries = 0; tries < 4 && !slots_[i].finished; ++tries) {
        RoutineScheduler* prevSched = tlsScheduler_;
        uint32_t prev = current_;
        tlsScheduler_ = this;
        current_ = i;
        slots_[i].executing = true;
        std::coroutine_handle<> leaf = slots_[i].leaf;
        leaf.resume();
        slots_[i].executing = false;
        current_ = prev;
        tlsScheduler_ = prevSched;
    }
    if (!slots_[i].finished) Log::error("a routine did not end when it was stopped; its frame was freed");
    release(i);
}

void RoutineScheduler::release(uint32_t i) {
    Slot& s = slots_[i];
    if (s.state == State::Free) return;
    std::coroutine_handle<> root = s.root;
    s.root = {};
    s.leaf = {};
    s.condition = nullptr;
    s.ownerToken.reset();
    s.owner = nullptr;
    s.state = State::Free;
    ++s.generation;
    --running_;
    free_.push_back(i);
    if (root) root.destroy();  // runs the locals' destructors: the routine's cleanup
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (!h.valid() || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    if (s.generation != h.generation || s.state != State::Running) return;
    abort(h.index);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Running && slots_[i].owner == &owner) abort(i);
}

bool RoutineScheduler::running(RoutineHandle h) const {
    return h.valid() && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
           slots_[h.index].state == State::Running;
}

void RoutineScheduler::parkCurrent(WaitKind kind, double amount, std::function<bool()> cond,
                                   std::coroutine_handle<> leaf) {
    if (current_ == UINT32_MAX) return;
    Slot& s = slots_[current_];
    s.kind = kind;
    s.leaf = leaf;
    s.frame = frame_;
    s.fixedStep = fixedStep_;
    s.condition = std::move(cond);
    if (kind == WaitKind::GameTime) s.until = gameTime_ + amount;
    if (kind == WaitKind::RealTime) s.until = realTime_ + amount;
}

void RoutineScheduler::setCurrentLeaf(std::coroutine_handle<> leaf) {
    if (current_ != UINT32_MAX) slots_[current_].leaf = leaf;
}

void RoutineScheduler::finishCurrent() {
    if (current_ != UINT32_MAX) slots_[current_].finished = true;
}

void RoutineScheduler::resumeFrame(double gameTime, double realTime, int64_t frame) {
    setClock(gameTime, realTime, frame);
    // Only routines that existed before this pass; those parked during it wait for a later frame.
    const size_t n = slots_.size();
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Running || s.executing || s.frame >= frame) continue;
        bool due = false;
        switch (s.kind) {
            case WaitKind::Frame: due = true; break;
            case WaitKind::GameTime: due = gameTime >= s.until; break;
            case WaitKind::RealTime: due = realTime >= s.until; break;
            case WaitKind::Until: due = !s.condition || s.condition(); break;
            default: break;
        }
        if (!due) continue;
        if (!ownerOk(slots_[i])) {
            abort(i);
            continue;
        }
        resumeSlot(i);
    }
}

void RoutineScheduler::resumeFixedStep() {
    ++fixedStep_;
    const size_t n = slots_.size();
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Running || s.executing || s.kind != WaitKind::FixedStep ||
            s.fixedStep >= fixedStep_)
            continue;
        if (!ownerOk(s)) {
            abort(i);
            continue;
        }
        resumeSlot(i);
    }
}

}  // namespace mk
