#pragma once
/// A capsule moved by code rather than by forces: soldiers and the player walk with it.
///
/// Move(motion) sweeps the capsule: it first lifts by stepOffset (so low steps are climbed),
/// slides along what it meets sideways, then comes down by the lift plus any downward motion and
/// settles on ground whose slope is within slopeLimit. The result flags and isGrounded() tell
/// what was touched. It ignores triggers, colliders of its own object tree, and colliders it may
/// not touch by layer or ignore list. Dynamic bodies are pushed by the capsule (it is kinematic
/// to them) and it counts as a collider for queries and trigger volumes.
///
/// Call Move from update() or fixedUpdate(); the transform moves at once.
///
/// A capsule that came to rest on the ground (a Move without sideways or upward motion that
/// left it where it was) remembers what stood around it. Later such Moves give the same
/// result without sweeping the world as long as nothing near it was placed, moved or taken
/// away and it was not moved itself, so a crowd of idle soldiers costs little. It remembers
/// the few shapes whose broadphase boxes met its own, and Bullet's broadphase tells it when
/// another box comes to meet it, so it need not look around the world each frame either.
///
/// A walking capsule looks for what it may meet once per move, in the box its lift, slide,
/// settle and push-out can reach; its sweeps then test only those shapes. Triangle meshes and
/// height fields are met triangle by triangle in closed form (capsule_sweep.h).

#include <vector>

#include "engine/physics/collider.h"

class btBroadphaseAabbCallback;

namespace mk {

class CharacterController : public Collider {
public:
    // Room for a crowded spot's neighbours from the start (a soldier made while the mission
    // loads), so neither the first move nor walking grows the list.
    CharacterController() { nearby_.objects.reserve(64); }

    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total height including both caps.
    float height() const { return height_; }
    void setHeight(float h);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    /// Highest step climbed without a jump (metres).
    float stepOffset = 0.3f;
    /// Steepest walkable ground (degrees from level).
    float slopeLimit = 45.f;
    /// Gap kept between the capsule and what it touches (metres).
    float skinWidth = 0.02f;

    /// Moves by motion (world metres); returns CollisionFlags bits of what was touched.
    uint8_t move(Vec3 motion);
    /// Alias with the name game code uses.
    uint8_t Move(Vec3 motion) { return move(motion); }
    /// Moves by speed × the current delta time, with gravity pulling it down; true if grounded.
    bool simpleMove(Vec3 speed);

    /// The last Move ended standing on walkable ground.
    bool isGrounded() const { return grounded_; }
    uint8_t collisionFlags() const { return flags_; }
    /// Velocity of the last Move (m/s, from the distance moved and the delta time).
    Vec3 velocity() const { return velocity_; }

    /// Used by the physics world: Bullet found the broadphase boxes of `self` and `other` to
    /// meet. When `self` is a resting capsule and `other` not of its own tree, it stops relying
    /// on the neighbours it remembered.
    static void heard(const btCollisionObject* self, const btCollisionObject* other);

    btCollisionShape* makeShape(Vec3 scale) override;
    Vec3 localCenter() const override { return center_; }
    std::string_view typeName() const override { return "CharacterController"; }

private:
    struct Sweep {
        bool hit = false;
        float distance = 0;  // along the sweep, metres
        Vec3 normal{};
    };
    Sweep sweep(Vec3 from, Vec3 to) const;
    /// A blocking shape whose broadphase box met the resting capsule's, and whether its own
    /// box met the rest box then.
    struct Near {
        const btCollisionObject* object = nullptr;
        bool met = false;
    };
    static constexpr int kMaxNear = 8;
    /// What a resting capsule remembers; see the header comment.
    struct Rest {
        bool valid = false;
        Vec3 centre{};
        Vec3 up{};
        uint64_t at = 0;           // the world's change clock when it settled
        uint32_t neighbours = 0;   // blocking shapes near it then
        const void* object = nullptr;  // its own Bullet object then
        bool touching = false;     // the ground was within the skin (not just the probe)
        Vec3 lo{}, hi{};           // the rest box: the capsule's box grown by the ground probe
        // Listening: every blocking shape whose broadphase box meets the capsule's is in
        // near[], and Bullet tells (heard) when another box comes to meet it. The counts say
        // that no shape left and no rule of who meets whom changed since.
        bool listening = false;
        uint8_t nearCount = 0;
        const void* leaf = nullptr;  // the capsule's node in Bullet's broadphase tree
        uint64_t rules = 0, parents = 0, layers = 0;
        Near near[kMaxNear];
    };
    /// Looks around in Bullet's broadphase: counts the blocking shapes whose boxes meet the
    /// rest box `r.lo..hi`, and notes them (and the other neighbours) in `r` for listening.
    /// False when one that meets was placed or moved after tick `since`.
    bool survey(uint64_t since, Rest& r, uint32_t& count);
    /// The remembered neighbours still say what a survey would: none that meets the rest box
    /// moved, and none moved into it.
    bool nearStill() const;
    bool stillResting();
    Vec3 depenetrate(Vec3 pos, bool& pushedUp);
    /// Notes the blocking shapes whose boxes meet lo..hi, for the rest of one move.
    void gatherNearby(Vec3 lo, Vec3 hi);
    /// Hands cb the blocking candidates whose boxes meet lo..hi: from the shapes gathered for
    /// this move when the box lies inside theirs, else from the world's broadphase.
    void visitNearby(Vec3 lo, Vec3 hi, btBroadphaseAabbCallback& cb) const;
    void place(Vec3 capsuleCentre);
    Vec3 capsuleCentre() const;

    float radius_ = 0.5f;
    float height_ = 2.f;
    Vec3 center_{};
    bool grounded_ = false;
    uint8_t flags_ = CollisionNone;
    Vec3 velocity_{};
    float fallSpeed_ = 0;  // simpleMove's own gravity
    Rest rest_;
    struct Nearby {
        std::vector<const btCollisionObject*> objects;
        Vec3 lo{}, hi{};
        bool valid = false;  // only within a move
    };
    Nearby nearby_;
};

}  // namespace mk
