#pragma once
/// An event of an ad network: a list of handlers called in the order they were added.
///
/// Networks may fire their events on a thread of their own (the mobile network does), so
/// handlers must be added before the network can fire them (right after the ad object is made,
/// before its first load) and never while it may be firing. A handler runs on the network's
/// thread and must hand anything that touches the game over to the main thread.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mk::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Handlers = std::vector<Handler>;

    /// Adds a handler (empty ones are ignored). Copies of an event share its handlers until one
    /// of them gets another handler.
    AdEvent& operator+=(Handler h) {
        if (!h) return *this;
        if (!handlers_ || handlers_.use_count() > 1)
            handlers_ = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
        handlers_->push_back(std::move(h));
        return *this;
    }
    /// Calls every handler with the event's arguments.
    void fire(Args... args) const {
        if (handlers_) fire(*handlers_, args...);
    }
    static void fire(const Handlers& handlers, Args... args) {
        for (const auto& h : handlers) h(args...);
    }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    size_t size() const { return handlers_ ? handlers_->size() : 0; }
    /// The handlers as they are now, kept alive for a firing that comes later (no copy is made).
    std::shared_ptr<const Handlers> handlers() const { return handlers_; }

private:
    std::shared_ptr<Handlers> handlers_;
};

}  // namespace mk::ads
