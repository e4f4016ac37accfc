#include "game/combat/bullet/as_bullet_hiter.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/data/asset_registry.h"
#include "engine/data/templates.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/bullet_links.h"
#include "game/core/reuse_pool.h"
#include "game/core/canvas_popup.h"

namespace mk {

BulletDamageReceiver* findDamageReceiver(GameObject* g, Component** asComponent) {
    if (!g) return nullptr;
    for (auto& c : g->components())
        if (auto* r = dynamic_cast<BulletDamageReceiver*>(c.get()); r) {
            if (asComponent) *asComponent = c.get();
            return r;
        }
    return nullptr;
}

void AS_BulletHiter::setStockEffect(const char* particleTemplate, const char* sound) {
    ParticleHit = TemplateRef{particleTemplate};
    if (auto clip = AssetRegistry::global().find<AudioClip>(sound)) Sounds = {clip};
}

void AS_BulletHiter::awake() {
    if (RootObject) return;
    // The owner is the nearest object up the chain that takes damage (a soldier nested under
    // its level and bones), else the top of the hierarchy.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (findDamageReceiver(g)) {
            RootObject = Ref<GameObject>(g);
            return;
        }
    RootObject = Ref<GameObject>(gameObject().root());
}

namespace {
constexpr const char* kSoundHit = "effects/SoundHit";
constexpr float kSoundLife = 3.f;  // seconds a hit's sound player stays out
}  // namespace

void AS_BulletHiter::start() { makeReady(); }

void AS_BulletHiter::reserveAhead() {
    // Hit effects and sound players (shared by the zones with the same sounds) for every hit
    // the gun's shots can have playing at once.
    constexpr size_t kEffectsReady = 4;
    Engine& e = gameObject().engine();
    ReusePool& pool = ReusePool::of(e);
    if (!ParticleHit.empty())
        pool.reserve(ParticleHit.name,
                     AS_Bullet::effectsOutAtOnce(e, AS_Bullet::effectHold(e, ParticleHit.name, ParticleLifeTime),
                                                 kEffectsReady));
    if (!Sounds.empty()) {
        const void* key = Sounds.front().get();
        pool.reserve(kSoundHit, AS_Bullet::effectsOutAtOnce(e, kSoundLife, kEffectsReady), key);
    }
}

void AS_BulletHiter::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (DecayFX.empty()) return;
    Engine& e = gameObject().engine();
    GameObject* fx = Templates::instantiate(e, DecayFX.name, hit.point, Quat::identity());
    if (!fx) return;
    const Vec3 face = bullet.transform().forward() - Vec3::up() * 0.2f;
    fx->transform().setRotation(Quat::lookRotation(face.normalized()));
    e.destroy(fx, DecayDuration);
}

void AS_BulletHiter::playHitSound(Vec3 point) const {
    if (Sounds.empty()) return;
    Engine& e = gameObject().engine();
    // Kept apart by their first sound: a player handed out again already holds these sounds.
    ReusePool& pool = ReusePool::of(e);
    GameObject* g = pool.take(kSoundHit, point, Quat::identity(), nullptr, Sounds.front().get());
    if (!g) {
        // No template library with the game's content (a bare test scene): a player of its own.
        g = e.createObject("SoundHit");
        g->transform().setPosition(point);
        g->addComponent<AudioSource>()->playOnAwake = false;
        g->addComponent<AS_SoundOnHit>();
    }
    auto* s = g->getComponent<AS_SoundOnHit>();
    AudioSource* src = g->getComponent<AudioSource>();
    if (!s || !src) {
        pool.release(g);
        return;
    }
    s->audiosource = Ref<AudioSource>(src);
    // The zone picks the sound: the player keeps no list of its own, so a hit copies nothing.
    // The pick is the effects' (it changes nothing of the game's course).
    const int i = e.effectsRandom().range(0, static_cast<int>(Sounds.size()));
    s->play(Sounds[static_cast<size_t>(i)]);
    pool.release(g, kSoundLife);
}

namespace {

// Body and head zones share this: the damage, the sound, the base hit.
template <class Zone>
bool zoneHit(Zone& z, const RaycastHit& hit, AS_Bullet& bullet) {
    BulletDamageReceiver* r = z.receiver();
    if (r) {
        const int32_t damage = static_cast<int32_t>(static_cast<float>(bullet.Damage) * z.DamageMult);
        r->ApplyDamage(damage, bullet.transform().forward() * static_cast<float>(bullet.HitForce),
                       distance(bullet.pointShoot, hit.point), z.Suffix);
    }
    z.playHitSound(hit.point);
    z.AS_BulletHiter::OnHit(hit, bullet);
    return r != nullptr;
}

}  // namespace

BulletDamageReceiver* Hit_Body::receiver() const {
    return dynamic_cast<BulletDamageReceiver*>(damageManage.get());
}

void Hit_Body::reserveAhead() {
    AS_BulletHiter::reserveAhead();
    reserveOnCanvas(gameObject().engine(), HeadSHotImage);
}

void Hit_Body::start() {
    AS_BulletHiter::start();
    if (!receiver()) {
        Component* c = nullptr;
        if (findDamageReceiver(RootObject.get(), &c)) damageManage = Ref<Component>(c);
    }
}

void Hit_Body::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (zoneHit(*this, hit, bullet)) instantiateOnCanvas(gameObject().engine(), HeadSHotImage);
}

BulletDamageReceiver* Hit_Head::receiver() const {
    return dynamic_cast<BulletDamageReceiver*>(damageManage.get());
}

void Hit_Head::reserveAhead() {
    AS_BulletHiter::reserveAhead();
    reserveOnCanvas(gameObject().engine(), HeadShotImage);
}

void Hit_Head::start() {
    AS_BulletHiter::start();
    if (!receiver()) {
        Component* c = nullptr;
        if (findDamageReceiver(RootObject.get(), &c)) damageManage = Ref<Component>(c);
    }
}

void Hit_Head::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (zoneHit(*this, hit, bullet)) instantiateOnCanvas(gameObject().engine(), HeadShotImage);
}

void Hit_Normal::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    playHitSound(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void AS_SoundOnHit::start() {
    if (AudioSource* a = audiosource.get()) a->pitch = std::max(gameObject().engine().timeScale(), 0.5f);
    if (Sounds.empty()) return;
    const int i = gameObject().engine().effectsRandom().range(0, static_cast<int>(Sounds.size()));
    play(Sounds[static_cast<size_t>(i)]);
}

void AS_SoundOnHit::play(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* a = audiosource.get();
    if (!a || !clip) return;
    a->pitch = std::max(gameObject().engine().timeScale(), 0.5f);
    a->clip = clip;
    a->volume = 1.f;
    a->play();
}

void AS_SoundOnHit::rest() {
    if (AudioSource* a = audiosource.get()) a->stop();
}

void AS_SoundOnHit::update() {
    if (AudioSource* a = audiosource.get()) a->pitch = gameObject().engine().timeScale();
}

}  // namespace mk
