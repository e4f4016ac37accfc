// The reuse pool's end of frame: what it retires and when instances drop out of it.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "game/core/reuse_pool.h"

namespace mk::test {
namespace {

class PoolTest : public ::testing::Test {
protected:
    Engine engine;
    ReusePool& pool = ReusePool::of(engine);
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
        TemplateLibrary::of(engine).addSource("Round", R"({"name": "Round", "children": [{"name": "Tip"}]})");
    }
    void TearDown() override { Log::resetEcho(); }
    void frame() { engine.frame(1.f / 60.f); }
};

TEST_F(PoolTest, RetiresWhatIsHandedOutAndDropsWhatDies) {
    pool.reserve("Round", 3);
    ASSERT_EQ(pool.size(), 3u);
    frame();  // nothing handed out, nothing died: all stay
    EXPECT_EQ(pool.size(), 3u);

    // Handed out and released: parked again at the end of the frame, and handed out again next.
    GameObject* a = pool.take("Round", {1, 2, 3}, Quat::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(pool.inUse(a));
    pool.release(a);
    frame();
    EXPECT_FALSE(pool.inUse(a));
    EXPECT_EQ(pool.take("Round", {}, Quat::identity()), a);

    // One made on demand when none rests, released later.
    GameObject* b = pool.take("Round", {}, Quat::identity());
    GameObject* c = pool.take("Round", {}, Quat::identity());
    GameObject* d = pool.take("Round", {}, Quat::identity());
    ASSERT_TRUE(b && c && d);
    EXPECT_EQ(pool.size(), 4u);
    pool.release(d, 0.05f);
    frame();
    EXPECT_TRUE(pool.inUse(d)) << "its delay has not passed";
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(pool.inUse(d));

    // Destroyed from outside, handed out or resting: gone from the pool at the end of the frame
    // it dies in, and never handed out again.
    engine.destroy(b);
    engine.destroy(d);
    frame();
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_FALSE(pool.holds(b));
    EXPECT_EQ(pool.count("Round"), 2u);
    pool.release(a);
    pool.release(c);
    frame();
    EXPECT_FALSE(pool.inUse(a));
    EXPECT_FALSE(pool.inUse(c));
    EXPECT_EQ(pool.size(), 2u);
}

}  // namespace
}  // namespace mk::test
