// The routine frame pool: an ended routine's frame is handed to the next routine of its size,
// frames too large to pool still work, a pooled frame is off limits until it is handed out again
// (under AddressSanitizer) yet never taken for a leak, and a thread's pooled frames go back to
// the heap when it exits (LeakSanitizer reports them otherwise).
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine_frames.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MK_TEST_ASAN 1
#endif
#endif
#ifdef MK_TEST_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

using namespace mk;

namespace {

struct Walker : Component {
    int steps = 0;
    void* where = nullptr;  // a local of the last `marked` routine: it lives in that routine's frame
    Routine marked() {
        int here = 0;
        where = &here;
        co_await nextFrame();
        steps += here + 1;
    }
    Routine walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await nextFrame();
            ++steps;
        }
    }
    // Its locals live across the wait, so they are part of the frame: too large to pool.
    Routine bigWalk() {
        std::array<char, 3 * detail::kLargestPooledFrame> scratch{};
        scratch[0] = 1;
        co_await nextFrame();
        steps += scratch[0] + scratch[scratch.size() - 1];
    }
};

class RoutineFrames : public ::testing::Test {
protected:
    void SetUp() override { walker = GameObject::create("walker")->addComponent<Walker>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60.f);
    }
    Engine engine;
    Walker* walker = nullptr;
};

TEST_F(RoutineFrames, AnEndedFrameIsTheNextRoutinesFrame) {
    walker->startRoutine(walker->marked());
    void* first = walker->where;
    frames(1);
    const size_t made = detail::routineFramesMade();
    const size_t pooled = detail::pooledRoutineFrames();
    walker->startRoutine(walker->marked());
    EXPECT_EQ(walker->where, first);
    EXPECT_EQ(detail::pooledRoutineFrames(), pooled - 1);
    frames(1);
    EXPECT_EQ(walker->steps, 2);
    EXPECT_EQ(detail::routineFramesMade(), made);
    EXPECT_EQ(detail::pooledRoutineFrames(), pooled);
    walker->steps = 0;

    // Many at once, run to their ends by the scheduler, then as many again: no new frames, and
    // each walks its own steps (a frame handed out twice would mix two routines' counters).
    for (int i = 0; i < 40; ++i) walker->startRoutine(walker->walk(3));
    const size_t madeForForty = detail::routineFramesMade();
    frames(4);
    EXPECT_EQ(walker->steps, 120);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    EXPECT_GE(detail::pooledRoutineFrames(), 40u);
    for (int i = 0; i < 40; ++i) walker->startRoutine(walker->walk(2));
    frames(3);
    EXPECT_EQ(walker->steps, 200);
    EXPECT_EQ(detail::routineFramesMade(), madeForForty);
}

TEST_F(RoutineFrames, StoppedAndOversizedRoutinesGiveTheirFramesBack) {
    // A stopped routine's frame is pooled as an ended one's is.
    walker->startRoutine(walker->walk(100));
    frames(1);
    const size_t pooled = detail::pooledRoutineFrames();
    walker->gameObject().setActive(false);
    EXPECT_EQ(detail::pooledRoutineFrames(), pooled + 1);
    walker->gameObject().setActive(true);

    // One too large for the pool comes from the heap, works, and leaves the pool as it was.
    walker->steps = 0;
    walker->startRoutine(walker->bigWalk());
    frames(2);
    EXPECT_EQ(walker->steps, 1);
    EXPECT_EQ(detail::pooledRoutineFrames(), pooled + 1);
}

TEST_F(RoutineFrames, APooledFrameIsOffLimitsUntilHandedOutAgain) {
#ifdef MK_TEST_ASAN
    walker->startRoutine(walker->marked());
    void* local = walker->where;
    EXPECT_FALSE(__asan_address_is_poisoned(local));
    frames(1);
    EXPECT_TRUE(__asan_address_is_poisoned(local));
    // Resting frames are not leaks: a leak check in mid-run (as the fuzzer makes after each
    // input) finds every pooled frame through the list.
    detail::reserveRoutineFrames(64, 4);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    walker->startRoutine(walker->marked());
    EXPECT_EQ(walker->where, local);
    EXPECT_FALSE(__asan_address_is_poisoned(local));
    frames(1);
    EXPECT_EQ(walker->steps, 2);
#else
    GTEST_SKIP() << "frames are poisoned only under AddressSanitizer";
#endif
}

TEST_F(RoutineFrames, EachThreadKeepsABoundedPoolAndFreesItAtExit) {
    // Frames made here and ended on a worker go to the worker's pool, which keeps at most its
    // bound of a class and gives the rest back; the pool goes when the worker ends.
    std::vector<Routine> routines;
    for (size_t i = 0; i < detail::kPooledFramesPerClass + 20; ++i) routines.push_back(walker->walk(1));
    size_t pooledThere = 0;
    std::thread worker([&] {
        routines.clear();
        pooledThere = detail::pooledRoutineFrames();
    });
    worker.join();
    EXPECT_EQ(pooledThere, detail::kPooledFramesPerClass);
}

}  // namespace
