#pragma once
/// Callbacks handed to the main thread from worker threads (asset loads, ad callbacks, ...).
///
/// Any thread may post(); only the main thread calls drain(), once per frame at the end of the
/// frame. A drain runs exactly the callbacks that were queued when it started, in posting order;
/// callbacks posted while it runs (by a callback or by another thread) wait for the next drain,
/// so a callback that re-posts itself cannot stall a frame.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace mk {

/// A thread-safe FIFO of callbacks run on the main thread.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Queues fn to run on the main thread at the next drain. Thread-safe. The queue owns fn
    /// until it has run (or until the queue is destroyed). Empty functions are ignored.
    void post(std::function<void()> fn);

    /// Main thread only. Runs the callbacks queued before this call, oldest first, and returns
    /// how many ran. A callback that throws is reported in the log and the rest still run.
    /// Calling drain() from inside a callback does nothing and returns 0.
    std::size_t drain();

    /// Number of callbacks waiting for a drain. Thread-safe.
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;  // main thread only; reused between drains
    bool draining_ = false;                       // main thread only
};

}  // namespace mk
