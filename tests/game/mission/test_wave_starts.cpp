// A wave's start on the shipped Assault scene builds nothing and changes nothing a player sees:
// the held-back soldiers are built while the mission loads and still wait switched off, and
// once released they start fresh and fight exactly as soldiers first woken at their release;
// a wave banner shown again from the pool pops, fades and goes as a new one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/soldier_model.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/player_damage_manager.h"
#include "game/combat/enemies/enemy.h"
#include "game/combat/enemies/enemy_model.h"
#include "game/core/reuse_pool.h"
#include "game/mission/direct_start.h"
#include "game/mission/spawner1.h"
#include "game/mission/wave_handler.h"
#include "tests/support/mission_start.h"
#include "tests/support/quiet_game.h"

namespace mk::test {
namespace {

constexpr int kBannerMission = 23;
constexpr float kDt = 1.f / 30.f;

// Releases a list of soldiers after a delay counted from its first run, as the wave handler
// releases a group, but without waking them ahead: the soldiers a wave start used to build.
struct PlainRelease : Component {
    std::string_view typeName() const override { return "PlainRelease"; }
    float wait = 0;
    std::vector<Ref<GameObject>> group;
    void start() override { startRoutine(release()); }
    Routine release() {
        co_await waitSeconds(wait);
        for (auto& r : group)
            if (GameObject* g = r.get()) g->setActive(true);
    }
};

// Shows, in one frame's update (where the wave handler's routine shows its banners), wave
// banner 1 through the handler and one made on the spot, as every wave start made one.
struct ShowBanner : Component {
    std::string_view typeName() const override { return "ShowBanner"; }
    WaveHandler* waves = nullptr;
    bool due = false;
    Ref<GameObject> made, pooled;
    void update() override {
        if (!due) return;
        due = false;
        Engine& e = gameObject().engine();
        GameObject* m = Templates::instantiate(e, "hud/WaveBanner1", Vec3{}, Quat::identity());
        if (m) m->setParent(e.findWithTag("Canvas"), true);
        made = Ref<GameObject>(m);
        pooled = Ref<GameObject>(waves->banner(waves->Wave1Object));
    }
};

struct Frame {
    float scale, alpha;
    bool shown;
    bool operator==(const Frame&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Frame& f) {
    return o << "{scale " << f.scale << ", alpha " << f.alpha << (f.shown ? ", shown}" : ", gone}");
}

// Where a soldier stands and how he is posed, and how he is doing.
struct Look {
    Vec3 at, head, hand;
    int hp = 0, state = 0;
    bool dead = false;
};

Look lookOf(GameObject& s) {
    Look l;
    l.at = s.transform().position();
    if (GameObject* h = s.find(game::bonePath("Head"))) l.head = h->transform().position();
    if (GameObject* h = s.find(game::bonePath("RightHand"))) l.hand = h->transform().position();
    if (auto* d = s.getComponent<DamageManager>()) l.hp = d->hp, l.dead = d->isDead();
    if (auto* e = s.getComponent<Enemy>()) l.state = e->state;
    return l;
}

class WaveStarts : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { Log::resetEcho(); }

    // The mission loaded but not yet run: the level and its wave handler have had no first run.
    static WaveHandler* load(Engine& engine, int kMission) {
        setUpQuietGame(engine);
        engine.random().seed(99);
        std::string why;
        if (!game::prepareDirectStart(engine, {"GameAssault", "assault", kMission, 4}, why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        engine.scenes().loadNow(engine.scenes().buildIndexOf("GameAssault"));
        GameObject* w = engine.findByPath("Levels/Level " + std::to_string(kMission) + "/Waves");
        return w ? w->getComponent<WaveHandler>() : nullptr;
    }
};

int objectsIn(const GameObject& g) {
    int n = 1;
    for (int i = 0; i < g.childCount(); ++i) n += objectsIn(*g.child(i));
    return n;
}

// What a player and the game see of a mission up to 4 s after its first wave: each soldier of
// the wave every 0.5 s from his release, the next random number and the enemy fire's toll.
struct Seen {
    std::vector<Look> looks;
    uint64_t nextRandom = 0;
    int playerHits = -1;
    float health = -1;
};

// One engine at a time: the game's singletons (the player, the manager) are per process.
class WaveRuns : public WaveStarts {
protected:
    // Plays the mission with its first wave released by the handler, woken ahead, or (plain)
    // by a release that wakes the same soldiers only then, as a wave start used to. The checks
    // of what is built when run in the first case.
    void play(bool ahead, Seen& out) {
        Engine engine;
        WaveHandler* w = load(engine, GetParam());
        ASSERT_TRUE(w);
        std::vector<GameObject*> wave;
        std::vector<Vec3> placed;
        for (auto& r : w->EnemiesGroup1) {
            ASSERT_TRUE(r);
            wave.push_back(r.get());
            placed.push_back(r->transform().position());
        }
        ASSERT_GE(wave.size(), 3u);
        if (!ahead) {
            auto* plain = w->gameObject().addComponent<PlainRelease>();
            plain->wait = w->WaitTimeGroup1;
            plain->group = std::move(w->EnemiesGroup1);
            w->EnemiesGroup1.clear();
        }
        runAt30Hz(engine, 0.5f);

        // Loaded: the bodies are built, the dead bodies ready, and nothing of them is live.
        std::vector<std::string> kinds;
        for (GameObject* s : wave)
            for (const TemplateRef& t : s->getComponent<DamageManager>()->deadbody) kinds.push_back(t.name);
        auto bodies = [&] {
            std::vector<size_t> n;
            for (const std::string& k : kinds) n.push_back(ReusePool::of(engine).count(k));
            return n;
        };
        const int enemiesTagged = Spawner1::countEnemies(engine);
        for (GameObject* s : wave) {
            SCOPED_TRACE(s->name());
            EXPECT_FALSE(s->activeInHierarchy());
            EXPECT_EQ(s->getComponent<EnemyModel>()->built(), ahead);
            EXPECT_EQ(s->find(game::bonePath("Head")) != nullptr, ahead) << "the body is built ahead";
            EXPECT_FALSE(s->getComponent<Enemy>()->started());
            EXPECT_FALSE(s->getComponent<DamageManager>()->isActiveAndEnabled());
        }

        // Up to the frame before the release nothing moves; the release builds no body.
        while (engine.time().time + kDt < w->WaitTimeGroup1 - 1e-6) engine.frame(kDt);
        for (size_t i = 0; i < wave.size(); ++i) EXPECT_EQ(wave[i]->transform().position(), placed[i]);
        EXPECT_EQ(Spawner1::countEnemies(engine), enemiesTagged) << "a held-back soldier counts for nobody";
        std::vector<int> parts;
        for (GameObject* s : wave) parts.push_back(objectsIn(*s));
        const std::vector<size_t> ready = bodies();
        for (int frames = 0; !wave.front()->activeSelf() && frames < 10; ++frames) engine.frame(kDt);
        engine.frame(kDt);
        ASSERT_TRUE(wave.front()->activeInHierarchy());
        if (ahead) {
            for (size_t i = 0; i < wave.size(); ++i) EXPECT_EQ(objectsIn(*wave[i]), parts[i]) << wave[i]->name();
            EXPECT_EQ(bodies(), ready) << "the wave's dead bodies were made at load";
        }

        // Released: each starts fresh, from his own place.
        for (size_t i = 0; i < wave.size(); ++i) {
            SCOPED_TRACE(wave[i]->name());
            EXPECT_TRUE(wave[i]->getComponent<Enemy>()->started());
            EXPECT_EQ(wave[i]->getComponent<Enemy>()->initialPosition, placed[i]);
            EXPECT_EQ(wave[i]->getComponent<DamageManager>()->hp, 100);
        }
        for (int step = 0; step < 8; ++step) {
            for (GameObject* s : wave) out.looks.push_back(lookOf(*s));
            runAt30Hz(engine, 0.5f);
        }
        out.nextRandom = Random(engine.random()).next();
        if (auto* d = engine.findObjectOfType<PlayerDamageManager>()) out.playerHits = d->hits(), out.health = d->health();
    }
};

// Missions 15 (three soldiers a wave) and 23 (five a wave: shooters, hiders at posts, a
// rocket man). Over the 4 s after their release they stand, turn, pose and fight as the
// soldiers woken at their release do, and nothing made ahead drew the game's random numbers,
// so every shot's spread after the wave is the same.
TEST_P(WaveRuns, HeldBackSoldiersAreBuiltAtLoadAndStartFreshAsSoldiersWokenAtTheirRelease) {
    Seen ahead, plain;
    {
        SCOPED_TRACE("woken ahead");
        play(true, ahead);
    }
    {
        SCOPED_TRACE("woken at the release");
        play(false, plain);
    }
    ASSERT_EQ(ahead.looks.size(), plain.looks.size());
    for (size_t i = 0; i < ahead.looks.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const Look& a = ahead.looks[i];
        const Look& b = plain.looks[i];
        EXPECT_NEAR(distance(a.at, b.at), 0.f, 1e-4f);
        EXPECT_NEAR(distance(a.head, b.head), 0.f, 1e-4f);
        EXPECT_NEAR(distance(a.hand, b.hand), 0.f, 1e-4f);
        EXPECT_EQ(a.hp, b.hp);
        EXPECT_EQ(a.dead, b.dead);
        EXPECT_EQ(a.state, b.state);
    }
    EXPECT_EQ(ahead.nextRandom, plain.nextRandom);
    EXPECT_EQ(ahead.playerHits, plain.playerHits) << "the enemy fire hits the player as often";
    EXPECT_EQ(ahead.health, plain.health);
}

INSTANTIATE_TEST_SUITE_P(Missions, WaveRuns, ::testing::Values(15, 23));

TEST_F(WaveStarts, ABannerShownAgainFromThePoolPopsFadesAndGoesAsANewOne) {
    Engine engine;
    WaveHandler* w = load(engine, kBannerMission);
    ASSERT_TRUE(w);
    runAt30Hz(engine, 3.5f);  // banner 1 of the mission's start has come and gone
    GameObject* canvas = engine.findWithTag("Canvas");
    ASSERT_TRUE(canvas);
    ReusePool& pool = ReusePool::of(engine);
    EXPECT_EQ(pool.count("hud/WaveBanner1"), 1u);
    auto* show = engine.createObject("Show")->addComponent<ShowBanner>();
    show->waves = w;

    // The banner as it shows at the end of each frame: size, opacity, on the canvas or not.
    auto look = [&](const Ref<GameObject>& banner) {
        GameObject* b = banner.get();
        if (!b || b->parent() != canvas || !b->activeInHierarchy()) return Frame{0, 0, false};
        return Frame{b->transform().localScale().x, b->getComponent<CanvasGroup>()->alpha, true};
    };
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing + 1));
        show->due = true;
        std::vector<Frame> made, pooled;
        for (int i = 0; i < 90; ++i) {
            engine.frame(kDt);
            made.push_back(look(show->made));
            pooled.push_back(look(show->pooled));
        }
        EXPECT_EQ(made.front(), (Frame{1.f, 1.f, true})) << "a new banner's first frame is the template's";
        EXPECT_FALSE(made.back().shown);
        EXPECT_FALSE(show->made) << "a made banner is removed";
        EXPECT_EQ(pooled, made);
        ASSERT_TRUE(show->pooled);
        EXPECT_TRUE(pool.holds(show->pooled.get()));
        EXPECT_FALSE(pool.inUse(show->pooled.get())) << "back in the pool once gone";
    }
    EXPECT_EQ(pool.count("hud/WaveBanner1"), 1u) << "shown again, not built";
}

}  // namespace
}  // namespace mk::test
