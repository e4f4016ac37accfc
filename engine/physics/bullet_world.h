#pragma once
/// Private to the physics module: Bullet's broadphase and world as the physics world runs them,
/// with two shortcuts for what does not change from step to step. Neither changes anything
/// Bullet keeps: the trees, the pairs and their order, the stage lists and every box come out
/// as Bullet's own code would leave them (tests/engine/physics/test_bullet_world.cpp runs both
/// side by side).
///  - A box handed in again unchanged (a swaying hit zone inside its kept box, a capsule that
///    did not move) is filed without reading the proxy's tree node.
///  - The step's box update passes over a capsule whose object did not change since its box
///    was last made (a resting soldier, or one whose move made its box already).

#include <cstdint>
#include <vector>

#include "engine/physics/bullet_convert.h"

namespace mk::detail {

/// Bullet's broadphase, counting each box that leaves it (a resting capsule's remembered
/// neighbours then may be gone) and filing an unchanged box cheaply.
struct Broadphase : btDbvtBroadphase {
    uint64_t* removals = nullptr;  // counts destroyed proxies when set

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (removals) ++*removals;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    /// With the box the proxy has, Bullet's own setAabb reads the proxy's node in the moving
    /// tree only to find that it still holds the box (such a node always holds its proxy's box:
    /// it was made from it or grown around it), and leaves the trees and pairs as they are.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        auto* p = static_cast<btDbvtProxy*>(proxy);
        if (p->stage != STAGECOUNT && same(lo, p->m_aabbMin) && same(hi, p->m_aabbMax)) {
            rejoin(*p, lo, hi);
            return;
        }
        btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    }
    static bool same(const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    }
    /// What is left of Bullet's setAabb for an unchanged box in the moving tree: it counts the
    /// call and moves the proxy to the head of the current stage's list, which keeps it among
    /// the moving ones (left two steps untouched, it would join the standing tree).
    void rejoin(btDbvtProxy& p, const btVector3& lo, const btVector3& hi) {
        ++m_updates_call;
        btDbvtProxy*& from = m_stageRoots[p.stage];
        if (p.links[0]) p.links[0]->links[1] = p.links[1];
        else from = p.links[1];
        if (p.links[1]) p.links[1]->links[0] = p.links[0];
        p.m_aabbMin = lo;
        p.m_aabbMax = hi;
        p.stage = m_stageCurrent;
        btDbvtProxy*& head = m_stageRoots[m_stageCurrent];
        p.links[0] = nullptr;
        p.links[1] = head;
        if (head) head->links[0] = &p;
        head = &p;
    }
};

/// Bullet's world, whose per-step box update passes over a capsule (an object tagged
/// bt::kCapsule that never sleeps) that did not change since its box was made.
struct World : btDiscreteDynamicsWorld {
    World(btDispatcher* d, Broadphase& b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, &b, s, c), broadphase(b) {}

    /// A capsule's box as it was last made, and the object's change count then.
    struct Made {
        const btCollisionObject* object = nullptr;
        int revision = 0;  // Bullet's count of changes to the object's transform and shape
        btDbvtProxy* proxy = nullptr;
        btVector3 lo, hi;
    };
    Broadphase& broadphase;
    std::vector<Made> made;  // by place in Bullet's list of objects; a slot another object took since names the old one

    /// Notes o's box as just made from o as it is now (after updateSingleAabb).
    void noteMade(btCollisionObject& o) {
        const int at = o.getWorldArrayIndex();
        auto* p = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
        if (at < 0 || at >= m_collisionObjects.size() || m_collisionObjects[at] != &o || !p) return;
        if (o.getUserIndex2() != bt::kCapsule || o.getActivationState() != DISABLE_DEACTIVATION) return;
        // A box out of range is Bullet's to handle each step (it reports and leaves it).
        if (!((p->m_aabbMax - p->m_aabbMin).length2() < btScalar(1e12))) return;
        fit();
        made[at] = {&o, o.getUpdateRevisionInternal(), p, p->m_aabbMin, p->m_aabbMax};
    }
    void updateAabbs() override {
        fit();
        const int n = m_collisionObjects.size();
        for (int i = 0; i < n; ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            Made& m = made[i];
            // Unchanged since its box was made, and the box still the one made: Bullet would
            // make the same box again and hand it in.
            if (m.object == o && m.revision == o->getUpdateRevisionInternal() &&
                m.proxy->stage != Broadphase::STAGECOUNT && Broadphase::same(m.proxy->m_aabbMin, m.lo) &&
                Broadphase::same(m.proxy->m_aabbMax, m.hi)) {
                broadphase.rejoin(*m.proxy, m.lo, m.hi);
                continue;
            }
            m.object = nullptr;
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            updateSingleAabb(o);
            noteMade(*o);
        }
    }
    // An added object (or one filed again) has a new proxy, and may take a slot whose note
    // names it from before: every note goes. A removal only moves the last object into the
    // freed slot, whose note names another object.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        made.clear();
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void refreshBroadphaseProxy(btCollisionObject* o) override {
        made.clear();
        btDiscreteDynamicsWorld::refreshBroadphaseProxy(o);
    }

private:
    void fit() {
        const size_t n = m_collisionObjects.size();
        if (made.size() == n) return;
        if (made.capacity() < n) made.reserve(2 * n + 256);  // a steady step allocates nothing
        made.resize(n);
    }
};

}  // namespace mk::detail
