/*
 * Builds and configures the visible parts of the rifle when their objects wake: the gun model with
 * its clips, points and sounds, the particle bursts, and the spent cartridge. The three components
 * do their setup in awake and read their data fields there, so changing a field later has no
 * effect by itself. They share one habit: look for a child or component first and add it only when
 * it is missing, so parts placed by data are reused. registerRifleKit makes the types known to
 * data and supplies the tracer mesh.
 */
#include "game/combat/rifle/rifle_kit.h"

#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/data/asset_registry.h"
#include "engine/data/type_builder.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/gun_models.h"
#include "game/combat/rifle/gun.h"

namespace mk {

namespace {

// The whole model onto the gun camera's layer. The rifle is held under the post's roof, whose
// shadow would turn it black: a view model neither takes nor throws the world's shadows.
void setLayerTree(GameObject& g, int layer) {
    // The layer is set on objects without a renderer too, and the recursion reaches children at
    // any depth. Objects attached after this call keep their own layer and shadow settings.
    g.setLayer(layer);
    if (MeshRenderer* r = g.getComponent<MeshRenderer>()) r->receiveShadows = r->castShadows = false;
    for (int i = 0; i < g.childCount(); ++i) setLayerTree(*g.child(i), layer);
}

// A sound already set wins. When no clip is registered under the name, the slot stays empty.
void fillSound(std::shared_ptr<AudioClip>& slot, const char* name) {
    if (!slot) slot = AssetRegistry::global().find<AudioClip>(name);
}

}  // namespace

void RifleModel::awake() {
    Engine& e = gameObject().engine();
    // Only the exact text "Assault" selects the assault family; any other string, even "assault",
    // gives a sniper rifle.
    const game::GunKind k = kind == "Assault" ? game::GunKind::Assault : game::GunKind::Sniper;
    // A "Model" child that is already there is used as it stands, and tier then has no influence.
    GameObject* model = gameObject().findChild("Model");
    if (!model) {
        // The kit builds "<Name>/Model/..."; the clips address "Model" from the animated object,
        // so the model moves up to the gun object and the kit's empty root goes.
        GameObject* root = game::buildGunModel(e, &gameObject(), k, tier);
        model = root ? root->findChild("Model") : nullptr;
        if (model) model->setParent(&gameObject(), false);
        // The root goes after the model has been moved out from under it; destroyed earlier, it
        // would take the model along. It is also destroyed when it held no "Model", and the gun's
        // points and sounds are then left alone.
        if (root) e.destroy(root);
    }
    Animation* anim = gameObject().getComponent<Animation>();
    if (!anim) anim = gameObject().addComponent<Animation>();
    // A pose the Animation already has keeps its clip, and a pose for which gunClip returns
    // nothing is skipped.
    for (const char* pose : {"Idle", "Shoot", "Reload", "Bolt"})
        if (!anim->state(pose))
            if (ClipPtr c = game::gunClip(k, pose)) anim->addClip(c, pose);
    if (anim->clipName().empty()) anim->setClip("Idle");

    // Without a Gun component or a model this whole block is skipped, sounds included, while the
    // clips above and the layer below still apply.
    if (Gun* g = gameObject().getComponent<Gun>(); g && model) {
        if (!g->MuzzlePoint)
            if (GameObject* m = model->findChild("MuzzlePoint")) g->MuzzlePoint = Ref<Transform>(&m->transform());
        if (!g->ShellSpawn)
            if (GameObject* s = model->findChild("ShellSpawn")) g->ShellSpawn = Ref<Transform>(&s->transform());
        const bool sniper = k == game::GunKind::Sniper;
        // Only the shot depends on the gun's kind. The bolt and reload sounds are common to both,
        // and the end of a reload uses the same clip as the closing bolt.
        fillSound(g->SoundGunFire, sniper ? "rifle_shot" : "assault_shot");
        fillSound(g->SoundBoltStart, "bolt_open");
        fillSound(g->SoundBoltEnd, "bolt_close");
        fillSound(g->SoundReloadStart, "reload");
        fillSound(g->SoundReloadEnd, "bolt_close");
    }
    // Comes last so that the freshly attached model is covered. It starts at the gun object
    // itself, so other children placed there are changed too.
    setLayerTree(gameObject(), gunLayer);
}

void HitEffect::awake() {
    ParticleSystem* ps = gameObject().getComponent<ParticleSystem>();
    if (!ps) ps = gameObject().addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.5f;
    // With no continuous rate, the particles come from the single burst set below.
    ps->rateOverTime = 0;
    // In world space, particles already in flight stay where they are when the object moves. The
    // muzzle flash switches to local space further down, so it follows the gun.
    ps->simulationSpace = SimulationSpace::World;
    ps->startDelay = 0;
    ParticleBurst burst;
    if (kind == "sparks") {
        burst.minCount = 14, burst.maxCount = 22;
        ps->startLifetimeMin = 0.15f, ps->startLifetimeMax = 0.4f;
        ps->startSpeedMin = 4, ps->startSpeedMax = 9;
        ps->startSizeMin = 0.03f, ps->startSizeMax = 0.07f;
        ps->startColor = Color{1.f, 0.8f, 0.35f, 1};
        ps->gravityModifier = 1;
        ps->coneAngle = 40;
        ps->colorOverLife.keys = {{0, Color{1, 1, 0.8f, 1}}, {1, Color{1, 0.4f, 0.1f, 0}}};
    } else if (kind == "blood") {
        burst.minCount = 10, burst.maxCount = 16;
        ps->startLifetimeMin = 0.3f, ps->startLifetimeMax = 0.7f;
        ps->startSpeedMin = 1.5f, ps->startSpeedMax = 4;
        ps->startSizeMin = 0.08f, ps->startSizeMax = 0.2f;
        ps->startColor = Color{0.55f, 0.03f, 0.03f, 1};
        ps->gravityModifier = 0.8f;
        ps->coneAngle = 30;
        ps->sizeOverLife.keys = {{0, 0.6f}, {1, 1.4f}};
        ps->colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    } else if (kind == "muzzle") {
        // The flash lasts 0.04 to 0.09 s, about 2 to 5 frames at 60 frames per second.
        // gravityModifier is not written in this branch, so an emitter placed by data keeps its
        // own value.
        burst.minCount = 6, burst.maxCount = 9;
        ps->startLifetimeMin = 0.04f, ps->startLifetimeMax = 0.09f;
        ps->startSpeedMin = 1, ps->startSpeedMax = 3;
        ps->startSizeMin = 0.12f, ps->startSizeMax = 0.25f;
        ps->startColor = Color{1.f, 0.85f, 0.45f, 1};
        ps->coneAngle = 12;
        ps->simulationSpace = SimulationSpace::Local;
        ps->colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 0.5f, 0.1f, 0}}};
    } else {  // dust
        // Also the result for an unknown kind. Dust lives up to 1.4 s, well past the emitter's
        // duration of 0.5 s, so the object has to stay around longer than that duration for the
        // cloud to fade out.
        burst.minCount = 12, burst.maxCount = 18;
        ps->startLifetimeMin = 0.6f, ps->startLifetimeMax = 1.4f;
        ps->startSpeedMin = 0.8f, ps->startSpeedMax = 2.5f;
        ps->startSizeMin = 0.2f, ps->startSizeMax = 0.5f;
        ps->startColor = Color{0.55f, 0.48f, 0.38f, 0.8f};
        ps->gravityModifier = 0.15f;
        ps->drag = 1.5f;
        ps->coneAngle = 35;
        ps->sizeOverLife.keys = {{0, 0.5f}, {1, 2.f}};
        ps->colorOverLife.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    }
    // Replaces the whole list, so bursts already on an emitter from data do not play as well.
    ps->bursts = {burst};
    ps->stop(true);
    ps->play();
}

// The settings made in awake are still on the emitter, so a restart is enough. A kind changed
// between uses is not picked up.
void HitEffect::reused() {
    if (ParticleSystem* ps = gameObject().getComponent<ParticleSystem>()) {
        ps->stop(true);
        ps->play();
    }
}

void ShellCase::awake() {
    // Made once, on the first case to wake, and shared by later ones, so editing this mesh or
    // material at run time would change every case that uses it. Size therefore goes into the
    // transform: 0.5 halves the case without a second mesh.
    static const std::shared_ptr<Mesh> mesh = MeshKit::cylinder(0.0045f, 0.045f, 8);
    static const std::shared_ptr<Material> brass = Material::create(Color{0.78f, 0.6f, 0.22f, 1});
    GameObject& g = gameObject();
    if (!g.getComponent<MeshFilter>()) g.addComponent<MeshFilter>(mesh);
    if (!g.getComponent<MeshRenderer>()) g.addComponent<MeshRenderer>(brass);
    g.transform().setLocalScale(Vec3::one() * size);
    // The light mass is set only on a body added here; one placed by data keeps its own.
    if (!g.getComponent<Rigidbody>()) g.addComponent<Rigidbody>()->setMass(0.02f);
}

namespace game {
void registerRifleKit() {
    // The tracer of the player's bullet: a slim capsule (along its local Y; the template turns it
    // along the flight).
    if (!AssetRegistry::global().find<Mesh>("rifle_bullet"))
        AssetRegistry::global().add<Mesh>("rifle_bullet", MeshKit::capsule(0.012f, 0.09f, 8, 3));
    registerType<RifleModel>("RifleModel")
        .field("kind", &RifleModel::kind)
        .field("tier", &RifleModel::tier)
        .field("gunLayer", &RifleModel::gunLayer);
    registerType<HitEffect>("HitEffect").field("kind", &HitEffect::kind);
    registerType<ShellCase>("ShellCase").field("size", &ShellCase::size);
}
}  // namespace game

}  // namespace mk
