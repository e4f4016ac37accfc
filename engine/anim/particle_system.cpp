/*
 * Emits, moves and ages particles, and keeps the array the renderer reads. Two parallel arrays
 * hold them: sims_ has the motion in simulation space, particles_ the world-space output, and
 * entry i of both is the same particle, so they must grow, shrink and swap together. simulate()
 * first ages and moves what is alive, then emits for the part of the cycle the frame covers, then
 * rewrites the output through refreshOutput(). playing_ outlasts emitting_ until the last particle
 * has died.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/anim_system.h"
#include "engine/core/game_object.h"

namespace mk {

float LifeCurve::evaluate(float t) const {
    if (keys.empty()) return 1.f;
    // The ends are held: before the first key its value applies, after the last key the last one.
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            // With keys (0, 1) and (1, 0), t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
            return span > 0.f ? a.value + (b.value - a.value) * (t - a.t) / span : b.value;
        }
    return keys.back().value;
}

Color LifeGradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            return span > 0.f ? lerp(a.color, b.color, (t - a.t) / span) : b.color;
        }
    return keys.back().color;
}

// Particles, timers and the random state are left at their defaults. The copy therefore seeds
// itself in awake(); with a non-zero randomSeed it draws the same sequence as its source.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration), looping(o.looping), playOnAwake(o.playOnAwake),
      startDelay(o.startDelay), startLifetimeMin(o.startLifetimeMin),
      startLifetimeMax(o.startLifetimeMax), startSpeedMin(o.startSpeedMin),
      startSpeedMax(o.startSpeedMax), startSizeMin(o.startSizeMin), startSizeMax(o.startSizeMax),
      startRotationMin(o.startRotationMin), startRotationMax(o.startRotationMax),
      angularVelocity(o.angularVelocity), startColor(o.startColor),
      gravityModifier(o.gravityModifier), gravity(o.gravity), drag(o.drag),
      coneAngle(o.coneAngle), radius(o.radius), rateOverTime(o.rateOverTime), bursts(o.bursts),
      sizeOverLife(o.sizeOverLife), colorOverLife(o.colorOverLife),
      simulationSpace(o.simulationSpace), maxParticles(o.maxParticles),
      randomSeed(o.randomSeed) {}

void ParticleSystem::awake() {
    // A reseed() made before waking has set seeded_, and its seed must not be replaced here.
    if (!seeded_) {
        rng_.seed(randomSeed != 0 ? randomSeed : gameObject().engine().effectsRandom().next());
        seeded_ = true;
    }
    reserveParticles();
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() { AnimSystem::of(gameObject().engine()).add(*this); }

void ParticleSystem::onDisable() {
    if (auto* sys = gameObject().engine().system<AnimSystem>()) sys->remove(*this);
}

void ParticleSystem::play() {
    // Calling this while emitting changes nothing, so the cycle is not restarted. After stop() it
    // begins a new cycle and leaves particles still alive alone.
    if (emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.f, startDelay);
}

void ParticleSystem::stop(bool clearParticles) {
    // Must come before clear(), which ends playing_ only when emission is already off.
    emitting_ = false;
    if (clearParticles) clear();
    playing_ = !particles_.empty();
}

void ParticleSystem::clear() {
    particles_.clear();
    sims_.clear();
    // A system still emitting goes on playing, as its next particles are yet to come.
    if (!emitting_) playing_ = false;
}

void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    spawn(n);
    // spawn() leaves the world position unset, so the output is filled here rather than waiting
    // for the next simulate().
    refreshOutput();
}

namespace {

// How many times a burst fires in one cycle of len seconds.
int burstFires(const ParticleBurst& b, float len) {
    if (b.cycles > 0) return b.cycles;
    // Counts the fire at the start too: an interval of 2 in a cycle of 5 gives 2 + 1 = 3, at 0, 2
    // and 4 after the burst's time.
    return b.interval > 0.f ? static_cast<int>(len / b.interval) + 1 : 1;
}

}  // namespace

int ParticleSystem::mostAlive() const {
    const int cap = std::max(0, maxParticles);
    const float life = std::max({startLifetimeMin, startLifetimeMax, 1e-3f});
    const float len = std::max(1e-3f, duration);
    // Cycles whose bursts may overlap: a life of 5 over a cycle of 2 gives ceil(2.5) + 1 = 4.
    const double cycles = std::ceil(life / len) + 1.0;
    double n = std::max(0.f, rateOverTime) * static_cast<double>(life) + 1.0;  // the carry's one
    for (const ParticleBurst& b : bursts)
        n += static_cast<double>(std::max({b.minCount, b.maxCount, 0})) * burstFires(b, len) * cycles;
    // Summed as a double and compared with the cap before the cast, so huge settings cannot
    // overflow the int. A rate of 10 with a life of 5 gives 51 without bursts.
    return n >= cap ? cap : static_cast<int>(std::ceil(n));
}

float ParticleSystem::playLength() const {
    if (looping) return std::numeric_limits<float>::infinity();
    return std::max(0.f, startDelay) + std::max(0.f, duration) + std::max({startLifetimeMin, startLifetimeMax, 0.f});
}

void ParticleSystem::reserveParticles() {
    const size_t most = static_cast<size_t>(mostAlive());
    // The capacity of sims_ answers for both arrays, since they are reserved together.
    if (sims_.capacity() >= most) return;
    sims_.reserve(most);
    particles_.reserve(most);
}

void ParticleSystem::spawn(int n) {
    // Negative when maxParticles was lowered below the number alive; nothing is spawned then, and
    // the extra ones live out their lives.
    const int room = std::max(0, maxParticles) - static_cast<int>(sims_.size());
    n = std::min(n, room);
    if (n <= 0) return;
    reserveParticles();
    const Transform& tr = transform();
    const bool world = simulationSpace == SimulationSpace::World;
    const float cosCone = std::cos(std::clamp(coneAngle, 0.f, 180.f) * kDeg2Rad);
    for (int i = 0; i < n; ++i) {
        // A direction uniformly spread over the cap of the cone around +Z.
        const float cosT = 1.f - rng_.value() * (1.f - cosCone);
        // Equal steps in the cosine cover equal areas of the sphere, so directions do not crowd
        // around the axis. At 25 degrees cosT runs from 1 down to about 0.906. The max keeps
        // rounding from putting a negative number under the root.
        const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
        const float phi = rng_.value() * 2.f * kPi;
        const Vec3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        const Vec2 disc = radius > 0.f ? rng_.insideUnitCircle() * radius : Vec2{};
        const Vec3 offset{disc.x, disc.y, 0};
        const float speed = rng_.range(startSpeedMin, startSpeedMax);
        Sim s;
        // World space converts once, at birth, so later moves of the emitter do not reach the
        // particle. Local space keeps the raw offset and refreshOutput() converts it each time.
        s.pos = world ? tr.transformPoint(offset) : offset;
        s.velocity = (world ? tr.transformDirection(dir) : dir) * speed;
        s.age = 0;
        // The lower bound keeps age / lifetime in refreshOutput() from dividing by zero.
        s.lifetime = std::max(1e-3f, rng_.range(startLifetimeMin, startLifetimeMax));
        s.startSize = rng_.range(startSizeMin, startSizeMax);
        s.spin = angularVelocity;
        sims_.push_back(s);
        particles_.push_back(Particle{{}, s.startSize, startColor,
                                      rng_.range(startRotationMin, startRotationMax)});
    }
}

void ParticleSystem::emitOver(float from, float to) {
    if (to <= from && !(from == 0.f && to == 0.f)) return;
    // The fraction left over is carried between frames, so low rates still emit: 10 per second
    // over 0.25 s makes 2.5, which spawns 2 and keeps 0.5.
    rateCarry_ += std::max(0.f, rateOverTime) * (to - from);
    if (rateCarry_ >= 1.f) {
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        spawn(n);
    }
    for (const ParticleBurst& b : bursts) {
        const int fires = burstFires(b, duration);
        for (int k = 0; k < fires; ++k) {
            const float at = b.time + static_cast<float>(k) * std::max(0.f, b.interval);
            // The window includes its start and leaves out its end, so a burst at 0.5 belongs to
            // the frame starting at 0.5, not to the one ending there.
            if (at >= from && (at < to || (at == 0.f && from == 0.f && to == 0.f)))
                spawn(b.minCount >= b.maxCount ? b.minCount : rng_.range(b.minCount, b.maxCount + 1));
        }
    }
}

void ParticleSystem::simulate(float dt) {
    // Particles from emit() on a stopped system still need stepping, so playing_ alone does not
    // decide.
    if (!playing_ && sims_.empty()) return;
    if (dt > 0.f) {
        // Age, drop the dead (swap with the last: order does not matter to the renderer), move.
        Vec3 g = gravity * gravityModifier;
        // Local particles move in the emitter's axes, so the world's gravity is turned into them;
        // otherwise a tilted emitter would make them fall sideways.
        if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.f)
            g = transform().inverseTransformDirection(g);
        // Held at zero so that a long frame stops a particle instead of reversing it: drag 2 over
        // 0.1 s keeps 0.8, over 1 s it would be -1.
        const float keep = std::max(0.f, 1.f - drag * dt);
        for (size_t i = 0; i < sims_.size();) {
            Sim& s = sims_[i];
            s.age += dt;
            if (s.age >= s.lifetime) {
                // The last particle now sits at i and has not been stepped yet, so the loop
                // continues without raising i. Both arrays get the same swap to stay matched.
                sims_[i] = sims_.back();
                sims_.pop_back();
                particles_[i] = particles_.back();
                particles_.pop_back();
                continue;
            }
            // Velocity is updated before position, so the move already uses this frame's gravity
            // and drag.
            s.velocity += g * dt;
            if (drag > 0.f) s.velocity *= keep;
            s.pos += s.velocity * dt;
            particles_[i].rotation += s.spin * dt;
            ++i;
        }
    }
    // Emission follows the ageing step, so new particles are shown at age 0 this frame and first
    // move in the next.
    if (emitting_) {
        float left = dt;
        if (delayLeft_ > 0.f) {
            delayLeft_ -= left;
            // The part of the frame beyond the delay goes to the cycle: 0.1 s of delay and a 0.25
            // s frame leave 0.15 s.
            left = delayLeft_ < 0.f ? -delayLeft_ : 0.f;
        }
        if (delayLeft_ <= 0.f) {
            // Keeps fmod below from getting a zero length when duration is 0.
            const float len = std::max(1e-3f, duration);
            const float from = cycleTime_;
            const float to = from + left;
            // Emission is cut at the cycle's end; with a length of 5, a frame from 4.9 to 5.2
            // emits up to 5 here and the remaining 0.2 in the next cycle if looping.
            emitOver(from, std::min(to, len));
            if (to >= len) {
                if (looping) {
                    // Cycles of a huge frame beyond the first restart are skipped, not replayed.
                    cycleTime_ = std::fmod(to - len, len);
                    emitOver(0.f, cycleTime_);
                } else {
                    cycleTime_ = len;
                    // Only emission ends here; playing_ stays set while particles are alive.
                    emitting_ = false;
                }
            } else {
                cycleTime_ = to;
            }
        }
    }
    if (!emitting_ && sims_.empty()) playing_ = false;
    // Runs even when dt is 0, so local particles still follow an emitter that was moved.
    refreshOutput();
}

void ParticleSystem::refreshOutput() {
    const bool local = simulationSpace == SimulationSpace::Local;
    // Null in world space, where the stored position is already the output and m is not read.
    const Mat4* m = local ? &transform().localToWorld() : nullptr;
    for (size_t i = 0; i < sims_.size(); ++i) {
        const Sim& s = sims_[i];
        const float life = s.age / s.lifetime;
        Particle& p = particles_[i];
        p.position = local ? m->transformPoint(s.pos) : s.pos;
        // Worked out from startSize each time, not from the last p.size, so the curve does not
        // compound from frame to frame.
        p.size = s.startSize * sizeOverLife.evaluate(life);
        // Uses the system's present startColor, so changing it also recolours particles already
        // alive.
        p.color = startColor * colorOverLife.evaluate(life);
    }
}

}  // namespace mk
