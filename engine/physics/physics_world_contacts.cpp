// Contact and trigger events of PhysicsWorld.
//
// After each step the dispatcher's contact manifolds are read into collider pairs. A pair that
// appears is an enter, one that stays is a stay, one that is gone is an exit. Events are first
// gathered, then delivered, so a handler that deactivates or destroys objects cannot disturb
// the walk over Bullet's data; each call checks that both sides are still there.

#include "engine/physics/physics_world_impl.h"

#include <memory>

namespace mk {

namespace {

enum class Kind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter,
                            TriggerStay, TriggerExit };

using Scratch = ContactScratch;

Vec3 velocityAt(const Collider& c, Vec3 p) {
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->body()) return rb->velocityBeforeStepAt(p);
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return {};
}

// Every live component of the collider's object, and of its body's object when that differs,
// into out (cleared first).
void receivers(Collider& c, std::vector<Ref<Component>>& out) {
    out.clear();
    auto take = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (auto& comp : g.components()) out.emplace_back(comp.get());
    };
    take(c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        take(rb->gameObject());
}

// Delivers one side of an event. points/count are the contact points with normals toward a
// (the event's first collider); flip turns them toward self when self is the second.
void deliverSide(Scratch& s, Kind kind, Collider& self, Collider& other, const ContactPoint* points,
                 uint32_t count, bool flip) {
    receivers(self, s.receivers);
    if (s.receivers.empty()) return;
    Ref<Collider> otherRef(&other);
    if (kind == Kind::TriggerEnter || kind == Kind::TriggerStay || kind == Kind::TriggerExit) {
        for (auto& r : s.receivers) {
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
    if (count > 0)
        col.relativeVelocity = velocityAt(other, points[0].point) - velocityAt(self, points[0].point);
    // The collision borrows the scratch buffer for the handlers and gives it back after.
    col.contacts.swap(s.delivered);
    col.contacts.assign(points, points + count);
    for (ContactPoint& p : col.contacts) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
    }
    for (auto& r : s.receivers) {
        Component* comp = r.get();
        if (!comp || !comp->isActiveAndEnabled() || !otherRef) continue;
        if (kind == Kind::CollisionEnter) comp->onCollisionEnter(col);
        else if (kind == Kind::CollisionStay) comp->onCollisionStay(col);
        else comp->onCollisionExit(col);
    }
    col.contacts.swap(s.delivered);
}

}  // namespace

void PhysicsWorld::processContacts() {
    // The buffers live in the world so a steady step allocates nothing; a step run from inside
    // a handler (never in the game, but possible) gets buffers of its own.
    std::unique_ptr<Scratch> nested;
    if (impl_->contacts.busy) nested = std::make_unique<Scratch>();
    Scratch& s = nested ? *nested : impl_->contacts;
    s.busy = true;
    s.touching.clear();
    s.gathered.clear();
    s.points.clear();
    s.events.clear();

    // Pairs touching in this step, first seen first; a new pair is recorded at once (an enter).
    auto& pairs = impl_->pairs;
    PairKey lastKey{nullptr, nullptr};
    uint32_t lastSlot = 0;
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
            if (key != lastKey) {
                auto it = pairs.find(key);
                const bool entering = it == pairs.end();
                if (entering) {
                    if (impl_->spareNodes.empty()) {
                        it = pairs.try_emplace(key).first;
                    } else {
                        auto node = std::move(impl_->spareNodes.back());
                        impl_->spareNodes.pop_back();
                        node.key() = key;
                        it = pairs.insert(std::move(node)).position;
                    }
                }
                Impl::PairState& st = it->second;
                if (entering) {
                    st.a = const_cast<Collider*>(key.first);
                    st.b = const_cast<Collider*>(key.second);
                    st.trigger = trigger;
                }
                if (entering || st.seen != steps_) {
                    st.seen = steps_;
                    st.slot = static_cast<uint32_t>(s.touching.size());
                    s.touching.push_back({key, trigger, entering, 0, 0});
                }
                lastKey = key;
                lastSlot = st.slot;
            }
            Scratch::Touching& t = s.touching[lastSlot];
            t.trigger = trigger;
            ++t.count;
            ContactPoint cp;
            cp.point = bt::vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // m_normalWorldOnB points from B toward A.
            Vec3 towardA = bt::vec(pt.m_normalWorldOnB);
            cp.normal = key.first == ca ? towardA : -towardA;
            cp.separation = pt.getDistance();
            s.gathered.push_back({lastSlot, cp});
        }
    }

    // Group the points by pair, keeping their order within each pair.
    uint32_t at = 0;
    for (Scratch::Touching& t : s.touching) {
        t.first = at;
        at += t.count;
        t.count = 0;
    }
    s.points.resize(at);
    for (const Scratch::Gathered& g : s.gathered) {
        Scratch::Touching& t = s.touching[g.slot];
        s.points[t.first + t.count++] = g.point;
    }

    for (const Scratch::Touching& t : s.touching) {
        auto* a = const_cast<Collider*>(t.key.first);
        auto* b = const_cast<Collider*>(t.key.second);
        Kind kind = t.trigger ? (t.entering ? Kind::TriggerEnter : Kind::TriggerStay)
                              : (t.entering ? Kind::CollisionEnter : Kind::CollisionStay);
        s.events.push_back({static_cast<uint8_t>(kind), a, b, t.first, t.count});
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen == steps_) {
            ++it;
            continue;
        }
        if (it->second.a && it->second.b) {
            Kind kind = it->second.trigger ? Kind::TriggerExit : Kind::CollisionExit;
            s.events.push_back({static_cast<uint8_t>(kind), it->second.a, it->second.b, 0, 0});
        }
        // Keep the node for a later pair (a few hundred at most; past that, let it go).
        auto next = std::next(it);
        impl_->spare(pairs.extract(it));
        it = next;
    }

    for (Scratch::Event& e : s.events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        const Kind kind = static_cast<Kind>(e.kind);
        const ContactPoint* pts = s.points.data() + e.first;
        deliverSide(s, kind, *a, *b, pts, e.count, false);
        if (!e.a || !e.b) continue;
        deliverSide(s, kind, *b, *a, pts, e.count, true);
    }
    s.receivers.clear();
    s.events.clear();
    s.busy = false;
}

}  // namespace mk
