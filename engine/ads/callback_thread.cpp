/*
 * Runs queued callbacks one at a time on a worker thread, in posting order. Both post() forms feed
 * one ring guarded by mutex_; the worker takes a job out under the lock, runs it unlocked, then
 * reports when nothing is left. Destruction lets the worker drain the ring before joining it.
 */
#include "engine/ads/callback_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace mk::ads {

CallbackThread::CallbackThread() : ring_(32), thread_([this] { run(); }) {}

CallbackThread::~CallbackThread() {
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::post(std::function<void()> fn) {
    if (fn) push(Job{std::move(fn), nullptr, nullptr});
}

void CallbackThread::post(std::shared_ptr<const void> subject, void (*call)(const void*)) {
    if (call) push(Job{{}, std::move(subject), call});
}

void CallbackThread::push(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (queued_ == ring_.size()) {  // full: a ring twice the size, in order from its start
            std::vector<Job> bigger(ring_.size() * 2);
            // With 32 jobs and head_ at 5, slots 5 to 31 and then 0 to 4 move to 0 to 31, and the
            // new job lands in 32.
            for (size_t i = 0; i < queued_; ++i) bigger[i] = std::move(ring_[(head_ + i) % ring_.size()]);
            ring_.swap(bigger);
            head_ = 0;
        }
        ring_[(head_ + queued_) % ring_.size()] = std::move(job);
        ++queued_;
    }
    wake_.notify_one();
}

void CallbackThread::flush() {
    std::unique_lock lock(mutex_);
    // A running job has already left the ring, hence busy_. Calling this from a callback would
    // wait on itself forever.
    idle_.wait(lock, [this] { return queued_ == 0 && !busy_; });
}

void CallbackThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || queued_ > 0; });
        if (queued_ == 0) break;  // stopping, and everything queued has run
        Job job = std::move(ring_[head_]);
        ring_[head_] = Job{};
        head_ = (head_ + 1) % ring_.size();
        --queued_;
        busy_ = true;
        // Unlocked while the callback runs, so it can post more jobs itself.
        lock.unlock();
        try {
            if (job.call)
                job.call(job.subject.get());
            else
                job.fn();
        } catch (const std::exception& e) {
            Log::error(std::string("ad network callback threw: ") + e.what());
        } catch (...) {
            Log::error("ad network callback threw an unknown exception");
        }
        // Releases the captures and subject before busy_ clears, so they are gone when flush()
        // returns, and outside the lock.
        job = Job{};
        lock.lock();
        busy_ = false;
        if (queued_ == 0) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace mk::ads
