#pragma once
/// The mobile network's callback thread: events are queued from the main thread and fired on
/// this thread, one after another in the order they were queued, as a real network's SDK fires
/// them from its own thread.
///
/// Destruction stops the thread after the callbacks already queued have run, and waits for it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mk::ads {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Queues fn to run on the callback thread. Any thread.
    void post(std::function<void()> fn);
    /// Blocks until every callback queued before this call has run (tests, shutdown).
    void flush();
    /// The callback thread's id.
    std::thread::id id() const { return thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace mk::ads
