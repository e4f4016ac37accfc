#pragma once
/// Blasts. The shared part, used by the projectiles' explosions and by the rockets the player
/// shoots: the colliders within a radius (every layer) and the push a rigid body takes from a
/// blast (a continuous force, upward modifier 3). And two effect components scene data places:
///  - Explosion: when first run (and each time a pooled copy is used again) plays one of its
///    Sounds at its position and pushes every rigid body within Radius with Force.
///  - ExplosionObject: when first run (and each time a pooled copy is used again) plays one of
///    its Sounds and throws Num pieces of DebrisTemplate around its position, each scaled by
///    Scale (a random 1..Scale-1 with RandomScale), pushed by a random force within ±Force and
///    removed after LifeTimeObject (the randomness from the engine's effects stream, not the
///    game's numbers). The pieces come from the ReusePool, shared by every blast of
///    the template; the first run of a blast the pool keeps (one made in advance too) has Num
///    more pieces made.
/// A copy the pool makes in advance rests: it does nothing until it is handed out.
/// A negative Radius or Num gives one log line and no push or debris. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_codec.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Collider;
class Rigidbody;

namespace blast {
/// The upward modifier of every blast push.
inline constexpr float kUpwardsModifier = 3.f;
/// The solid colliders within radius of centre, on every layer, into out (cleared first).
void collect(Engine& engine, Vec3 centre, float radius, std::vector<Collider*>& out);
/// Pushes body away from a blast at centre: force falling to zero at radius, applied as a
/// continuous force over the coming physics step.
void push(Rigidbody& body, float force, Vec3 centre, float radius);
}  // namespace blast

/// A blast the pool may keep: one made in advance rests, and each hand-out sets it off again.
class PooledBlast : public Reusable {
public:
    void reused() override {
        resting_ = false;
        fire();
    }
    void rest() override { resting_ = true; }

protected:
    virtual void fire() = 0;
    bool resting_ = false;
};

class Explosion : public Component, public PooledBlast {
public:
    std::string_view typeName() const override { return "Explosion"; }
    int32_t Force = 0;                    ///< push at the centre (newtons)
    int32_t Radius = 0;                   ///< metres
    std::vector<AudioClipPtr> Sounds;     ///< one plays at random

    void start() override;

private:
    void fire() override;
    std::vector<Collider*> hits_;
    std::vector<Rigidbody*> pushed_;
    bool reported_ = false;
};

class ExplosionObject : public Component, public PooledBlast {
public:
    std::string_view typeName() const override { return "ExplosionObject"; }
    Vec3 Force{};                         ///< bound of the random push per axis (newtons)
    TemplateRef DebrisTemplate;           ///< one piece of debris
    int32_t Num = 0;                      ///< pieces per blast
    int32_t Scale = 20;                   ///< uniform scale of each piece
    std::vector<AudioClipPtr> Sounds;
    float LifeTimeObject = 2;             ///< seconds each piece lasts
    bool RandomScale = false;             ///< scale each piece by a random 1..Scale-1 instead

    void start() override;

private:
    void fire() override;
    bool reported_ = false;
};

}  // namespace mk
