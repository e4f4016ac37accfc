/*
 * Checks a queue that lets other threads post callbacks for one thread to run by calling drain.
 * The tests cover the order of callbacks and those posted during a drain, then a callback that
 * throws, then posts racing with drains. drain returns how many callbacks it took, and the tests
 * use that count to show that none was lost or run twice.
 */
#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace mk {
namespace {

TEST(MainThreadQueueTest, DrainRunsQueuedCallbacksInOrderAndDefersNewOnes) {
    MainThreadQueue q;
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post([&] {
        ran.push_back(2);
        q.post([&] { ran.push_back(4); });  // posted during the drain: next drain
    });
    q.post([&] { ran.push_back(3); });
    q.post(nullptr);  // ignored
    EXPECT_EQ(q.size(), 3u);

    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.size(), 1u);

    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(q.drain(), 0u);
    EXPECT_EQ(q.size(), 0u);
}

TEST(MainThreadQueueTest, ThrowingCallbackIsLoggedAndTheRestStillRun) {
    Log::clear();
    Log::setEcho(false);
    MainThreadQueue q;
    int ran = 0;
    // Starts at 99 so that the 0 checked below can only come from the inner drain.
    std::size_t nested = 99;
    q.post([&] { ++ran; });
    q.post([] { throw std::runtime_error("asset gone"); });
    q.post([&] { nested = q.drain(); ++ran; });  // a drain inside a drain does nothing
    // The throwing callback counts as taken: 3 here, though ran reaches only 2.
    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(nested, 0u);
    EXPECT_TRUE(Log::contains("asset gone"));
    Log::clear();
    Log::resetEcho();
}

TEST(MainThreadQueueTest, PostsFromManyThreadsAllRunOnceInPerThreadOrder) {
    constexpr int kThreads = 4, kPerThread = 2000;
    MainThreadQueue q;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) q.post([&seen, t, i] { seen[t].push_back(i); });
            ++done;
        });
    std::size_t total = 0;
    while (done < kThreads) total += q.drain();  // drains race with the posts
    for (auto& th : threads) th.join();
    // The last writer may finish after the loop's final drain took its batch, so callbacks can
    // still be waiting. After the join no more can arrive, and this drain takes the rest.
    total += q.drain();

    EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

}  // namespace
}  // namespace mk
