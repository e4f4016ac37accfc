// The mobile network's callback thread: callbacks of both kinds run one after another in the
// order they were queued, also when more are queued at once than its ring has room for, and a
// queued event's handlers live until they have run, even when the ad that owned them is gone.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/ads/ad_event.h"
#include "engine/ads/callback_thread.h"

using namespace mk::ads;

namespace {
struct Note {
    std::vector<int>* seen;
    int n;
};
void noteDown(const void* p) {
    auto* note = static_cast<const Note*>(p);
    note->seen->push_back(note->n);
}
}  // namespace

TEST(CallbackThread, RunsEveryCallbackInOrderWhileTheQueueGrowsAndWraps) {
    CallbackThread t;
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::vector<int> seen, expected;
    // Three rounds: the first fills the ring far past its room while the thread is held up, the
    // later ones wrap round the grown ring.
    for (int round = 0; round < 3; ++round) {
        {
            std::lock_guard lock(m);
            open = false;
        }
        t.post([&] {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return open; });
        });
        for (int i = 0; i < 100; ++i) {
            const int n = round * 100 + i;
            expected.push_back(n);
            if (i % 2)
                t.post([&seen, n] { seen.push_back(n); });
            else
                t.post(std::make_shared<const Note>(Note{&seen, n}), &noteDown);
        }
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
        t.flush();
        EXPECT_EQ(seen, expected) << "round " << round;
    }
}

TEST(CallbackThread, AQueuedEventsHandlersOutliveTheirAd) {
    CallbackThread t;
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int fired = 0;
    std::weak_ptr<const AdEvent<>::Handlers> kept;
    t.post([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    });
    {
        std::optional<AdEvent<>> loaded(std::in_place);
        *loaded += [&fired] { ++fired; };
        AdEvent<> copy = *loaded;
        copy += [&fired] { fired += 10; };  // a copy's own handler stays its own
        EXPECT_EQ(loaded->size(), 1u);
        t.post(loaded->handlers(), [](const void* h) {
            AdEvent<>::fire(*static_cast<const AdEvent<>::Handlers*>(h));
        });
        kept = loaded->handlers();
        loaded.reset();  // the ad goes before the thread gets to its event
    }
    EXPECT_FALSE(kept.expired());
    {
        std::lock_guard lock(m);
        open = true;
    }
    cv.notify_all();
    t.flush();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(kept.expired());
}
