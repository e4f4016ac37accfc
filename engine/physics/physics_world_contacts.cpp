// Contact and trigger events of PhysicsWorld.
//
// After each step the dispatcher's contact manifolds are read into collider pairs. A pair that
// appears is an enter, one that stays is a stay, one that is gone is an exit. Events are first
// gathered, then delivered, so a handler that deactivates or destroys objects cannot disturb
// the walk over Bullet's data; each call checks that both sides are still there.

#include "engine/physics/physics_world_impl.h"

namespace mk {

namespace {

enum class Kind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter,
                            TriggerStay, TriggerExit };

struct Gathered {
    std::vector<ContactPoint> points;  // normals toward key.first
    bool trigger = false;
};

struct Event {
    Kind kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // normals toward a
};

Vec3 velocityAt(const Collider& c, Vec3 p) {
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->body()) return rb->velocityBeforeStepAt(p);
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return {};
}

// Every live component of the collider's object, and of its body's object when that differs.
std::vector<Ref<Component>> receivers(Collider& c) {
    std::vector<Ref<Component>> out;
    auto take = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (auto& comp : g.components()) out.emplace_back(comp.get());
    };
    take(c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        take(rb->gameObject());
    return out;
}

void deliverSide(Kind kind, Collider& self, Collider& other, std::vector<ContactPoint> points) {
    std::vector<Ref<Component>> comps = receivers(self);
    if (comps.empty()) return;
    Ref<Collider> otherRef(&other);
    if (kind == Kind::TriggerEnter || kind == Kind::TriggerStay || kind == Kind::TriggerExit) {
        for (auto& r : comps) {
            Component* comp = r.get();
            if (!comp || !comp->isActiveAndEnabled() || !otherRef) continue;
            if (kind == Kind::TriggerEnter) comp->onTriggerEnter(other);
            else if (kind == Kind::TriggerStay) comp->onTriggerStay(other);
            else comp->onTriggerExit(other);
        }
        return;
    }
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    if (!points.empty())
        col.relativeVelocity =
            velocityAt(other, points.front().point) - velocityAt(self, points.front().point);
    for (ContactPoint& p : points) {
        p.thisCollider = &self;
        p.otherCollider = &other;
    }
    col.contacts = std::move(points);
    for (auto& r : comps) {
        Component* comp = r.get();
        if (!comp || !comp->isActiveAndEnabled() || !otherRef) continue;
        if (kind == Kind::CollisionEnter) comp->onCollisionEnter(col);
        else if (kind == Kind::CollisionStay) comp->onCollisionStay(col);
        else comp->onCollisionExit(col);
    }
}

}  // namespace

void PhysicsWorld::processContacts() {
    std::unordered_map<PairKey, Gathered, PairHash> now;
    const int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points a little apart from touching; count the touching ones.
            if (pt.getDistance() > 0.005f) continue;
            Collider* ca = colliderOf(oa, pt.m_index0);
            Collider* cb = colliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool trigger = ca->isTrigger() || cb->isTrigger();
            if (!trigger) {
                // Contacts are reported when a dynamic body takes part, as the game expects.
                Rigidbody* ra = ca->attachedRigidbody();
                Rigidbody* rb = cb->attachedRigidbody();
                if (!(ra && ra->isDynamic()) && !(rb && rb->isDynamic())) continue;
            }
            PairKey key = makeKey(ca, cb);
            Gathered& g = now[key];
            g.trigger = trigger;
            ContactPoint cp;
            cp.point = bt::vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // m_normalWorldOnB points from B toward A.
            Vec3 towardA = bt::vec(pt.m_normalWorldOnB);
            cp.normal = key.first == ca ? towardA : -towardA;
            cp.separation = pt.getDistance();
            g.points.push_back(cp);
        }
    }

    std::vector<Event> events;
    auto& pairs = impl_->pairs;
    for (auto& [key, g] : now) {
        auto* a = const_cast<Collider*>(key.first);
        auto* b = const_cast<Collider*>(key.second);
        auto it = pairs.find(key);
        bool entering = it == pairs.end();
        if (entering) {
            Impl::PairState st;
            st.a = a;
            st.b = b;
            st.trigger = g.trigger;
            it = pairs.emplace(key, st).first;
        }
        it->second.seen = steps_;
        Kind kind = g.trigger ? (entering ? Kind::TriggerEnter : Kind::TriggerStay)
                              : (entering ? Kind::CollisionEnter : Kind::CollisionStay);
        events.push_back({kind, a, b, std::move(g.points)});
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen == steps_) {
            ++it;
            continue;
        }
        if (it->second.a && it->second.b)
            events.push_back({it->second.trigger ? Kind::TriggerExit : Kind::CollisionExit,
                              it->second.a, it->second.b, {}});
        it = pairs.erase(it);
    }

    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        std::vector<ContactPoint> flipped = e.points;
        for (ContactPoint& p : flipped) p.normal = -p.normal;
        deliverSide(e.kind, *a, *b, std::move(e.points));
        if (!e.a || !e.b) continue;
        deliverSide(e.kind, *b, *a, std::move(flipped));
    }
}

}  // namespace mk
