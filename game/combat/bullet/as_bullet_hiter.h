#pragma once
/// Hit components: placed on colliders that react to the player's bullet. The bullet calls
/// OnHit for each struck collider that carries one. The base shows a decal or debris; the
/// soldier's body and head zones pass the damage, scaled by the zone, to the soldier's damage
/// component (found on the zone's root object); the plain zone only plays its sound. Each hit
/// sound plays from its own short-lived "SoundHit" object (AS_SoundOnHit) whose pitch follows
/// the time scale. A zone makes its hit effects and sound players in the reuse pool before the
/// first hit (ReadyAhead: while the mission loads for a zone held back for a wave, otherwise at
/// its first run): as many hit effects and sound players as the equipped gun's shots can have
/// out at once (AS_Bullet::effectsOutAtOnce), shared by every zone showing the same effect or
/// playing the same sounds. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/core/reuse_pool.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"
#include "engine/physics/physics_types.h"

namespace mk {

class AudioClip;
class AudioSource;
class AS_Bullet;
class BulletDamageReceiver;
class Camera;

class AS_BulletHiter : public Component, public ReadyAhead {
public:
    std::string_view typeName() const override { return "AS_BulletHiter"; }

    // --- fields (scene data) ---
    TemplateRef ParticleHit;           ///< effect created at the hit point
    TemplateRef ParticleFlow;          ///< effect created at the bullet and carried by it
    float ParticleLifeTime = 5, ParticleParticleFlowLifeTime = 5;  ///< seconds
    Ref<GameObject> RootObject;        ///< the owner (when empty: the nearest object up the chain
                                       ///< with a damage component, else the top of the hierarchy)
    TemplateRef DecayFX;               ///< decal or debris of the base hit
    float DecayDuration = 10;          ///< seconds
    std::vector<std::shared_ptr<AudioClip>> Sounds;  ///< one plays at random on a hit

    /// The stock hit effect and sound of a zone kind ("effects/HitBlood" with "impact_flesh",
    /// "effects/HitSparks" with "impact_metal"); data may set others.
    void setStockEffect(const char* particleTemplate, const char* sound);

    /// The bullet's hit on this zone. The base creates DecayFX at the hit point facing the
    /// bullet's forward − 0.2 × up, removed after DecayDuration.
    virtual void OnHit(const RaycastHit& hit, AS_Bullet& bullet);

    void awake() override;
    /// Makes its hit effects and sound players ready (makeReady), if not done ahead.
    void start() override;

    /// Plays one of Sounds at point from a "SoundHit" object of the reuse pool (retired after
    /// 3 s; the template effects/SoundHit), made here when there is no such template.
    void playHitSound(Vec3 point) const;

protected:
    /// Its hit effects and sound players, made once.
    void reserveAhead() override;
};

/// A soldier's body zone: damage × DamageMult to the damage component, a hit sound, the base
/// hit, then the head-shot picture under the "Canvas" object.
class Hit_Body : public AS_BulletHiter {
public:
    std::string_view typeName() const override { return "Hit_Body"; }
    Hit_Body() { setStockEffect("effects/HitBlood", "impact_flesh"); }
    int32_t Suffix = 0;               ///< zone number handed to the damage component
    float DamageMult = 1;
    Ref<Component> damageManage;      ///< a BulletDamageReceiver (RootObject's when empty)
    TemplateRef HeadSHotImage;
    Ref<Camera> cam;                  ///< kept for scene data; unused
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    /// Finds the damage component; its hit effects and pop-up are made with the zone's
    /// (ReadyAhead).
    void start() override;
    /// The damage component, or nullptr.
    BulletDamageReceiver* receiver() const;

private:
    void reserveAhead() override;
};

/// A soldier's head zone: as the body zone; its picture (HeadShotImage) is optional and shown
/// only when scene data names one.
class Hit_Head : public AS_BulletHiter {
public:
    std::string_view typeName() const override { return "Hit_Head"; }
    Hit_Head() { setStockEffect("effects/HitBlood", "impact_flesh"); }
    int32_t Suffix = 0;
    float DamageMult = 1;
    Ref<Component> damageManage;
    TemplateRef HeadShotImage;        ///< the head-shot pop-up under the "Canvas" object
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    void start() override;  ///< as the body zone's
    BulletDamageReceiver* receiver() const;

private:
    void reserveAhead() override;
};

/// Any other struck thing that should sound: the hit sound and the base hit.
class Hit_Normal : public AS_BulletHiter {
public:
    std::string_view typeName() const override { return "Hit_Normal"; }
    Hit_Normal() { setStockEffect("effects/HitSparks", "impact_metal"); }
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
};

/// A hit sound's player, created at run time: plays a sound once at full volume and keeps its
/// pitch at the time scale (so sounds slow down with the bullet camera). One given Sounds (scene
/// data) plays one of them at its first run; the hit zones hand theirs to play().
class AS_SoundOnHit : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "AS_SoundOnHit"; }
    Ref<AudioSource> audiosource;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    void start() override;
    void update() override;
    /// Plays clip now through audiosource.
    void play(const std::shared_ptr<AudioClip>& clip);
    /// Handed out again: playHitSound plays it anew.
    void reused() override {}
    void rest() override;
};

/// The first live component on g (or nullptr) that is a damage component.
BulletDamageReceiver* findDamageReceiver(GameObject* g, Component** asComponent = nullptr);

}  // namespace mk
