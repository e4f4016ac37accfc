// A wave's start on the shipped Assault scene builds nothing and changes nothing a player sees:
// the held-back soldiers are built while the mission loads and still wait switched off, and
// once released they start fresh and fight exactly as soldiers first woken at their release;
// a wave banner shown again from the pool pops, fades and goes as a new one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/soldier_model.h"
#include "game/combat/damage/damage_manager.h"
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

constexpr int kMission = 23;  // five soldiers a wave: shooters, hiders at posts, a rocket man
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

class WaveStarts : public ::testing::Test {
protected:
    void TearDown() override { Log::resetEcho(); }

    // The mission loaded but not yet run: the level and its wave handler have had no first run.
    static WaveHandler* load(Engine& engine) {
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

TEST_F(WaveStarts, HeldBackSoldiersAreBuiltAtLoadAndStartFreshAsSoldiersWokenAtTheirRelease) {
    Engine ahead, plain;
    WaveHandler* w = load(ahead);
    WaveHandler* p = load(plain);
    ASSERT_TRUE(w && p);
    ASSERT_EQ(w->EnemiesGroup1.size(), 5u);
    // In the second run the handler keeps no first group: the same soldiers come at the same
    // moment through a release that wakes them only then.
    auto* plainRelease = p->gameObject().addComponent<PlainRelease>();
    plainRelease->wait = p->WaitTimeGroup1;
    plainRelease->group = std::move(p->EnemiesGroup1);
    p->EnemiesGroup1.clear();
    std::vector<GameObject*> wave, plainWave;
    std::vector<Vec3> placed;
    for (size_t i = 0; i < w->EnemiesGroup1.size(); ++i) {
        wave.push_back(w->EnemiesGroup1[i].get());
        plainWave.push_back(plainRelease->group[i].get());
        ASSERT_TRUE(wave.back() && plainWave.back());
        placed.push_back(wave.back()->transform().position());
    }
    runAt30Hz(ahead, 0.5f);
    runAt30Hz(plain, 0.5f);

    // Loaded: the bodies are built, the dead bodies ready, and nothing of them is live.
    ReusePool& pool = ReusePool::of(ahead);
    std::vector<std::string> kinds;
    for (GameObject* s : wave)
        for (const TemplateRef& t : s->getComponent<DamageManager>()->deadbody) kinds.push_back(t.name);
    auto bodies = [&](Engine& e) {
        std::vector<size_t> n;
        for (const std::string& k : kinds) n.push_back(ReusePool::of(e).count(k));
        return n;
    };
    const std::vector<size_t> ready = bodies(ahead);
    const int enemiesTagged = Spawner1::countEnemies(ahead);
    for (GameObject* s : wave) {
        SCOPED_TRACE(s->name());
        EXPECT_FALSE(s->activeInHierarchy());
        ASSERT_TRUE(s->getComponent<EnemyModel>() && s->getComponent<EnemyModel>()->built());
        EXPECT_TRUE(s->find(game::bonePath("Head"))) << "the body is built ahead";
        EXPECT_FALSE(s->getComponent<Enemy>()->started());
        EXPECT_FALSE(s->getComponent<DamageManager>()->isActiveAndEnabled());
    }
    for (GameObject* s : plainWave) EXPECT_FALSE(s->find(game::bonePath("Head"))) << "no body before its release";

    // Up to the frame before the release nothing moves, and the release frame and the next
    // build nothing: no object, no pooled body, no banner.
    const double releaseAt = w->WaitTimeGroup1;
    while (ahead.time().time + kDt < releaseAt - 1e-6) {
        ahead.frame(kDt);
        plain.frame(kDt);
    }
    for (size_t i = 0; i < wave.size(); ++i) EXPECT_EQ(wave[i]->transform().position(), placed[i]);
    EXPECT_EQ(Spawner1::countEnemies(ahead), enemiesTagged) << "a held-back soldier counts for nobody";
    const size_t objects = ahead.objectCount(), built = pool.built();
    int frames = 0;
    while (!wave.front()->activeSelf() && frames++ < 10) {
        ahead.frame(kDt);
        plain.frame(kDt);
    }
    ahead.frame(kDt);
    plain.frame(kDt);
    ASSERT_TRUE(wave.front()->activeInHierarchy());
    EXPECT_EQ(ahead.objectCount(), objects) << "the wave's start built objects";
    EXPECT_EQ(pool.built(), built);
    EXPECT_EQ(bodies(ahead), ready) << "the wave's dead bodies were made at load";
    EXPECT_EQ(bodies(plain), ready) << "as many as soldiers woken at their release make";

    // Released: each starts fresh, from his own place, and over the next seconds stands, turns,
    // poses and fights as the soldier woken at his release does.
    for (size_t i = 0; i < wave.size(); ++i) {
        SCOPED_TRACE(wave[i]->name());
        EXPECT_TRUE(wave[i]->getComponent<Enemy>()->started());
        EXPECT_EQ(wave[i]->getComponent<Enemy>()->initialPosition, placed[i]);
        EXPECT_EQ(wave[i]->getComponent<DamageManager>()->hp, 100);
    }
    for (int step = 0; step < 8; ++step) {
        for (size_t i = 0; i < wave.size(); ++i) {
            SCOPED_TRACE(wave[i]->name() + " after " + std::to_string(step * 0.5) + " s");
            const Look a = lookOf(*wave[i]), b = lookOf(*plainWave[i]);
            EXPECT_NEAR(distance(a.at, b.at), 0.f, 1e-4f);
            EXPECT_NEAR(distance(a.head, b.head), 0.f, 1e-4f);
            EXPECT_NEAR(distance(a.hand, b.hand), 0.f, 1e-4f);
            EXPECT_EQ(a.hp, b.hp);
            EXPECT_EQ(a.dead, b.dead);
            EXPECT_EQ(a.state, b.state);
        }
        runAt30Hz(ahead, 0.5f);
        runAt30Hz(plain, 0.5f);
    }
}

TEST_F(WaveStarts, ABannerShownAgainFromThePoolPopsFadesAndGoesAsANewOne) {
    Engine engine;
    WaveHandler* w = load(engine);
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
