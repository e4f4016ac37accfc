#include "engine/core/main_thread_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace mk {

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

std::size_t MainThreadQueue::drain() {
    if (draining_) return 0;
    draining_ = true;
    {
        // Take the whole batch at once; the lock is not held while callbacks run, so they (and
        // other threads) may post freely. Those posts land in pending_ for the next drain.
        std::lock_guard lock(mutex_);
        running_.swap(pending_);
    }
    std::size_t ran = 0;
    for (auto& fn : running_) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread callback threw: ") + e.what());
        } catch (...) {
            Log::error("main-thread callback threw an unknown exception");
        }
        fn = nullptr;  // release captures now, not at the next drain
        ++ran;
    }
    running_.clear();
    draining_ = false;
    return ran;
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace mk
