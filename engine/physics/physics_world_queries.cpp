// Ray casts and overlap tests of PhysicsWorld.
//
// The broadphase's AABB trees (Bullet's btDbvt) find candidates, walked here nearest-first so a
// nearest-hit query stops as soon as nothing closer can remain; boxes, spheres and capsules are
// then tested analytically here, which is several times cheaper than Bullet's general convex
// cast and lets us keep the usual rule that a ray starting inside a collider does not hit it.
// Meshes, height fields and any other shape go through Bullet's own per-object ray test.

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/physics_world_impl.h"

namespace mk {

namespace {

// Ray (local origin o, unit direction d) against a box of half extents h centred at the origin.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float maxT, float& t,
            btVector3& n) {
    float tmin = 0.f, tmax = maxT;
    int axis = -1;
    float sign = 0.f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < -h[i] || o[i] > h[i]) inside = false;
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        float s = -1.f;  // entering through the -h face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.f;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (inside || axis < 0) return false;
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Ray against a sphere of radius r at c (origin outside).
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float maxT,
               float& t) {
    btVector3 oc = o - c;
    float cc = oc.length2() - r * r;
    if (cc <= 0.f) return false;  // starts inside
    float b = oc.dot(d);
    if (b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t <= maxT;
}

// Ray against a capsule along local axis (half height hh of the segment, radius r).
bool rayCapsule(const btVector3& o, const btVector3& d, int axis, float hh, float r, float maxT,
                float& t, btVector3& n) {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    a[axis] = -hh;
    b[axis] = hh;
    // Inside test: distance from o to the segment.
    float along = std::clamp(o[axis], -hh, hh);
    btVector3 closest(0, 0, 0);
    closest[axis] = along;
    if ((o - closest).length2() <= r * r) return false;
    float best = maxT + 1.f;
    btVector3 bestN;
    // Cylinder part: drop the axis component.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    float A = dp.length2();
    if (A > 1e-12f) {
        float B = op.dot(dp), C = op.length2() - r * r;
        float disc = B * B - A * C;
        if (disc >= 0.f) {
            float tc = (-B - std::sqrt(disc)) / A;
            float y = o[axis] + d[axis] * tc;
            if (tc >= 0.f && y >= -hh && y <= hh && tc < best) {
                best = tc;
                bestN = (o + d * tc) - btVector3(0, 0, 0);
                bestN[axis] = 0;
            }
        }
    }
    for (const btVector3& c : {a, b}) {
        float ts;
        if (raySphere(o, d, c, r, maxT, ts) && ts < best) {
            best = ts;
            bestN = o + d * ts - c;
        }
    }
    if (best > maxT) return false;
    t = best;
    n = bestN.normalized();
    return true;
}

// Calls f(collider, shape, world transform, object) for each collider behind a collision object
// that the query takes: the object's own for a plain collider, each child of the compound shape
// for a body; triggers only when asked for, and only colliders on a layer in the mask.
template <class F>
void forEachColliderOf(const btCollisionObject* co, uint32_t mask, bool triggers, F&& f) {
    auto visit = [&](Collider* c, const btCollisionShape* shape, const btTransform& t) {
        if (!c || (c->isTrigger() && !triggers) || !(mask & layerBit(c->gameObject().layer()))) return;
        f(c, shape, t, co);
    };
    if (co->getUserIndex() == bt::kCollider) {
        visit(static_cast<Collider*>(co->getUserPointer()), co->getCollisionShape(), co->getWorldTransform());
    } else if (co->getUserIndex() == bt::kBody) {
        auto* rb = static_cast<Rigidbody*>(co->getUserPointer());
        if (rb->colliders().empty()) return;
        auto* compound = static_cast<const btCompoundShape*>(co->getCollisionShape());
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            visit(rb->colliderAt(i), compound->getChildShape(i),
                  co->getWorldTransform() * compound->getChildTransform(i));
    }
}

struct RayQuery {
    btVector3 from, dir;
    float maxDist = 0;
    LayerMask mask = kAllLayers;
    bool triggers = false;
    bool all = false;
    RaycastHit best;
    bool found = false;
    std::vector<RaycastHit>* out = nullptr;

    float searchLimit = 0;  // current search length: the best distance so far

    RayQuery(const btVector3& f, const btVector3& d, float len)
        : from(f), dir(d), maxDist(len), searchLimit(len) {}

    bool process(const btBroadphaseProxy* proxy) {
        forEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                          [this](Collider* c, const btCollisionShape* shape, const btTransform& t,
                                 const btCollisionObject* co) { test(c, shape, t, co); });
        return true;
    }

    void test(Collider* c, const btCollisionShape* shape, const btTransform& t,
              const btCollisionObject* co) {
        float limit = all ? maxDist : searchLimit;
        float dist = 0;
        btVector3 normal;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                auto* box = static_cast<const btBoxShape*>(shape);
                btVector3 lo = t.invXform(from);
                btVector3 ld = t.getBasis().transpose() * dir;
                hit = rayBox(lo, ld, box->getHalfExtentsWithMargin(), limit, dist, normal);
                if (hit) normal = t.getBasis() * normal;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                float r = static_cast<const btSphereShape*>(shape)->getRadius();
                hit = raySphere(from, dir, t.getOrigin(), r, limit, dist);
                if (hit) normal = (from + dir * dist - t.getOrigin()).normalized();
                break;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* cap = static_cast<const btCapsuleShape*>(shape);
                btVector3 lo = t.invXform(from);
                btVector3 ld = t.getBasis().transpose() * dir;
                hit = rayCapsule(lo, ld, cap->getUpAxis(), cap->getHalfHeight(), cap->getRadius(),
                                 limit, dist, normal);
                if (hit) normal = t.getBasis() * normal;
                break;
            }
            default: {
                btVector3 to = from + dir * limit;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                                btTransform(btMatrix3x3::getIdentity(), to),
                                                const_cast<btCollisionObject*>(co), shape, t, cb);
                if (cb.hasHit()) {
                    hit = true;
                    dist = cb.m_closestHitFraction * limit;
                    normal = cb.m_hitNormalWorld.normalized();
                    if (normal.dot(dir) > 0) normal = -normal;  // the side the ray came from
                }
                break;
            }
        }
        if (!hit || dist > limit) return;
        RaycastHit h;
        h.point = bt::vec(from + dir * dist);
        h.normal = bt::vec(normal);
        h.distance = dist;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = &c->transform();
        if (all) {
            out->push_back(h);
        } else {
            best = h;
            found = true;
            searchLimit = dist;
        }
    }
};

// The ray as the tree walk needs it: origin and inverse direction (lane 3 unused).
struct WalkRay {
    alignas(16) float o[4];
    alignas(16) float inv[4];
};

// Entry distance of the ray into an AABB, or false when it misses within [0, tmax]. This test
// runs for both children of every node a ray visits, so it is the hot spot of long rays.
inline bool slab(const btDbvtVolume& v, const WalkRay& r, float tmax, float& tnear) {
#if defined(__SSE2__)
    __m128 o = _mm_load_ps(r.o), inv = _mm_load_ps(r.inv);
    __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Mins()[0]), o), inv);
    __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Maxs()[0]), o), inv);
    __m128 lo = _mm_min_ps(a, b), hi = _mm_max_ps(a, b);
    // Lane 3 holds whatever follows z: replace it with lane 0 before the reductions.
    lo = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(0, 2, 1, 0));
    hi = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(0, 2, 1, 0));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    float t0 = std::max(_mm_cvtss_f32(lo), 0.f);
    float t1 = std::min(_mm_cvtss_f32(hi), tmax);
#else
    float t0 = 0.f, t1 = tmax;
    for (int i = 0; i < 3; ++i) {
        float a = (v.Mins()[i] - r.o[i]) * r.inv[i];
        float b = (v.Maxs()[i] - r.o[i]) * r.inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
#endif
    tnear = t0;
    return t0 <= t1;
}

// Walks one broadphase tree nearest-first. Unlike Bullet's own walk this prunes with the
// query's current best distance (searchLimit), so a nearest-hit query stops early.
void walk(const btDbvtNode* root, RayQuery& q) {
    if (!root) return;
    WalkRay ray;
    for (int i = 0; i < 3; ++i) {
        ray.o[i] = q.from[i];
        ray.inv[i] = q.dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / q.dir[i];
    }
    ray.o[3] = ray.inv[3] = 0.f;
    struct Entry {
        const btDbvtNode* node;
        float tnear;
    };
    Entry fixed[128];
    std::vector<Entry> overflow;
    int top = 0;
    auto push = [&](const btDbvtNode* n, float t) {
        if (top < 128) fixed[top++] = {n, t};
        else overflow.push_back({n, t});
    };
    auto pop = [&](Entry& e) {
        if (!overflow.empty()) {
            e = overflow.back();
            overflow.pop_back();
            return true;
        }
        if (top == 0) return false;
        e = fixed[--top];
        return true;
    };
    float t;
    if (!slab(root->volume, ray, q.searchLimit, t)) return;
    push(root, t);
    Entry e;
    while (pop(e)) {
        if (e.tnear > q.searchLimit) continue;
        const btDbvtNode* n = e.node;
        if (n->isleaf()) {
            q.process(static_cast<const btBroadphaseProxy*>(n->data));
            continue;
        }
        float ta, tb;
        bool ha = slab(n->childs[0]->volume, ray, q.searchLimit, ta);
        bool hb = slab(n->childs[1]->volume, ray, q.searchLimit, tb);
        if (ha && hb) {
            // The nearer child is popped first (order only matters when searching the nearest).
            if (q.all || ta <= tb) {
                push(n->childs[1], tb);
                push(n->childs[0], ta);
            } else {
                push(n->childs[0], ta);
                push(n->childs[1], tb);
            }
        } else if (ha) {
            push(n->childs[0], ta);
        } else if (hb) {
            push(n->childs[1], tb);
        }
    }
}

void rayTestTrees(btDbvtBroadphase& bp, RayQuery& q) {
    walk(bp.m_sets[0].m_root, q);
    walk(bp.m_sets[1].m_root, q);
}

bool prepareRay(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& dir,
                float& len) {
    if (!bt::finite(origin) || !bt::finite(direction) || std::isnan(maxDistance)) return false;
    Vec3 d = direction.normalized();
    if (d == Vec3{} || !(maxDistance > 0)) return false;
    from = bt::vec(origin);
    dir = bt::vec(d);
    len = std::min(maxDistance, 1e7f);  // an "infinite" ray still needs an end point
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& out, QueryTriggers triggers) {
    btVector3 from, dir;
    float len;
    if (!prepareRay(origin, direction, maxDistance, from, dir, len)) return false;
    tidyBroadphase();
    RayQuery q(from, dir, len);
    q.mask = mask;
    q.triggers = triggers == QueryTriggers::Collide;
    rayTestTrees(impl_->broadphase, q);
    if (q.found) out = q.best;
    return q.found;
}

size_t PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                std::vector<RaycastHit>& out, QueryTriggers triggers) {
    out.clear();
    btVector3 from, dir;
    float len;
    if (!prepareRay(origin, direction, maxDistance, from, dir, len)) return 0;
    tidyBroadphase();
    RayQuery q(from, dir, len);
    q.mask = mask;
    q.triggers = triggers == QueryTriggers::Collide;
    q.all = true;
    q.out = &out;
    rayTestTrees(impl_->broadphase, q);
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out.size();
}

// --- overlap ----------------------------------------------------------------------------------

namespace {

struct OverlapQuery : btBroadphaseAabbCallback {
    btVector3 centre;
    float radius = 0;
    LayerMask mask = kAllLayers;
    bool triggers = false;
    std::vector<Collider*>* out = nullptr;
    btSphereShape sphere{1.f};
    btCollisionObject probe;
    btCollisionWorld* world = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        forEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                          [this](Collider* c, const btCollisionShape* shape, const btTransform& t,
                                 const btCollisionObject* co) { test(c, shape, t, co); });
        return true;
    }

    void test(Collider* c, const btCollisionShape* shape, const btTransform& t,
              const btCollisionObject* co) {
        if (std::find(out->begin(), out->end(), c) != out->end()) return;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                btVector3 p = t.invXform(centre);
                btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                            std::clamp(p.z(), -h.z(), h.z()));
                hit = (p - q).length2() <= radius * radius;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                float r = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
                hit = (centre - t.getOrigin()).length2() <= r * r;
                break;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* cap = static_cast<const btCapsuleShape*>(shape);
                btVector3 p = t.invXform(centre);
                int axis = cap->getUpAxis();
                btVector3 q(0, 0, 0);
                q[axis] = std::clamp(p[axis], -cap->getHalfHeight(), cap->getHalfHeight());
                float r = cap->getRadius() + radius;
                hit = (p - q).length2() <= r * r;
                break;
            }
            default: {
                // General shapes: Bullet's narrow phase between a probe sphere and the object.
                struct Cb : btCollisionWorld::ContactResultCallback {
                    bool any = false;
                    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*,
                                             int, int, const btCollisionObjectWrapper*, int,
                                             int) override {
                        if (pt.getDistance() <= 0.f) any = true;
                        return 0;
                    }
                } cb;
                btCollisionObject other;
                other.setCollisionShape(const_cast<btCollisionShape*>(shape));
                other.setWorldTransform(t);
                (void)co;
                world->contactPairTest(&probe, &other, cb);
                hit = cb.any;
                break;
            }
        }
        if (hit) out->push_back(c);
    }
};

}  // namespace

size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask,
                                   std::vector<Collider*>& out, QueryTriggers triggers) {
    out.clear();
    if (!bt::finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    OverlapQuery q;
    q.centre = bt::vec(centre);
    q.radius = radius;
    q.mask = mask;
    q.triggers = triggers == QueryTriggers::Collide;
    q.out = &out;
    q.world = world_;
    q.sphere.setUnscaledRadius(std::max(radius, 1e-4f));
    q.probe.setCollisionShape(&q.sphere);
    q.probe.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), q.centre));
    btVector3 r(radius, radius, radius);
    impl_->broadphase.aabbTest(q.centre - r, q.centre + r, q);
    return out.size();
}

}  // namespace mk
