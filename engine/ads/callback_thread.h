#pragma once
/// The mobile network's callback thread: events are queued from the main thread and fired on
/// this thread, one after another in the order they were queued, as a real network's SDK fires
/// them from its own thread.
///
/// Destruction stops the thread after the callbacks already queued have run, and waits for it.
/// The queue keeps its room, so posting allocates nothing once it has held as many callbacks at
/// once as now (it starts with room for 32); the plain-function form allocates nothing else.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mk::ads {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Queues fn to run on the callback thread. Any thread.
    void post(std::function<void()> fn);
    /// Queues call(subject.get()) to run on the callback thread, keeping subject alive until
    /// then. Any thread.
    void post(std::shared_ptr<const void> subject, void (*call)(const void*));
    /// Blocks until every callback queued before this call has run (tests, shutdown).
    void flush();
    /// The callback thread's id.
    std::thread::id id() const { return thread_.get_id(); }

private:
    struct Job {
        std::function<void()> fn;
        std::shared_ptr<const void> subject;
        void (*call)(const void*) = nullptr;
    };
    void push(Job job);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> ring_;  // a ring of queued jobs: `queued_` of them from `head_` on
    size_t head_ = 0;
    size_t queued_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace mk::ads
