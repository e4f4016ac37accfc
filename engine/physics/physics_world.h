#pragma once
/// The physics world of one Engine: a Bullet dynamics world behind the engine's own API.
///
/// Created on demand by PhysicsWorld::of(engine) (colliders and bodies ask for it when they
/// join), it hooks into the frame loop as an EngineSystem:
///  - beginFrame: static and kinematic colliders catch up with their transforms (only those
///    whose transforms changed: the world watches them, so standing scenery costs nothing);
///  - fixedStep (physics step, after every component's fixedUpdate): sync again, simulate one
///    step of the engine's step length, write dynamic bodies back to their transforms, then
///    deliver contact and trigger events (enter / stay / exit) to the components of both objects.
/// The time scale acts through the engine's step count and step length, never inside here.
///
/// Queries see the world as of the last sync; call syncTransforms() after moving colliders by
/// hand if a query in the same frame must see the move. Joining and leaving (enable, disable,
/// destroy) take effect at once.
///
/// Layers: every object is on layer 0..31 (GameObject::layer()). A pair of colliders meets only
/// if their layers collide in the layer matrix (all by default), neither has been told to ignore
/// the other, and at least one of them belongs to a Rigidbody or is a CharacterController.
/// Contacts whose colliders leave the world end without an exit event.
///
/// Parking: park(g) takes the bodies, joints and own-object colliders of g and its descendants
/// out of Bullet's world while keeping their Bullet objects and shapes (a pooled object waiting
/// for its next use); unpark(g) puts them back where their transforms are then, building
/// nothing of ours. Parked, they are found by no ray, overlap or sweep and take no part in the
/// step, so they change nothing in how the rest of the world settles (Bullet's order of bodies,
/// pairs and constraints is what it would be without them).

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace mk {

class Collider;
class Rigidbody;
class Joint;
class CharacterController;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's world, created the first time it is asked for.
    static PhysicsWorld& of(Engine& engine);
    /// The engine's world if one was created, else nullptr.
    static PhysicsWorld* find(Engine& engine);

    // --- settings ---
    /// m/s², default (0, -9.81, 0). Bodies with useGravity off are not affected.
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    /// Whether objects on layers a and b may touch (symmetric). Contacts in progress restart
    /// (an object's own layer change is seen when its pairs are next found).
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// Makes two colliders pass through each other (or meet again). Stays until either is
    /// destroyed.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    // --- queries (any phase; they never change the world) ---
    /// Nearest hit along the ray within maxDistance on layers in mask. direction need not be
    /// unit length. Colliders that contain the origin are not hit.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& out,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every hit along the ray, nearest first, written into out (cleared first). Returns the count.
    size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      std::vector<RaycastHit>& out, QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching a sphere, each once, in no particular order.
    size_t overlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& out,
                         QueryTriggers triggers = QueryTriggers::Ignore);
    /// Moves static and kinematic shapes to where their transforms are now.
    void syncTransforms();

    // --- parking (see the header comment) ---
    /// Takes what of g's tree is in the world out of it (already parked parts are left alone).
    void park(GameObject& g);
    /// Puts g's parked parts back into the world at their transforms' places.
    void unpark(GameObject& g);
    /// While one lives, bodies and colliders that join the world are built parked: their Bullet
    /// objects are made, but Bullet's world and broadphase hear of them only at their unpark (an
    /// object made ahead for a pool then leaves no trace in how the rest settles).
    class BuildParked {
    public:
        explicit BuildParked(PhysicsWorld& w) : w_(w), was_(w.buildParked_) { w.buildParked_ = true; }
        ~BuildParked() { w_.buildParked_ = was_; }
        BuildParked(const BuildParked&) = delete;
        BuildParked& operator=(const BuildParked&) = delete;

    private:
        PhysicsWorld& w_;
        bool was_;
    };

    /// Number of colliders in the world.
    size_t colliderCount() const;
    size_t bodyCount() const { return bodies_.size(); }

    // --- EngineSystem ---
    void beginFrame(Engine&) override;
    void fixedStep(Engine&, float dt) override;
    void sceneChanged(Engine&) override;
    int order() const override { return -100; }  // before other step hooks

    // --- used by the physics module's components ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void forgetCollider(Collider& c);  // destroyed: drop its ignore entries
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    /// A body's settings changed in a way Bullet caches per object (flags, shape): re-add it.
    void refreshBody(Rigidbody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void parkBody(Rigidbody& b);
    void unparkBody(Rigidbody& b);
    void parkCollider(Collider& c);
    void unparkCollider(Collider& c);
    /// Moves item from one of our lists to the end of another (swapping the last into its slot).
    template <class T>
    static void moveSlot(T& item, std::vector<T*>& from, std::vector<T*>& to);
    /// Passes a collider's or body's own object to Bullet after its shape or flags changed.
    void refreshObject(btCollisionObject& o);
    /// Queues an own-object collider whose transform changed for the next sync.
    void markMoved(Collider& c);
    /// Hands the broadphase a moved own-object collider's box. The broadphase keeps a box with
    /// room to spare around the shape and hears of a new one only when the shape leaves it, so a
    /// swaying or walking shape (a hit zone on a bone) seldom moves in its trees. Queries,
    /// sweeps, pairs and contacts still test the shape where it is.
    void refreshBounds(btCollisionObject& o);
    /// A capsule's broadphase box was just made from its object as it is now (Bullet's
    /// updateSingleAabb): the step's own box update passes over it until the object changes.
    void boxMade(btCollisionObject& o);
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    /// Collider behind a Bullet object and part index (compound child, triangle), or nullptr.
    static Collider* colliderOf(const btCollisionObject* o, int part);
    /// True if the pair may touch (layers, ignore list, detectCollisions).
    bool pairAllowed(const Collider& a, const Collider& b) const;
    /// The bit a collider sets in the ignore bits of those the ignore list pairs it with.
    static uint64_t ignoreBit(const Collider* c);
    /// Stamp of the step in progress; character controllers use it to tell steps apart.
    uint64_t stepCount() const { return steps_; }
    /// Ticks of the world's change clock: each time a shape is placed or moves (a static
    /// collider synced, a capsule moved, a body written back) it takes the next tick, so a
    /// resting capsule can tell that nothing around it moved since it settled.
    uint64_t changeClock() const { return changeClock_; }
    uint64_t nextChange() { return ++changeClock_; }
    /// Goes up whenever a shape leaves the broadphase or the rules of who meets whom change
    /// (layer matrix, ignore list): what a resting capsule remembered of its neighbours holds
    /// while it stands.
    uint64_t neighbourRules() const { return neighbourRules_; }

private:
    struct Impl;
    void placeStatic(Collider& c);
    /// Bullet's add and remove, except that static shapes stay out of its list of objects.
    void addObject(btCollisionObject& o, int group, int mask);
    void removeObject(btCollisionObject& o);
    void attachToBody(Collider& c, Rigidbody& b);
    void detachFromBody(Collider& c);
    void syncColliders();
    /// Starts watching c's transform: c watches it, or joins the collider that already does.
    void watch(Collider& c);
    /// Stops watching c's transform unless another own-object collider there still needs it.
    void unwatch(Collider& c);
    void syncBodies();
    void writeBackBodies();
    void buildJoints();
    void dropJointsOf(Rigidbody& b);
    void processContacts();
    void dropPairsOf(const Collider& c);
    /// Rebuilds the broadphase trees top-down after many insertions (a scene load), which
    /// keeps long rays cheap; incremental insertion alone leaves a much deeper tree.
    void tidyBroadphase();

    /// Room the broadphase keeps around a moving own-object shape (metres each way).
    static constexpr float kBoundsRoom = 0.2f;

    uint64_t neighbourRules_ = 0;  // before impl_: Bullet's broadphase counts here until it is gone
    std::unique_ptr<Impl> impl_;
    btDiscreteDynamicsWorld* world_ = nullptr;  // owned by impl_
    Vec3 gravity_{0, -9.81f, 0};
    uint32_t layerMatrix_[32];
    std::vector<Collider*> colliders_;  // own-object colliders (static + controllers)
    std::vector<Collider*> moved_;      // of those, the ones whose transforms changed since the sync
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    // Parked parts (their slot_ indexes these lists while parked), and the built joints of
    // parked bodies, whose constraints are out of Bullet's world until both bodies are back.
    std::vector<Collider*> parkedColliders_;
    std::vector<Rigidbody*> parkedBodies_;
    std::vector<Joint*> parkedJoints_;
    bool buildParked_ = false;  // see BuildParked
    /// Gives the live and the parked list of a kind room for every part of that kind, so that
    /// parking and unparking (a pooled dead body handed out and back in play) grows neither,
    /// with room over for the parts a later activation adds (a wave's soldiers and vehicles,
    /// woken at load, join the world only when released).
    template <class T>
    static void roomForAll(std::vector<T*>& live, std::vector<T*>& parked) {
        const size_t all = live.size() + parked.size();
        if (live.capacity() < all) live.reserve(2 * all + 256);
        if (parked.capacity() < all) parked.reserve(2 * all + 256);
    }
    uint64_t steps_ = 0;
    uint64_t changeClock_ = 0;
    size_t insertsSinceTidy_ = 0;
};

}  // namespace mk
