// Data names of the animation components: clip players, state machines, particle emitters.

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/data/components.h"
#include "engine/data/type_builder.h"

namespace mk {

// Binds the text names used in data to C++ members: field takes a member pointer, property a
// getter and setter pair. The strings stand apart from the C++ names, so a member can be renamed
// without touching data as long as its string stays.
void registerAnimComponents() {
    AssetRegistry::global().setKindName<AnimationClip>("animation clip");
    // The numbers repeat the enumerators' values by hand, so a change to the enum has to be made
    // here as well.
    registerEnum<AnimationCullingType>("AnimationCullingType", {{"AlwaysAnimate", 0}, {"BasedOnRenderers", 1}});
    registerEnum<SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}});
    // The property clip passes a clip's name as a string, while clips passes the clip pointers
    // themselves. Reading clips gives an empty list, so clips that were added cannot be listed
    // through it.
    registerType<Animation>("Animation")
        .property<std::vector<ClipPtr>>(
            "clips", [](const Animation&) { return std::vector<ClipPtr>{}; },
            [](Animation& a, std::vector<ClipPtr> clips) {
                // Skips null entries and adds the rest in list order. Nothing is removed first, so
                // a second write adds to the clips of the first.
                for (auto& c : clips)
                    if (c) a.addClip(c);
            })
        .property<std::string>("clip", [](const Animation& a) { return a.clipName(); },
                               [](Animation& a, std::string n) { a.setClip(n); })
        .field("playAutomatically", &Animation::playAutomatically)
        .field("cullingType", &Animation::cullingType);
    registerType<Animator>("Animator").field("speed", &Animator::speed);
    // These are written straight into the members with no setter in between. Each Min and Max is a
    // separate name, and nothing here compares the two.
    registerType<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .field("startSizeMin", &ParticleSystem::startSizeMin)
        .field("startSizeMax", &ParticleSystem::startSizeMax)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("maxParticles", &ParticleSystem::maxParticles);
}

}  // namespace mk
