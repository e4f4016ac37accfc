// Bullet's memory: every block Bullet takes comes from the physics module's free lists, a block
// it gives back serves the next request of its class, and a scene that touches, parts and steps
// as before takes nothing more from the heap.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/physics/bullet_memory.h"
#include "tests/engine/physics/physics_fixture.h"

namespace mk::test {
namespace {

class BulletMemory : public PhysicsTest {
protected:
    void playScene(int round);
};

TEST(BulletMemoryBlocks, ComeFromTheFreeListsAlignedAndAFreedOneServesTheNextOfItsClass) {
    ASSERT_TRUE(bt::memoryPooled());
    bt::keepSpare();
    const bt::MemoryFigures before = bt::memoryFigures();
    // Sizes in a small class, in a large one, and above the largest (from the heap each time).
    for (size_t size : {size_t{100}, size_t{20000}, size_t{600000}}) {
        SCOPED_TRACE(size);
        void* a = btAlignedAlloc(size, 16);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        static_cast<char*>(a)[size - 1] = 1;  // the whole block is Bullet's
        EXPECT_EQ(bt::memoryFigures().inUse, before.inUse + 1);
        btAlignedFree(a);
        EXPECT_EQ(bt::memoryFigures().inUse, before.inUse);
        void* b = btAlignedAlloc(size, 16);
        if (size < 200000) EXPECT_EQ(b, a) << "the freed block serves the next request";
        btAlignedFree(b);
    }
    const bt::MemoryFigures after = bt::memoryFigures();
    EXPECT_EQ(after.slabs, before.slabs) << "the store had room for these";
    EXPECT_EQ(after.largeBlocks, before.largeBlocks + 2);
}

// Compound bodies falling onto a floor and onto each other, joined pairs, a capsule walking
// through them: Bullet builds and frees pair algorithms, manifolds, solver rows and proxies.
void BulletMemory::playScene(int round) {
    std::vector<GameObject*> made;
    made.push_back(createFloor());
    Rigidbody* last = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* g = object("Crate" + std::to_string(round) + "_" + std::to_string(i),
                                 {static_cast<float>(i % 4) * 0.6f, 1.f + static_cast<float>(i) * 0.7f, 0});
        g->addComponent<BoxCollider>(Vec3{}, Vec3{0.5f, 0.5f, 0.5f});
        GameObject* arm = engine.createObject("Arm", g);
        arm->transform().setLocalPosition({0.4f, 0, 0});
        arm->addComponent<SphereCollider>(Vec3{}, 0.25f);
        Rigidbody* rb = g->addComponent<Rigidbody>();
        if (last && i % 2 == 1) g->addComponent<HingeJoint>()->connectedBody = Ref<Rigidbody>(last);
        last = rb;
        made.push_back(g);
    }
    GameObject* walker = object("Walker", {-3, 1, 0});
    auto* cc = walker->addComponent<CharacterController>();
    made.push_back(walker);
    const float dt = engine.time().fixedDeltaTime;
    for (int i = 0; i < 150; ++i) {
        cc->move({0.04f, -0.1f, 0});
        engine.frame(dt);
    }
    // Half of them parked and back, as a pool's objects are.
    for (size_t i = 1; i < made.size(); i += 2) world.park(*made[i]);
    engine.frame(dt);
    for (size_t i = 1; i < made.size(); i += 2) world.unpark(*made[i]);
    for (int i = 0; i < 30; ++i) engine.frame(dt);
    for (GameObject* g : made) engine.destroy(g);
    engine.frame(dt);
}

TEST_F(BulletMemory, ASceneMadeAndPlayedAgainTakesNothingMoreFromTheHeapAndGivesItsBlocksBack) {
    playScene(1);
    const bt::MemoryFigures first = bt::memoryFigures();  // Bullet's arrays keep what they grew to
    playScene(2);
    const bt::MemoryFigures second = bt::memoryFigures();
    EXPECT_EQ(second.slabs, first.slabs) << "the second round lives on the blocks the first gave back";
    EXPECT_EQ(second.heapBytes, first.heapBytes);
    EXPECT_EQ(second.inUse, first.inUse) << "every block the second round took came back";
    EXPECT_EQ(second.freeBlocks, first.freeBlocks) << "to the free lists";
}

}  // namespace
}  // namespace mk::test
