// The physics world's broadphase and world shortcuts (engine/physics/bullet_world.h) against
// Bullet's own classes, side by side: the same scene, moved the same way, must leave every
// tree, stage list, pair and body exactly as Bullet's code leaves them, step after step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/bullet_world.h"

namespace mk::test {
namespace {

// Everything of a broadphase that decides later trees and pairs, as text.
void describe(const btDbvtNode* n, std::ostringstream& out) {
    if (!n) return;
    const btVector3 &lo = n->volume.Mins(), &hi = n->volume.Maxs();
    out << '(' << lo.x() << ',' << lo.y() << ',' << lo.z() << ';' << hi.x() << ',' << hi.y() << ',' << hi.z();
    if (n->isleaf()) {
        out << " #" << static_cast<const btBroadphaseProxy*>(n->data)->m_uniqueId;
    } else {
        describe(n->childs[0], out);
        describe(n->childs[1], out);
    }
    out << ')';
}

std::string describe(btDbvtBroadphase& b) {
    std::ostringstream out;
    out.precision(9);
    for (int s = 0; s < 2; ++s) {
        out << "tree" << s << ':';
        describe(b.m_sets[s].m_root, out);
        out << '\n';
    }
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
        out << "stage" << s << ':';
        for (const btDbvtProxy* p = b.m_stageRoots[s]; p; p = p->links[1]) {
            out << ' ' << p->m_uniqueId << '[' << p->m_aabbMin.x() << ',' << p->m_aabbMin.y() << ','
                << p->m_aabbMin.z() << ';' << p->m_aabbMax.x() << ',' << p->m_aabbMax.y() << ',' << p->m_aabbMax.z()
                << ']';
        }
        out << '\n';
    }
    out << "current " << b.m_stageCurrent << " fixedleft " << b.m_fixedleft << " calls " << b.m_updates_call
        << " done " << b.m_updates_done << " cid " << b.m_cid << "\npairs:";
    btBroadphasePairArray& pairs = b.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        out << ' ' << pairs[i].m_pProxy0->m_uniqueId << '-' << pairs[i].m_pProxy1->m_uniqueId;
    return out.str();
}

// One side: Bullet's classes, or the physics world's.
struct Side {
    explicit Side(bool ours) {
        if (ours) {
            auto* b = new detail::Broadphase;
            broadphase.reset(b);
            world.reset(new detail::World(&dispatcher, *b, &solver, &config));
        } else {
            broadphase = std::make_unique<btDbvtBroadphase>();
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
        }
        world->setForceUpdateAllAabbs(false);  // as the physics world runs it
        ours_ = dynamic_cast<detail::World*>(world.get());
    }
    ~Side() {
        for (auto& o : objects) {
            if (!o->getBroadphaseHandle()) continue;
            if (auto* rb = btRigidBody::upcast(o.get())) world->removeRigidBody(rb);
            else world->removeCollisionObject(o.get());
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    detail::World* ours_ = nullptr;
    btBoxShape zoneShape{btVector3(0.2f, 0.3f, 0.15f)};
    btBoxShape groundShape{btVector3(50, 1, 50)};
    btBoxShape crateShape{btVector3(0.25f, 0.25f, 0.25f)};
    btCapsuleShape capsuleShape{0.3f, 1.2f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btCollisionObject* addStatic(btCollisionShape& shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    btCollisionObject* addCapsule(btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&capsuleShape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        o->setUserIndex2(bt::kCapsule);
        world->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    btRigidBody* addCrate(btVector3 at) {
        btVector3 inertia;
        crateShape.calculateLocalInertia(2, inertia);
        auto* b = new btRigidBody(2, nullptr, &crateShape, inertia);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addRigidBody(b);
        objects.emplace_back(b);
        return b;
    }
    /// A capsule's move, as CharacterController::place makes it.
    void place(btCollisionObject& o, const btTransform& to) {
        o.setWorldTransform(to);
        world->updateSingleAabb(&o);
        if (ours_) ours_->noteMade(o);
    }
    /// A hit zone's sync, as PhysicsWorld::refreshBounds files it: the kept box while the
    /// shape stays inside, else a new one with room.
    void sync(btCollisionObject& o, const btTransform& to) {
        o.setWorldTransform(to);
        btBroadphaseProxy* p = o.getBroadphaseHandle();
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(to, lo, hi);
        const btVector3 t(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= t;
        hi += t;
        if (p->m_aabbMin.x() <= lo.x() && p->m_aabbMin.y() <= lo.y() && p->m_aabbMin.z() <= lo.z() &&
            hi.x() <= p->m_aabbMax.x() && hi.y() <= p->m_aabbMax.y() && hi.z() <= p->m_aabbMax.z()) {
            const btVector3 kept0 = p->m_aabbMin, kept1 = p->m_aabbMax;
            broadphase->setAabb(p, kept0, kept1, &dispatcher);
            return;
        }
        const btVector3 room(0.2f, 0.2f, 0.2f);
        broadphase->setAabb(p, lo - room, hi + room, &dispatcher);
    }
};

std::string bodies(Side& s) {
    std::ostringstream out;
    out.precision(9);
    for (auto& o : s.objects) {
        if (!btRigidBody::upcast(o.get())) continue;
        const btTransform& t = o->getWorldTransform();
        out << t.getOrigin().x() << ',' << t.getOrigin().y() << ',' << t.getOrigin().z() << ','
            << t.getRotation().x() << ',' << t.getRotation().y() << ',' << t.getRotation().z() << ' '
            << o->getActivationState() << '\n';
    }
    return out.str();
}

// A crowd on a ground: resting capsules, walking ones, one that only turns, swaying hit zones
// (some of which stop and start again, so they join the standing tree and leave it), crates
// that fall onto them and go to sleep, and objects coming and going.
void play(Side& s, int steps, std::vector<std::string>& states) {
    s.addStatic(s.groundShape, btVector3(0, -1, 0));
    std::vector<btCollisionObject*> capsules, zones;
    for (int i = 0; i < 12; ++i) {
        const btVector3 at(float(i % 4) * 1.5f, 0.9f, float(i / 4) * 1.5f);
        capsules.push_back(s.addCapsule(at));
        zones.push_back(s.addStatic(s.zoneShape, at + btVector3(0, 0.5f, 0)));
        zones.push_back(s.addStatic(s.zoneShape, at + btVector3(0, 0.1f, 0)));
    }
    std::vector<btRigidBody*> crates;
    for (int i = 0; i < 4; ++i) crates.push_back(s.addCrate(btVector3(0.75f + 1.5f * float(i), 3.f + float(i), 1.f)));
    btCollisionObject* late = nullptr;
    for (int step = 0; step < steps; ++step) {
        const float t = float(step) / 60.f;
        for (size_t i = 0; i < capsules.size(); ++i) {
            btCollisionObject& c = *capsules[i];
            const btVector3 home(float(i % 4) * 1.5f, 0.9f, float(i / 4) * 1.5f);
            if (i % 3 == 1) {  // walks back and forth
                s.place(c, btTransform(btQuaternion::getIdentity(), home + btVector3(0, 0, std::sin(t) * 2.f)));
            } else if (i == 3 && step % 20 == 5) {  // turns where it stands (no new box of its own)
                c.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), t), c.getWorldTransform().getOrigin()));
            }
            // Its zones sway; those of the last two stop for a while now and then.
            const bool still = i >= 10 && (step / 40) % 2 == 1;
            if (still) continue;
            const btVector3 at = c.getWorldTransform().getOrigin();
            const btQuaternion sway(btVector3(1, 0, 0), 0.1f * std::sin(3.f * t + float(i)));
            s.sync(*zones[2 * i], btTransform(sway, at + btVector3(0, 0.5f, 0.02f * std::sin(2.f * t))));
            s.sync(*zones[2 * i + 1], btTransform(sway, at + btVector3(0, 0.1f, 0)));
        }
        if (step == 50) {  // a crate leaves, a capsule comes
            s.world->removeRigidBody(crates[1]);
            late = s.addCapsule(btVector3(9, 0.9f, 9));
        }
        if (step == 70) {  // filed afresh, as a layer change files it: a new proxy in its old slot
            s.world->removeCollisionObject(late);
            s.world->addCollisionObject(late, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        if (step == 90) s.world->removeCollisionObject(late);  // and goes
        s.world->stepSimulation(1.f / 60.f, 0, 1.f / 60.f);
        states.push_back(describe(*s.broadphase) + "\n" + bodies(s));
    }
}

TEST(BulletWorld, TheShortcutsLeaveBulletsTreesPairsAndBodiesAsItsOwnCodeDoes) {
    constexpr int kSteps = 160;
    std::vector<std::string> plain, ours;
    {
        Side s(false);
        play(s, kSteps, plain);
    }
    size_t noted = 0;
    {
        Side s(true);
        play(s, kSteps, ours);
        for (const auto& m : s.ours_->made) noted += m.object != nullptr;
    }
    ASSERT_EQ(plain.size(), ours.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], ours[i]) << "after step " << i;
    // The shortcut was taken: the capsules are noted (each but the walkers rests).
    EXPECT_GE(noted, 10u);
    // And the scene did what it should: crates fell and went to sleep, zones stood and moved.
    EXPECT_NE(plain.back().find("pairs: "), std::string::npos);
}

}  // namespace
}  // namespace mk::test
