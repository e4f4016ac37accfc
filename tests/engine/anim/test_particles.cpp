// Particle emission and simulation: counts over time for rate and bursts, lifetimes, the cap,
// one-shot systems ending, stop and clear, world vs local space, repeatability from a seed.
#include <gtest/gtest.h>

#include "engine/anim/anim_system.h"
#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"

using namespace mk;

namespace {

class Particles : public ::testing::Test {
protected:
    ParticleSystem* make(float rate, float life, bool loop = true, float duration = 5) {
        GameObject* g = engine.createObject("Fx");
        auto* ps = g->addComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetimeMin = ps->startLifetimeMax = life;
        ps->looping = loop;
        ps->duration = duration;
        return ps;
    }
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.frame(step);
    }
    Engine engine;
};

}  // namespace

TEST_F(Particles, CountsOverTimeForRateAndLifetime) {
    struct Case {
        float rate, life, after;
        int count;
    };
    const Case cases[] = {
        {8, 10, 0.5f, 4},   // still filling
        {8, 10, 2.f, 16},
        {8, 0.5f, 2.f, 4},  // steady state: rate × lifetime
        {0, 1, 2.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s, life " << c.life << ", " << c.after << " s");
        ParticleSystem* ps = make(c.rate, c.life);
        run(c.after);
        EXPECT_EQ(ps->particleCount(), c.count);
        engine.destroy(&ps->gameObject());
        engine.frame(0);
    }
}

TEST_F(Particles, BurstsCapAndAOneShotEnds) {
    ParticleSystem* ps = make(0, 0.5f, false, 1.f);
    ps->bursts = {{0.f, 30, 30, 1, 0.f}, {0.25f, 5, 5, 2, 0.25f}};  // 30 at once, 5 at 0.25 and 0.5
    ps->maxParticles = 32;
    engine.frame(0.125f);
    EXPECT_EQ(ps->particleCount(), 30);
    run(0.25f);
    EXPECT_EQ(ps->particleCount(), 32);  // 35 asked, capped
    EXPECT_TRUE(ps->isEmitting());
    run(1.f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopLetsParticlesFinishClearDropsThem) {
    ParticleSystem* ps = make(8, 1.f);
    run(1.f);
    ASSERT_EQ(ps->particleCount(), 8);
    ps->stop();
    run(0.5f);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->isPlaying());
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    run(0.5f);
    EXPECT_EQ(ps->particleCount(), 4);
    engine.setTimeScale(0.f);  // frozen in game time
    run(1.f);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(Particles, MotionGravityAndSimulationSpace) {
    ParticleSystem* world = make(0, 10);
    world->playOnAwake = false;
    world->simulationSpace = SimulationSpace::World;
    world->coneAngle = 0;
    world->startSpeedMin = world->startSpeedMax = 2;
    world->gravityModifier = 1;
    world->sizeOverLife.keys = {{0, 1}, {1, 0}};
    world->startSizeMin = world->startSizeMax = 2;
    world->emit(1);
    ParticleSystem* local = make(0, 10);
    local->playOnAwake = false;
    local->coneAngle = 0;
    local->startSpeedMin = local->startSpeedMax = 0;
    local->emit(1);
    run(1.f);
    const Particle& p = world->particles()[0];
    EXPECT_NEAR(p.position.z, 2.f, 1e-4f);  // along the emitter's forward axis
    EXPECT_LT(p.position.y, -4.5f);          // and falling
    EXPECT_NEAR(p.size, 1.8f, 1e-4f);        // a tenth through its life
    // Moving the emitters: the local particle follows, the world one stays.
    world->transform().setPosition({5, 0, 0});
    local->transform().setPosition({5, 0, 0});
    engine.frame(0.f + 1e-4f);
    EXPECT_NEAR(world->particles()[0].position.x, 0.f, 1e-3f);
    EXPECT_NEAR(local->particles()[0].position.x, 5.f, 1e-3f);
}

TEST_F(Particles, TheirSeedsComeFromTheEffectsStreamNotTheGames) {
    // The particles of a system woken with the engine's streams seeded so; and what the game
    // draws next.
    auto run = [](uint64_t gameSeed, uint64_t fxSeed) {
        Engine e;
        e.random().seed(gameSeed);
        e.effectsRandom().seed(fxSeed);
        auto* ps = e.createObject("Fx")->addComponent<ParticleSystem>();
        ps->rateOverTime = 20;
        ps->startSpeedMin = 1;
        ps->startSpeedMax = 6;
        for (int i = 0; i < 8; ++i) e.frame(0.125f);
        std::vector<float> out;
        for (auto& p : ps->particles()) out.push_back(p.position.x + p.position.y + p.position.z);
        return std::pair{out, e.random().next()};
    };
    EXPECT_EQ(run(7, 1), run(7, 1));
    EXPECT_NE(run(7, 1).first, run(7, 2).first) << "another effects seed, other particles";
    EXPECT_EQ(run(7, 1).first, run(8, 1).first) << "the game's seed plays no part";
    EXPECT_EQ(run(7, 1).second, Random(7).next()) << "and the effect drew none of the game's numbers";
}

// A system has room, from its creation, for the most particles its settings can have alive at
// once: a looping emitter, bursts repeating within a cycle and a one-shot burst played again
// while its last particles live never grow their arrays, and the room is far below the cap.
TEST_F(Particles, RoomMadeAtCreationHoldsEveryParticleTheSettingsCanHaveAlive) {
    struct Case {
        const char* name;
        float rate, lifeMin, lifeMax, duration;
        bool looping;
        std::vector<ParticleBurst> bursts;
        float replayEvery;  // > 0: play() again every so often, without clearing
    };
    const Case cases[] = {
        {"looping smoke", 40, 1.5f, 3.f, 1.f, true, {}, 0},
        {"repeating bursts", 0, 0.5f, 2.f, 1.f, true, {{0, 5, 9, 0, 0.25f}}, 0},
        {"one burst, replayed", 0, 0.6f, 1.4f, 0.5f, false, {{0, 12, 18, 1, 0.1f}}, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = engine.createObject(c.name);
        auto* ps = g->addComponent<ParticleSystem>();
        ps->rateOverTime = c.rate;
        ps->startLifetimeMin = c.lifeMin, ps->startLifetimeMax = c.lifeMax;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->bursts = c.bursts;
        ps->stop(true);
        ps->reserveParticles();  // settings given after its creation, as an effect's set-up does
        const size_t room = ps->particles().capacity();
        EXPECT_LT(room, 300u) << "far below maxParticles";
        int most = 0;
        float sinceReplay = 0;
        ps->play();
        for (int i = 0; i < 400; ++i) {
            engine.frame(1.f / 60.f);
            most = std::max(most, ps->particleCount());
            if (c.replayEvery > 0 && (sinceReplay += 1.f / 60.f) >= c.replayEvery) {
                sinceReplay = 0;
                ps->play();
            }
        }
        EXPECT_GT(most, 5);
        EXPECT_EQ(ps->particles().capacity(), room) << "never grown; at most " << most << " alive";
        EXPECT_LE(static_cast<size_t>(most), room);
    }
}
