#pragma once
/// Particle emitter and simulation (muzzle flashes, dust, blood, sparks, smoke, explosions).
/// The renderer draws the live particles by reading particles(); everything else is simulation.
///
/// Emission: a rate over time (particles per second) plus a list of bursts (at a time into each
/// cycle, a count, optional repeats). A cycle lasts `duration` seconds and repeats when
/// `looping`; a non-looping system stops emitting at the end of its cycle and stops playing when
/// its last particle dies. Each particle leaves the emitter's position along its forward axis
/// (+Z), tilted by up to `coneAngle` degrees, from a random point within `radius`, at a speed
/// between the start-speed bounds; it lives a random lifetime between the lifetime bounds.
/// Over its life its size is startSize × sizeOverLife(age / lifetime) and its colour startColor
/// × colorOverLife(age / lifetime); it falls with gravity × gravityModifier.
/// Simulation space: World leaves particles where they were emitted when the emitter moves;
/// Local carries them with it (positions in particles() are world positions either way).
///
/// Random numbers: each system draws one seed from the engine's effects stream
/// (Engine::effectsRandom) when it wakes, or uses `randomSeed` when non-zero. Never from the
/// game's numbers: when an effect is made (at load or at the hit) does not change a seeded
/// game's course.
/// Stepped in the late phase in game time (frozen at time scale 0); paused while inactive.
/// Its particle arrays get room when it wakes (and again whenever reserveParticles is asked
/// for) for the most particles its settings can have alive at once (mostAlive), so emitting
/// allocates nothing unless emit() asks for more than the settings ever would.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace mk {

/// One live particle as the renderer reads it. Kept small and stable: renderers depend on it.
struct Particle {
    Vec3 position;   ///< world position, metres
    float size;      ///< full width of the billboard, metres
    Color color;     ///< tint (alpha fades with colorOverLife)
    float rotation;  ///< billboard roll, degrees
};

/// A piecewise linear curve over a particle's life (0..1) of a float multiplier.
struct LifeCurve {
    struct Key {
        float t;
        float value;
    };
    std::vector<Key> keys;  ///< sorted by t; empty means constant 1
    float evaluate(float t) const;
};

/// A colour gradient over a particle's life (0..1).
struct LifeGradient {
    struct Key {
        float t;
        Color color;
    };
    std::vector<Key> keys;  ///< sorted by t; empty means white
    Color evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0;       ///< seconds into the cycle
    int minCount = 10;
    int maxCount = 10;
    int cycles = 1;       ///< how many times it fires per cycle (0: every interval, endless)
    float interval = 0.1f;
};

enum class SimulationSpace : uint8_t { Local, World };

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    /// Copies the settings; the copy starts with no particles.
    ParticleSystem(const ParticleSystem& o);

    // --- settings (scene data) ---
    float duration = 5;          ///< seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;        ///< seconds before the first cycle
    float startLifetimeMin = 5, startLifetimeMax = 5;
    float startSpeedMin = 5, startSpeedMax = 5;
    float startSizeMin = 1, startSizeMax = 1;
    float startRotationMin = 0, startRotationMax = 0;   ///< degrees
    float angularVelocity = 0;                          ///< degrees per second
    Color startColor = Color::white();
    float gravityModifier = 0;
    Vec3 gravity{0, -9.81f, 0};  ///< metres per second², scaled by gravityModifier
    float drag = 0;              ///< fraction of speed lost per second
    float coneAngle = 25;        ///< degrees off the forward axis
    float radius = 0;            ///< metres, emission disc
    float rateOverTime = 10;     ///< particles per second
    std::vector<ParticleBurst> bursts;
    LifeCurve sizeOverLife;
    LifeGradient colorOverLife;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    uint64_t randomSeed = 0;     ///< 0: draw a seed from the engine's effects stream

    // --- control ---
    /// Starts (or restarts after stop) emitting from the start of a cycle.
    void play();
    /// Stops emitting; live particles finish their lives unless clear is set.
    void stop(bool clear = false);
    /// Removes every live particle at once.
    void clear();
    /// Emits n particles now (also while stopped).
    void emit(int n);
    /// Makes room for mostAlive() particles now rather than at the first emission (an effect
    /// configured after it woke, made in advance, so its first burst allocates nothing).
    void reserveParticles();
    /// The most particles the settings can have alive at once, at most maxParticles: the rate
    /// over a particle's longest life plus every burst of as many cycles as a particle outlives
    /// (and one more, for a cycle played again).
    int mostAlive() const;
    /// Seconds from play() until its last particle is gone: the start delay, one cycle and the
    /// longest life (infinite when looping).
    float playLength() const;
    /// Restarts its own random numbers from seed, as if it had drawn seed when it woke (an
    /// effect made in advance takes its seed when it is first used, as a new one would).
    void reseed(uint64_t seed) {
        rng_.seed(seed);
        seeded_ = true;
    }
    /// Playing: emitting, or waiting for the particles of a finished cycle to die.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // --- what the renderer reads ---
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// The live particles, in no particular order (world positions).
    const std::vector<Particle>& particles() const { return particles_; }

    /// Late phase: advance by dt seconds of game time.
    void simulate(float dt);

    std::string_view typeName() const override { return "ParticleSystem"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    int animSlot_ = -1;  ///< the animation system's list index (not for game code)

private:
    struct Sim {
        Vec3 pos;       // in the simulation space
        Vec3 velocity;  // in the simulation space
        float age, lifetime, startSize, spin;
    };
    void spawn(int n);
    void emitOver(float from, float to);
    void refreshOutput();

    std::vector<Particle> particles_;
    std::vector<Sim> sims_;
    Random rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
};

}  // namespace mk
