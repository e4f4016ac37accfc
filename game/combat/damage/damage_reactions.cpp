/*
 * Each component waits for an engine callback and then switches, repaints, turns or removes
 * objects. Props and targets queue a delayed destroy, and pop-ups share one canvas helper.
 * blackmaterial and DestroyAfter prepare state first, a burnt copy and a removal time, which their
 * update then acts on. DestroyAfter also follows the pool's rest and reuse calls, so a parked copy
 * does not count down.
 */
#include "game/combat/damage/damage_reactions.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "game/core/canvas_popup.h"

namespace mk {

void customDamage::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("bullet")) return;
    if (GameObject* e = explosion.get()) e->setActive(true);
    gameObject().engine().destroy(&gameObject(), 1.f);
}

void tARGETS::onCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->compareTag("Bullet")) gameObject().engine().destroy(&gameObject(), 0.1f);
}

GameObject* InstansiateHeadShotText::createOnCanvas(Engine& engine, const TemplateRef& popup) {
    return instantiateOnCanvas(engine, popup);
}

void InstansiateHeadShotText::HeadShot() { createOnCanvas(gameObject().engine(), HeadShotImage); }
void InstansiateHeadShotText::BodyShot() { createOnCanvas(gameObject().engine(), BodyShotImage); }

void blackmaterial::reserveAhead() {
    // Made now, while the mission loads, rather than copied in the frame of the wreck.
    const MeshRenderer* r = gameObject().getComponentInChildren<MeshRenderer>();
    if (!r) return;
    // Copied so that other renderers using the same material keep their colour. Without a renderer
    // burnt_ stays null and update does nothing.
    burnt_ = r->sharedMaterial() ? std::make_shared<Material>(*r->sharedMaterial()) : Material::create();
    burnt_->setColor("_Color", Color::black());
}

void blackmaterial::update() {
    const Slider* s = ss.get();
    if (!burnt_ || !s || s->value() > 0.f) return;
    // Comparing pointers makes the swap happen once, although the bar keeps reading 0 in later
    // frames.
    if (MeshRenderer* r = gameObject().getComponentInChildren<MeshRenderer>(); r && r->sharedMaterial() != burnt_)
        r->setSharedMaterial(burnt_);
}

void BillBoard::update() {
    if (const Transform* t = target.get()) transform().lookAt(*t);
}

void DestroyMe::ItsDestroyTime() { gameObject().engine().destroy(&gameObject()); }

void RandomVoice::onEnable() {
    AudioSource* s = randomSound.get();
    if (!s || audioSources.empty()) return;
    // The upper bound is exclusive: three clips give 0 to 2.
    s->clip = audioSources[gameObject().engine().random().range(0, static_cast<int>(audioSources.size()))];
    s->play();
}

void DestroyAfter::start() {
    if (!resting_) countFromNow();
}

void DestroyAfter::countFromNow() {
    resting_ = false;
    counting_ = true;
    removeAt_ = gameObject().engine().time().unscaledTime + delay;
}

void DestroyAfter::rest() {
    resting_ = true;
    counting_ = false;
}

void DestroyAfter::update() {
    // A count begun at 10.0 with delay 1.5 ends in the first update at or after 11.5. counting_ is
    // cleared before the release, so one count releases once.
    if (!counting_ || gameObject().engine().time().unscaledTime < removeAt_) return;
    counting_ = false;
    ReusePool::of(gameObject().engine()).release(&gameObject());  // destroys what it did not make
}

}  // namespace mk
