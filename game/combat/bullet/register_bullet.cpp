/*
 * Binds the bullet, hit zone, wind and tracer components to type names and their members to field
 * names, so that scene data can fill them. Each type string equals what the class's typeName
 * returns. The body, head and plain zones take the shared fields through base instead of listing
 * them again.
 */
#include "engine/audio/audio_source.h"
#include "engine/data/type_builder.h"
#include "engine/render/camera.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/bullet/bullet_trail.h"
#include "game/combat/register_combat.h"

namespace mk::game {

void registerBullet() {
    registerType<AS_Environment>("AS_Environment").field("WindSpeed", &AS_Environment::WindSpeed);
    registerType<AS_SniperManager>("AS_SniperManager");
    // Length also sizes the point buffers in begin: 6 metres at 0.05 metres a point, plus 4,
    // reserves 124 points.
    registerType<BulletTrail>("BulletTrail")
        .field("Length", &BulletTrail::Length)
        .field("Width", &BulletTrail::Width)
        .field("HeadColor", &BulletTrail::HeadColor)
        .field("TailColor", &BulletTrail::TailColor);

    // Besides the tuning values, part of the per-shot state is exposed, from hited on;
    // actionPreset, hittedList and the initial velocity get no field name.
    registerType<AS_Bullet>("AS_Bullet")
        .field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("ParticleSticky", &AS_Bullet::ParticleSticky)
        .field("Homing", &AS_Bullet::Homing)
        .field("Damage", &AS_Bullet::Damage)
        .field("DamageMethodName", &AS_Bullet::DamageMethodName)
        .field("DoHitMethodName", &AS_Bullet::DoHitMethodName)
        .field("MuzzleVelocity", &AS_Bullet::MuzzleVelocity)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("DestroyDuration", &AS_Bullet::DestroyDuration)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .field("DetectorLength", &AS_Bullet::DetectorLength)
        .field("NearMissRadius", &AS_Bullet::NearMissRadius)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("WindSpeed", &AS_Bullet::WindSpeed)
        .field("lineRenderer", &AS_Bullet::lineRenderer)
        .field("hited", &AS_Bullet::hited)
        .field("firsthited", &AS_Bullet::firsthited)
        .field("destroyed", &AS_Bullet::destroyed)
        .field("targetdetected", &AS_Bullet::targetdetected)
        .field("pointShoot", &AS_Bullet::pointShoot)
        .field("hitcount", &AS_Bullet::hitcount)
        .field("targetLocked", &AS_Bullet::targetLocked);

    // A RootObject given in data stops awake from searching the parents. The first entry of Sounds
    // keys the pooled players, so zones with the same first clip share them.
    registerType<AS_BulletHiter>("AS_BulletHiter")
        .field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("ParticleFlow", &AS_BulletHiter::ParticleFlow)
        .field("ParticleLifeTime", &AS_BulletHiter::ParticleLifeTime)
        .field("ParticleParticleFlowLifeTime", &AS_BulletHiter::ParticleParticleFlowLifeTime)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("Sounds", &AS_BulletHiter::Sounds);
    // The scaled damage is cut to a whole number: Damage 10 times DamageMult 0.25 gives 2. An
    // empty damageManage is filled from RootObject in start.
    registerType<Hit_Body>("Hit_Body")
        .base<AS_BulletHiter>()
        .field("Suffix", &Hit_Body::Suffix)
        .field("DamageMult", &Hit_Body::DamageMult)
        .field("damageManage", &Hit_Body::damageManage)
        .field("HeadSHotImage", &Hit_Body::HeadSHotImage)
        .field("cam", &Hit_Body::cam);
    // The picture's key differs in case from the body zone's HeadSHotImage; each matches its own
    // member.
    registerType<Hit_Head>("Hit_Head")
        .base<AS_BulletHiter>()
        .field("Suffix", &Hit_Head::Suffix)
        .field("DamageMult", &Hit_Head::DamageMult)
        .field("damageManage", &Hit_Head::damageManage)
        .field("HeadShotImage", &Hit_Head::HeadShotImage);
    registerType<Hit_Normal>("Hit_Normal").base<AS_BulletHiter>();
    // With Sounds empty, start only sets the pitch, and the clip comes from the hit zone through
    // play.
    registerType<AS_SoundOnHit>("AS_SoundOnHit").field("audiosource", &AS_SoundOnHit::audiosource).field("Sounds", &AS_SoundOnHit::Sounds);
}

}  // namespace mk::game
