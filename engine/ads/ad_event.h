#pragma once
/// An event of an ad network: a list of handlers called in the order they were added.
///
/// Networks may fire their events on a thread of their own (the mobile network does), so
/// handlers must be added before the network can fire them (right after the ad object is made,
/// before its first load) and never while it may be firing. A handler runs on the network's
/// thread and must hand anything that touches the game over to the main thread.

#include <functional>
#include <utility>
#include <vector>

namespace mk::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler (empty ones are ignored).
    AdEvent& operator+=(Handler h) {
        if (h) handlers_.push_back(std::move(h));
        return *this;
    }
    /// Calls every handler with the event's arguments.
    void fire(Args... args) const {
        for (const auto& h : handlers_) h(args...);
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace mk::ads
