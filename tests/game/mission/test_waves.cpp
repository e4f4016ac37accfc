// Waves, spawners and the hint sequence: groups released on their delays counted from the
// start with their banners, mission 1 won by its third group, a group that never comes, a
// spawner that keeps its cap and interval, bad data that logs one line, and the hints that
// switch themselves off (also when the HUD was hidden part way).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/render/mesh_renderer.h"
#include "game/mission/how_to_play_script.h"
#include "game/mission/spawner1.h"
#include "game/mission/wave_handler.h"
#include "tests/game/mission/mission_fixture.h"

using namespace mk;

namespace {

class Waves : public test::Mission {
protected:
    void SetUp() override {
        Mission::SetUp();
        Log::setEcho(false);
        Log::clear();
        auto& lib = TemplateLibrary::of(engine);
        for (const char* n : {"Banner1", "Banner2", "Banner3"}) lib.addSource(n, std::string(R"({"name": ")") + n + "\"}");
        lib.addSource("Drop", R"({"name": "Drop", "tag": "Enemy"})");
    }
    void TearDown() override { Log::resetEcho(); }

    /// The wave handler of the current mission with three groups of inactive enemies.
    WaveHandler* waves(float t1, float t2, float t3) {
        canvas()->setTag("Canvas");
        GameObject* enemies = level()->gameObject().findChild("Enemies");
        WaveHandler* w = engine.createObject("Waves", &level()->gameObject())->addComponent<WaveHandler>();
        w->WaitTimeGroup1 = t1, w->WaitTimeGroup2 = t2, w->WaitTimeGroup3 = t3;
        std::vector<Ref<GameObject>>* groups[3] = {&w->EnemiesGroup1, &w->EnemiesGroup2, &w->EnemiesGroup3};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 2; ++i) {
                GameObject* e = engine.createObject("G" + std::to_string(g + 1) + "_" + std::to_string(i), enemies);
                e->setActive(false);
                groups[g]->emplace_back(e);
            }
        w->Wave1Object = {"Banner1"}, w->Wave2Object = {"Banner2"}, w->Wave3Object = {"Banner3"};
        return w;
    }
    GameObject* canvas() { return engine.findByPath("Canvas"); }
    int banners(const char* name) {
        int n = 0;
        for (int i = 0; i < canvas()->childCount(); ++i) n += canvas()->child(i)->name() == name;
        return n;
    }
    static bool released(const std::vector<Ref<GameObject>>& g) {
        for (auto& r : g)
            if (!r->activeSelf()) return false;
        return true;
    }
};

TEST_F(Waves, GroupsComeOnTheirDelaysFromTheStartWithTheirBannersAndTheThirdWinsMissionOne) {
    build({{120, 3}});
    frames(1);  // the controller starts the mission
    WaveHandler* w = waves(10, 25, 40);
    frames(1);  // first run: banner 1, all three delays begin
    EXPECT_EQ(banners("Banner1"), 1);
    EXPECT_EQ(banners("Banner2"), 0);
    seconds(9.5f);
    EXPECT_FALSE(released(w->EnemiesGroup1));
    seconds(0.75f);
    EXPECT_TRUE(released(w->EnemiesGroup1));
    EXPECT_EQ(banners("Banner2"), 1);
    EXPECT_FALSE(released(w->EnemiesGroup2)) << "25 s from the start, not from group 1";
    seconds(15);
    EXPECT_TRUE(released(w->EnemiesGroup2));
    EXPECT_EQ(banners("Banner3"), 1);
    EXPECT_FALSE(released(w->EnemiesGroup3));
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    seconds(15);
    EXPECT_TRUE(released(w->EnemiesGroup3));
    EXPECT_EQ(banners("Banner3"), 1) << "group 3 has no banner";
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS) << "mission 1 is won at once";
    EXPECT_TRUE(on(result));
    EXPECT_EQ(gm->levelStars, 0) << "without the controller's grading";
    EXPECT_EQ(gm->levelRemainingTime, 0);
}

TEST_F(Waves, OutsideMissionOneAndForDelaysOfZeroNothingEndsOrComes) {
    gm->currentLevel = 2;
    build({{120, 3}, {120, 3}});
    frames(1);
    WaveHandler* w = waves(5, 0, 8);
    frames(1);
    seconds(10);
    EXPECT_TRUE(released(w->EnemiesGroup1));
    EXPECT_FALSE(released(w->EnemiesGroup2)) << "a delay of 0 never releases";
    EXPECT_EQ(banners("Banner3"), 0);
    EXPECT_TRUE(released(w->EnemiesGroup3));
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "only mission 1 ends with group 3";

    // A status other than GAME_PLAY when the routines begin: nothing at all.
    restart();
    gm->gameStatus = GAME_STATUS::PAUSE;
    build({{120, 3}});
    frames(1);
    gm->currentLevel = 2;
    WaveHandler* idle = engine.createObject("Waves")->addComponent<WaveHandler>();
    GameObject* e = engine.createObject("Late");
    e->setActive(false);
    idle->WaitTimeGroup1 = 1;
    idle->EnemiesGroup1.emplace_back(e);
    seconds(3);
    EXPECT_FALSE(e->activeSelf());
}

TEST_F(Waves, AMissingGroupOrEnemyLogsOneLineAndTheRestComes) {
    gm->currentLevel = 2;
    build({{120, 3}, {120, 3}});
    frames(1);
    WaveHandler* w = waves(2, 3, 0);
    w->EnemiesGroup2.clear();      // a delay and no enemies
    w->EnemiesGroup1.emplace_back();  // an entry that points nowhere
    frames(1);
    seconds(4);
    EXPECT_TRUE(w->EnemiesGroup1[0]->activeSelf());
    EXPECT_TRUE(w->EnemiesGroup1[1]->activeSelf());
    EXPECT_EQ(Log::all().size(), 2u);
    EXPECT_TRUE(Log::contains("group 1 has 1 of 3 enemies missing"));
    EXPECT_TRUE(Log::contains("group 2 has a delay"));
}

TEST_F(Waves, ASpawnerKeepsItsCapAndCountsItsIntervalFromTheLastSpawn) {
    build({{120, 3}});
    GameObject* marker = engine.createObject("Spawner");
    marker->transform().setPosition({10, 0, 20});
    auto* mr = marker->addComponent<MeshRenderer>(nullptr);
    std::vector<GameObject*> standing;
    for (int i = 0; i < 3; ++i) {
        standing.push_back(engine.createObject("Standing"));
        standing.back()->setTag("Enemy");
    }
    auto* s = marker->addComponent<Spawner1>();
    s->ObjectSpawn = {"Drop"};
    s->TimeSpawn = 2;
    s->ObjectCount = 3;
    s->Radiun = 4;
    s->timeSpawnTemp = static_cast<float>(engine.time().time);
    frames(1);
    EXPECT_FALSE(mr->enabled()) << "the marker is hidden";
    auto drops = [&] {
        int n = 0;
        for (GameObject* g : engine.findAllWithTag("Enemy")) n += g->name() == "Drop";
        return n;
    };
    seconds(5);
    EXPECT_EQ(drops(), 0) << "three up: the cap is full";
    standing[0]->setActive(false);
    frames(1);
    EXPECT_EQ(drops(), 1) << "a place is free and the interval is long over: at once";
    standing[1]->setActive(false);
    seconds(1.5f);
    EXPECT_EQ(drops(), 1) << "the next waits its interval from the last spawn";
    seconds(0.75f);
    EXPECT_EQ(drops(), 2);
    seconds(6);
    EXPECT_EQ(drops(), 2) << "full again";
    EXPECT_EQ(Spawner1::countEnemies(engine), 3);
    for (GameObject* d : engine.findAllWithTag("Enemy")) {
        if (d->name() != "Drop") continue;
        const Vec3 p = d->transform().position();
        EXPECT_EQ(p.y, 20.f);
        EXPECT_TRUE(p.x >= 6.f && p.x <= 13.f && p.z >= 16.f && p.z <= 23.f) << "offsets -4..3";
        EXPECT_EQ(p.x, std::floor(p.x)) << "whole units";
        const float k = d->transform().localScale().x;
        EXPECT_TRUE(k >= 5.f && k <= 19.f && k == std::floor(k)) << k;
    }
}

TEST_F(Waves, ASpawnerWithoutATemplateOrWithAZeroIntervalLogsOnceAndSpawnsNothing) {
    build({{120, 3}});
    Spawner1* none = engine.createObject("NoTemplate")->addComponent<Spawner1>();
    none->ObjectCount = 5;
    Spawner1* zero = engine.createObject("ZeroInterval")->addComponent<Spawner1>();
    zero->ObjectSpawn = {"Drop"};
    zero->TimeSpawn = 0;
    zero->ObjectCount = 5;
    seconds(5);
    EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 0u);
    EXPECT_EQ(Log::all().size(), 2u);
    EXPECT_TRUE(Log::contains("NoTemplate': no template"));
    EXPECT_TRUE(Log::contains("ZeroInterval': an interval of 0"));
}

// The hint script on an object under `parent` (or a root), with its three hands under `handsParent`
// (or the script's object), all hidden; `shown` reads which hands are up ("100": the first).
struct Hints {
    GameObject* object = nullptr;
    GameObject* hand[3] = {};
    Hints(Engine& engine, GameObject* parent, GameObject* handsParent) {
        object = engine.createObject("HowToPlay", parent);
        auto* h = object->addComponent<HowToPlayScript>();
        for (int i = 0; i < 3; ++i) {
            hand[i] = engine.createObject("Hand" + std::to_string(i + 1), handsParent ? handsParent : object);
            hand[i]->setActive(false);
        }
        h->hand1 = hand[0], h->hand2 = hand[1], h->hand3 = hand[2];
    }
    std::string shown() const {
        std::string s;
        for (GameObject* g : hand) s += g->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(Waves, TheHintSequenceShowsEachHandInTurnAndSwitchesItselfOffAfterThirteenSeconds) {
    build({{120, 3}});
    const Hints hints(engine, nullptr, nullptr);
    frames(1);  // first run
    // (time after the first run, hands on) — the waits end on the frame boundaries.
    const struct { float at; const char* hands; bool on; } steps[] = {
        {0.5f, "000", true}, {2.f, "100", true}, {5.f, "010", true}, {9.f, "001", true}, {12.75f, "001", true}, {13.25f, "000", false}};
    float t = 0;
    for (const auto& st : steps) {
        seconds(st.at - t);
        t = st.at;
        SCOPED_TRACE(st.at);
        EXPECT_EQ(hints.shown(), st.hands);
        EXPECT_EQ(hints.object->activeSelf(), st.on);
    }
}

TEST_F(Waves, AHintHiddenPartWayComesDownAndTheSequenceGoesOnWhenShownAgain) {
    // The pause screen hides the HUD; a hand that was up when the player paused stayed on
    // screen for the rest of the mission.
    build({{120, 3}});
    GameObject* hud = engine.createObject("Hud");
    const Hints hints(engine, hud, hud);
    frames(1);
    seconds(2.f);
    ASSERT_EQ(hints.shown(), "100");
    hud->setActive(false);  // paused
    EXPECT_EQ(hints.shown(), "000");
    seconds(20.f);
    hud->setActive(true);  // resumed: the first hand again for its 3 s, then the others
    frames(1);
    EXPECT_EQ(hints.shown(), "100");
    seconds(3.f);
    EXPECT_EQ(hints.shown(), "010");
    seconds(9.5f);
    EXPECT_EQ(hints.shown(), "000");
    EXPECT_FALSE(hints.object->activeSelf());
}

}  // namespace
