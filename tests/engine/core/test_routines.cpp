// Routines: waits in game time, real time, frames, physics steps and conditions; nesting; and
// the rules that stop them (deactivation, destruction, stop calls).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

using namespace mk;

namespace {

// Routines that leave their progress in `stage`, so a test can tell from outside how far a body
// got. The tests start them through the component, advance the engine frame by frame, then read
// `stage`, `cleaned` and the scheduler's running count.
struct Host : Component {
    int stage = 0;
    bool cleaned = false;
    // Sets the flag when the routine's locals are destroyed, whether the body ends or is aborted
    // while waiting. The flag lies inside the component, so the routine's frame has to go before
    // the component's memory does.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    Routine gameWait(double s) {
        stage = 1;
        co_await waitSeconds(s);
        stage = 2;
    }
    Routine realWait(double s) {
        stage = 1;
        co_await waitRealSeconds(s);
        stage = 2;
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            ++stage;
        }
    }
    Routine guarded() {
        Guard g{&cleaned};
        co_await waitSeconds(100);
        // Reached only if the 100-second wait completes, so 99 marks a routine that was wrongly
        // resumed.
        stage = 99;
    }
    Routine inner() {
        co_await waitSeconds(0.5);
        stage += 10;
    }
    Routine outer() {
        co_await inner();
        stage += 1;
        co_await inner();
        stage += 1;
    }
    Routine fixed() {
        co_await nextFixedStep();
        stage = 1;
    }
    bool ready = false;
    Routine until() {
        // The condition reads `ready` through the component on later frames, so the component must
        // outlive the wait.
        co_await waitUntil([this] { return ready; });
        stage = 1;
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override { host = GameObject::create("host")->addComponent<Host>(); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.55 s gives 33.5, cut to 33 frames of
        // 1/60 s.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.frame(1.f / 60.f);
    }
    // Built with the fixture, so it already exists when SetUp creates the host object.
    Engine engine;
    Host* host = nullptr;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    host->startRoutine(host->gameWait(1));
    EXPECT_EQ(host->stage, 1);
}

TEST_F(Routines, GameWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    engine.setTimeScale(0.f);
    Host* other = GameObject::create("other")->addComponent<Host>();
    host->startRoutine(host->gameWait(0.5));
    other->startRoutine(other->realWait(0.5));
    run(1.0);
    EXPECT_EQ(host->stage, 1);
    EXPECT_EQ(other->stage, 2);
    engine.setTimeScale(1.f);
    // 33 frames are about 0.55 s of game time, just past the 0.5 s wait, none of which elapsed
    // during the 60 frames at scale zero.
    run(0.55);
    EXPECT_EQ(host->stage, 2);
}

TEST_F(Routines, GameWaitAtHalfSpeedTakesTwiceTheRealTime) {
    engine.setTimeScale(0.5f);
    host->startRoutine(host->gameWait(1.0));
    // 114 frames at half speed make 0.95 s of game time, short of the 1 s wait; the 9 frames below
    // bring it to 1.025 s.
    run(1.9);
    EXPECT_EQ(host->stage, 1);
    run(0.15);
    EXPECT_EQ(host->stage, 2);
}

TEST_F(Routines, OneFramePerWait) {
    host->startRoutine(host->frames(3));
    EXPECT_EQ(host->stage, 0);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(host->stage, 1);
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(host->stage, 3);
    // The third resume also leaves the loop, so the routine ends within that same frame.
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, DeactivationStopsAndCleansUp) {
    host->startRoutine(host->guarded());
    EXPECT_EQ(engine.routines().runningCount(), 1u);
    host->gameObject().setActive(false);
    EXPECT_TRUE(host->cleaned);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    host->gameObject().setActive(true);
    // 200 s is well past the guarded wait of 100 s, so a routine that had survived would have set
    // `stage` to 99 by now.
    run(200);
    EXPECT_NE(host->stage, 99) << "a stopped routine never resumes";
}

TEST_F(Routines, DisablingTheComponentAloneDoesNotStopThem) {
    host->startRoutine(host->gameWait(0.1));
    host->setEnabled(false);
    run(0.2);
    EXPECT_EQ(host->stage, 2);
}

TEST_F(Routines, DestructionStopsThem) {
    host->startRoutine(host->guarded());
    // The count is read after a further frame, and `host` is not used again because its object has
    // been destroyed.
    engine.destroy(&host->gameObject());
    engine.frame(1.f / 60.f);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, StartedOnAnInactiveObjectDoesNothing) {
    host->gameObject().setActive(false);
    RoutineHandle h = host->startRoutine(host->gameWait(0.1));
    EXPECT_FALSE(h.valid());
    // Calling `gameWait` only creates the routine; its body starts inside `startRoutine`, which
    // here never runs it, so not even the first assignment happens.
    EXPECT_EQ(host->stage, 0);
}

TEST_F(Routines, StopOneAndStopAll) {
    RoutineHandle a = host->startRoutine(host->guarded());
    host->startRoutine(host->gameWait(5));
    host->stopRoutine(a);
    EXPECT_TRUE(host->cleaned);
    EXPECT_FALSE(engine.routines().running(a));
    EXPECT_EQ(engine.routines().runningCount(), 1u);
    host->stopAllRoutines();
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    host->stopRoutine(a);  // an ended handle is harmless
}

TEST_F(Routines, NestedRoutinesRunToTheirEnd) {
    host->startRoutine(host->outer());
    run(0.6);
    // By 0.6 s the first inner wait has added 10 and the outer body 1, and the second inner wait
    // is under way. It ends near 1.0 s, giving 22 by 1.2 s.
    EXPECT_EQ(host->stage, 11);
    run(0.6);
    EXPECT_EQ(host->stage, 22);
}

TEST_F(Routines, FixedStepAndConditionWaits) {
    engine.time().fixedDeltaTime = 0.05f;
    host->startRoutine(host->fixed());
    // 0.01 s is shorter than the 0.05 s step, so no physics step falls due in this frame.
    engine.frame(0.01f);  // no step yet
    EXPECT_EQ(host->stage, 0);
    engine.frame(0.05f);
    EXPECT_EQ(host->stage, 1);

    // Both routines write 1, so the value left by the first must be cleared.
    host->stage = 0;
    host->startRoutine(host->until());
    run(0.5);
    EXPECT_EQ(host->stage, 0);
    host->ready = true;
    engine.frame(1.f / 60.f);
    EXPECT_EQ(host->stage, 1);
}

// Aborting a routine parked inside a nested routine or on a wait whose condition captures a
// shared pointer releases everything exactly once (GCC 12 destroys the temporaries of a
// co_await twice when a suspended frame is simply destroyed).
TEST(RoutineErrors, AbortWhileParkedReleasesCapturesOnce) {
    Engine engine;
    struct Nested : Component {
        int done = 0;
        Routine inner() {
            co_await waitSeconds(10);
            ++done;
        }
        Routine outer() {
            co_await inner();
            ++done;
        }
        Routine captured(std::shared_ptr<int> p) {
            co_await waitUntil([p] { return *p > 0; });
            ++done;
        }
        Routine selfStop() {
            gameObject().setActive(false);  // aborts this very routine while it runs
            co_await nextFrame();
            ++done;
        }
    };
    auto* h = GameObject::create("h")->addComponent<Nested>();
    auto p = std::make_shared<int>(0);
    h->startRoutine(h->outer());
    h->startRoutine(h->captured(p));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(p.use_count(), 3);  // here, the routine's parameter and the wait's capture
    h->gameObject().setActive(false);
    // Only the local pointer is left: a missed release would keep the count higher, a double one
    // would push it too low.
    EXPECT_EQ(p.use_count(), 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    h->gameObject().setActive(true);
    // The body runs at once up to its first wait, so the deactivation happens inside this call and
    // the count is zero before another frame passes.
    h->startRoutine(h->selfStop());
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(h->done, 0);
}

TEST(RoutineErrors, AnExceptionEndsOnlyThatRoutine) {
    Engine engine;
    struct Thrower : Component {
        int after = 0;
        Routine boom() {
            // Waiting first makes the throw happen while the engine resumes the routine in
            // `frame`, not inside `startRoutine`.
            co_await nextFrame();
            throw std::runtime_error("bad data");
        }
    };
    auto* t = GameObject::create("t")->addComponent<Thrower>();
    t->startRoutine(t->boom());
    EXPECT_NO_THROW(engine.frame(1.f / 60.f));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
