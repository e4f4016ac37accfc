#pragma once
/// Small components that react to shots and deaths, placed by scene data:
///   customDamage            an exploding prop: the player's bullet entering its trigger
///                           switches on `explosion` and removes the prop 1 s later
///   tARGETS                 a breakable target: removed 0.1 s after an enemy bullet touches it
///   InstansiateHeadShotText the "HEADSHOT" / body-shot pop-ups on the canvas
///   blackmaterial           burns a destroyed vehicle black once its health bar reads 0 (the
///                           black copy of its material is made before: ReadyAhead, at load
///                           for a vehicle held back for a wave, else at its first run)
///   BillBoard               keeps its object turned toward a target (health bars, labels)
///   DestroyMe               removes its object when a binding calls ItsDestroyTime
///   RandomVoice             plays one random clip of a list each time it is activated
///   DestroyAfter            removes its object `delay` seconds of real time after it first
///                           runs (the hit pop-ups, which must not linger through slow motion);
///                           a pooled object goes back to its pool instead and, handed out
///                           again, counts its delay anew
/// Main thread only.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/field_codec.h"
#include "game/core/reuse_pool.h"

namespace mk {

class Material;

class Slider;
class AudioSource;

class customDamage : public Component {
public:
    std::string_view typeName() const override { return "customDamage"; }
    Ref<GameObject> explosion;  ///< switched on when the bullet arrives
    void onTriggerEnter(Collider& other) override;
};

class tARGETS : public Component {
public:
    std::string_view typeName() const override { return "tARGETS"; }
    void onCollisionEnter(const Collision& c) override;
};

class InstansiateHeadShotText : public Component {
public:
    std::string_view typeName() const override { return "InstansiateHeadShotText"; }
    TemplateRef HeadShotImage;
    TemplateRef BodyShotImage;
    void HeadShot();
    void BodyShot();
    /// Creates a pop-up template at the world origin with no rotation and puts it under the
    /// object tagged "Canvas", keeping its world placement (no canvas: it stays a root).
    /// nullptr when the template is empty or cannot be made.
    static GameObject* createOnCanvas(Engine& engine, const TemplateRef& popup);
};

class blackmaterial : public Component, public ReadyAhead {
public:
    std::string_view typeName() const override { return "blackmaterial"; }
    Ref<Slider> ss;  ///< the vehicle's health bar
    void start() override { makeReady(); }
    void update() override;

private:
    void reserveAhead() override;
    std::shared_ptr<Material> burnt_;  // the renderer's material, black
};

class BillBoard : public Component {
public:
    std::string_view typeName() const override { return "BillBoard"; }
    Ref<Transform> target;
    void update() override;
};

class DestroyMe : public Component {
public:
    std::string_view typeName() const override { return "DestroyMe"; }
    void ItsDestroyTime();
};

class RandomVoice : public Component {
public:
    std::string_view typeName() const override { return "RandomVoice"; }
    Ref<AudioSource> randomSound;
    std::vector<AudioClipPtr> audioSources;  ///< clips to choose from
    void onEnable() override;
};

class DestroyAfter : public Component, public Reusable {
public:
    std::string_view typeName() const override { return "DestroyAfter"; }
    float delay = 1.5f;  ///< real seconds
    void start() override;
    void update() override;
    void reused() override { countFromNow(); }
    void rest() override;

private:
    void countFromNow();
    double removeAt_ = 0;   // real time
    bool counting_ = false;
    bool resting_ = false;  // parked by its pool: no count until it is handed out again
};

}  // namespace mk
