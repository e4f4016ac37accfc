#pragma once
/// Private to the physics module: the Bullet objects behind PhysicsWorld and the bookkeeping
/// its step, contact and query code share.

#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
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
    if (o->getUserIndex() == bt::kBody) return true;
    if (o->getUserIndex() == bt::kCollider)
        return dynamic_cast<const CharacterController*>(
                   static_cast<const Collider*>(o->getUserPointer())) != nullptr;
    return false;
}

inline Rigidbody* nearestBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

}  // namespace detail

using namespace detail;

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        PhysicsWorld* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            if (!isMotive(oa) && !isMotive(ob)) return false;  // static against static: never
            Collider* ca = colliderOf(oa, 0);
            Collider* cb = colliderOf(ob, 0);
            if (!ca || !cb) return false;
            return w->pairAllowed(*ca, *cb);
        }
    };
    struct PairState {
        Ref<Collider> a, b;
        uint64_t seen = 0;
        bool trigger = false;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::set<PairKey> ignored;
    std::unordered_map<PairKey, PairState, PairHash> pairs;
};

}  // namespace mk
