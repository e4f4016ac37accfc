#pragma once
/// Private to the physics module: the Bullet objects behind PhysicsWorld and the bookkeeping
/// its step, contact and query code share.

#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace mk {

namespace detail {

using PairKey = std::pair<const Collider*, const Collider*>;
inline PairKey makeKey(const Collider* a, const Collider* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
struct PairHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
    }
};

inline bool isMotive(const btCollisionObject* o) {
    return o->getUserIndex() == bt::kBody || o->getUserIndex2() == bt::kCapsule;
}

/// A dynamic body, or a trigger (a body counts when one of its colliders is a trigger): a pair
/// without either side of this kind has neither a response nor an event, so Bullet need not
/// compute its contacts (a capsule standing on the terrain, a kinematic body by a wall).
inline bool touchMatters(const btCollisionObject* o) {
    if (o->getUserIndex() == bt::kBody) {
        auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        if (rb->isDynamic()) return true;
        for (const Collider* c : rb->colliders())
            if (c->isTrigger()) return true;
        return false;
    }
    if (o->getUserIndex() == bt::kCollider) return static_cast<const Collider*>(o->getUserPointer())->isTrigger();
    return false;
}

inline Rigidbody* nearestBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

/// Buffers of processContacts, kept between steps so a steady step allocates nothing.
struct ContactScratch {
    struct Touching {
        PairKey key;
        bool trigger = false;
        bool entering = false;
        uint32_t first = 0, count = 0;  // range in points once grouped
    };
    struct Gathered {
        uint32_t slot;
        ContactPoint point;  // normal toward key.first
    };
    struct Event {
        uint8_t kind;
        Ref<Collider> a, b;
        uint32_t first = 0, count = 0;  // range in points (normals toward a)
    };
    std::vector<Touching> touching;
    std::vector<Gathered> gathered;
    std::vector<ContactPoint> points;
    std::vector<Event> events;
    std::vector<Ref<Component>> receivers;
    std::vector<ContactPoint> delivered;  // lent to the Collision handed to handlers
    bool busy = false;

    /// Room for a busy scene from the start (a few ragdolls at rest on the ground), so the
    /// buffers do not grow in the middle of a mission when the first bodies fall.
    ContactScratch() {
        touching.reserve(256);
        gathered.reserve(1024);
        points.reserve(1024);
        events.reserve(512);
        receivers.reserve(32);
        delivered.reserve(64);
    }
};

/// Most ended pair nodes kept for reuse, and how many a world starts with.
constexpr size_t kMaxSpareNodes = 512;
constexpr size_t kInitialSpareNodes = 256;  // a wreck's debris and a dead body touching at once

}  // namespace detail

using namespace detail;

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        PhysicsWorld* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            // Bullet asks here whenever two broadphase boxes come to meet: a resting capsule
            // hears of a new neighbour.
            CharacterController::heard(oa, ob);
            CharacterController::heard(ob, oa);
            if (!isMotive(oa) && !isMotive(ob)) return false;  // static against static: never
            if (!touchMatters(oa) && !touchMatters(ob)) return false;
            Collider* ca = colliderOf(oa, 0);
            Collider* cb = colliderOf(ob, 0);
            if (!ca || !cb) return false;
            return w->pairAllowed(*ca, *cb);
        }
    };
    struct PairState {
        Ref<Collider> a, b;
        uint64_t seen = 0;
        uint32_t slot = 0;  // index into ContactScratch::touching during the step that saw it
        bool trigger = false;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, broadphase, &solver, &config};
    Filter filter;
    std::set<PairKey> ignored;
    using PairMap = std::unordered_map<PairKey, PairState, PairHash>;
    PairMap pairs;
    /// Nodes of pairs that ended, for pairs that begin later: contacts that come and go (a
    /// body resting on the ground) then cost no allocation.
    std::vector<PairMap::node_type> spareNodes;
    ContactScratch contacts;

    /// Keeps an ended pair's node for a later pair (past kMaxSpareNodes it goes).
    void spare(PairMap::node_type node) {
        if (spareNodes.size() >= kMaxSpareNodes) return;
        node.mapped() = PairState{};
        spareNodes.push_back(std::move(node));
    }

    Impl() {
        pairs.reserve(512);
        spareNodes.reserve(kMaxSpareNodes);
        // A first stock of nodes, so the first contacts of a mission (a body falling to the
        // ground mid-game) do not allocate either. Each is made under a placeholder key and
        // taken out at once.
        for (size_t i = 0; i < kInitialSpareNodes; ++i)
            spareNodes.push_back(pairs.extract(pairs.try_emplace(PairKey{nullptr, nullptr}).first));
    }
};

}  // namespace mk
