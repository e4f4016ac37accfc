// The player's rig in the real mission scenes, headless, as the app starts them directly:
// the shop's gun is equipped, the HUD's zoom slider zooms and labels, and the console's aim and
// shoot commands put a bullet into a soldier of the first mission.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/data/console.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/render/camera.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/assets/assets.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/damage/damage_manager.h"
#include "game/combat/damage/score_manager.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/fps_input_controller_mobile.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/combat/rifle/scope_readings.h"
#include "game/core/game_manager.h"
#include "game/core/mission_seams.h"
#include "game/core/options.h"
#include "game/game.h"
#include "game/mission/direct_start.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/how_to_play_script.h"
#include "game/mission/level.h"
#include "tests/support/mission_start.h"
#include "tests/support/quiet_game.h"

namespace mk::test {
namespace {

// Each test gets an engine of its own with the quiet setup, usually starts a mission in it, and
// then works the rig through console commands, the HUD's slider or direct calls. Frames advance
// only when a helper or a test runs them, so effects that take time need a run() before they are
// checked.
class RifleScene : public ::testing::Test {
protected:
    void SetUp() override {
        setUpQuietGame(engine);
    }
    void TearDown() override { Log::resetEcho(); }

    // The mission number is fixed at 1. The gun counts from 1, so 3 in the sniper scene arms
    // SniperGun3.
    bool start(const char* scene, const char* mode, int gun) { return startMission(engine, scene, mode, 1, gun); }
    void run(float seconds) { runAt30Hz(engine, seconds); }
    /// The mission scene's levels: mission 1 with its soldiers on its ground (trees few or
    /// none: the tests need the ground and the soldiers).
    void missionOneOnTheBase(int trees) {
        // Callers do this before start(), so that the mission is built from this source. The tree
        // count is spliced into the JSON text: 10 gives "trees": 10 in the Battlefield overrides
        // of the one level.
        TemplateLibrary::of(engine).addSource("SniperLevels", R"({
          "name": "Levels",
          "components": {"GameController": {"levels": ["Level 1"]}},
          "children": [
            {"template": "levels/Sniper01", "name": "Level 1", "active": false,
             "overrides": {"World": {"Battlefield": {"trees": )" +
                                                                  std::to_string(trees) + R"(, "atmosphere": false}}}}
          ]})");
    }
    // Runs the commands as the console would and returns their parsed replies in the order they
    // came. The callers that read replies check the count first, because a command that did not
    // finish leaves the list short.
    std::vector<nlohmann::json> console(std::vector<std::string> lines) {
        std::vector<nlohmann::json> out;
        Console c(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
        c.pushLines(lines);
        c.endOfInput();
        // The limit of 900 frames at 30 Hz is 30 seconds of game time; a command that never
        // completes ends there and does not hang the test.
        for (int i = 0; i < 900 && c.betweenFrames(); ++i) engine.frame(1.f / 30.f);
        return out;
    }

    Engine engine;
};

TEST_F(RifleScene, EveryGunAndBulletTemplateBuilds) {
    engine.frame(0.02f);
    for (const char* kind : {"Sniper", "Assault"})
        for (int k = 1; k <= 5; ++k) {
            const std::string gun = std::string("guns/") + kind + "Gun" + std::to_string(k);
            GameObject* g = Templates::instantiate(engine, gun);
            // The newest log line is added as the likely reason for a failed build, and the empty
            // check keeps the index off an empty list.
            ASSERT_NE(g, nullptr) << gun << ": " << (Log::last(1).empty() ? "" : Log::last(1)[0]);
            Gun* c = g->getComponent<Gun>();
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->MuzzlePoint && c->ShellSpawn) << gun;
            EXPECT_TRUE(c->SoundGunFire) << gun;
            // The test of rising power reads the entry before the last, which needs at least two.
            EXPECT_GE(c->ZoomFOVLists.size(), 2u) << gun;
            // The bullet is built from the template name the gun itself carries, so a gun that
            // names a missing bullet fails here.
            GameObject* b = Templates::instantiate(engine, c->Bullets.name);
            ASSERT_NE(b, nullptr) << c->Bullets.name;
            EXPECT_NE(b->getComponent<AS_Bullet>(), nullptr);
            engine.destroyImmediate(b);
        }
    for (const char* fx : {"effects/HitDust", "effects/HitSparks", "effects/HitBlood", "effects/MuzzleFlash", "effects/Shell"})
        EXPECT_NE(Templates::instantiate(engine, fx), nullptr) << fx;
}

TEST_F(RifleScene, GunsRiseInPowerFromOneToFive) {
    engine.frame(0.02f);
    for (const char* kind : {"Sniper", "Assault"}) {
        int lastDamage = 0;
        // Starts above any field of view a gun could have, so that the first gun passes the
        // comparison.
        float lastZoom = 1000;
        for (int k = 1; k <= 5; ++k) {
            Gun* g = Templates::instantiate(engine, std::string("guns/") + kind + "Gun" + std::to_string(k))->getComponent<Gun>();
            AS_Bullet* b = Templates::instantiate(engine, g->Bullets.name)->getComponent<AS_Bullet>();
            EXPECT_GT(b->Damage, lastDamage) << kind << k;
            // A smaller field of view is a deeper zoom, so the value has to fall from gun to gun.
            // The entry before the last is compared: in a list of four that is index 2.
            EXPECT_LT(g->ZoomFOVLists[g->ZoomFOVLists.size() - 2], lastZoom) << kind << k << ": deepest zoom";
            lastDamage = b->Damage;
            lastZoom = g->ZoomFOVLists[g->ZoomFOVLists.size() - 2];
        }
    }
}

TEST_F(RifleScene, TheShopsGunIsEquippedAndTheZoomSliderZoomsAndLabels) {
    ASSERT_TRUE(start("GameSniper", "sniper", 3));
    GunHanddle* h = engine.findObjectOfType<GunHanddle>();
    ASSERT_EQ(h->Guns.size(), 5u);
    ASSERT_NE(h->activeGun(), nullptr);
    EXPECT_EQ(h->activeGun()->gameObject().name(), "SniperGun3");
    int active = 0;
    // Each flag adds 0 or 1, so the sum is the number of guns switched on, and it must be exactly
    // one.
    for (auto& g : h->Guns) active += g->gameObject().activeSelf();
    EXPECT_EQ(active, 1);

    auto* input = h->gameObject().getComponent<FPSInputControllerMobile>();
    ASSERT_TRUE(input->zoomSlider) << "the HUD's zoom slider";
    ASSERT_TRUE(input->SensSlider) << "the HUD's sensitivity slider";
    Slider* zoom = input->zoomSlider.get();
    // The reading is the first child of the first child of the slide area, so it is found by
    // position; reordering those objects in the HUD breaks this lookup.
    Text* label = zoom->gameObject().find("Handle Slide Area")->child(0)->child(0)->getComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "1x");
    GamePlayUI* hud = GamePlayUI::current();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->ZoomFocusSign);
    EXPECT_EQ(hud->ZoomFocusSign->name(), "ZoomFocusSign") << "the HUD's child 1 is the scope overlay";
    EXPECT_FALSE(hud->ZoomFocusSign->activeSelf());

    zoom->setValue(2);  // as a drag would: the slider's binding calls SetZoom
    EXPECT_EQ(label->text, "4x");
    EXPECT_TRUE(h->activeGun()->Zooming);
    EXPECT_TRUE(hud->ZoomFocusSign->activeSelf()) << "the scope overlay";
    // The flag, the label and the overlay change at once, but the camera's field of view is
    // checked only after two seconds, against entry 2 of the gun's list for slider value 2.
    run(2.f);
    EXPECT_NEAR(h->FPScamera->fieldOfView, h->activeGun()->ZoomFOVLists[2], 0.5f);
    // Minus one means no zoom, and must take the overlay down together with the gun's flag.
    zoom->setValue(-1);
    EXPECT_FALSE(h->activeGun()->Zooming);
    EXPECT_FALSE(hud->ZoomFocusSign->activeSelf());

    // Esc pauses (the mission canvas's MissionFocus), as the HUD's pause button does.
    auto replies = console({"key escape"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0]["ok"].get<bool>()) << replies[0].dump();
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_EQ(engine.timeScale(), 0.f);
}

TEST_F(RifleScene, AimAndShootPutABulletIntoASoldier) {
    missionOneOnTheBase(10);
    ASSERT_TRUE(start("GameSniper", "sniper", 5));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // The nearest live soldier's body zone of the running mission.
    Hit_Body* zone = nullptr;
    // Takes the first body zone in the order the engine lists them; which soldier it belongs to
    // does not matter to the test.
    for (Hit_Body* z : engine.findObjectsOfType<Hit_Body>())
        if (!zone) zone = z;
    ASSERT_NE(zone, nullptr) << "mission 1 has soldiers";
    // The health is not on the zone that is hit but on the object the zone names as its root.
    DamageManager* dm = zone->RootObject ? zone->RootObject->getComponent<DamageManager>() : nullptr;
    ASSERT_NE(dm, nullptr);
    const int hp = dm->hp;
    // The path is quoted because object names can hold spaces, as "Level 1" does. The aim must
    // have settled before the shot, so the two replies are checked in that order.
    auto replies = console({"aim \"" + zone->gameObject().path() + "\"", "shoot"});
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0]["ok"].get<bool>()) << replies[0].dump();
    EXPECT_TRUE(replies[0]["value"]["settled"].get<bool>()) << replies[0].dump();
    ASSERT_TRUE(replies[1]["ok"].get<bool>()) << replies[1].dump();
    EXPECT_TRUE(replies[1]["value"]["fired"].get<bool>()) << replies[1].dump();
    // The bullet needs time to fly, so the health is read a second after the shot.
    run(1.f);
    // A wound and a kill both count, as the test asks only whether the bullet arrived.
    EXPECT_TRUE(dm->isDead() || dm->hp < hp) << "hp " << dm->hp;
}

TEST_F(RifleScene, TheAssaultSceneArmsTheAssaultRifles) {
    ASSERT_TRUE(start("GameAssault", "assault", 1));
    GunHanddle* h = engine.findObjectOfType<GunHanddle>();
    ASSERT_NE(h->activeGun(), nullptr);
    EXPECT_EQ(h->activeGun()->gameObject().name(), "AssaultGun1");
    EXPECT_TRUE(h->activeGun()->SemiAuto);
    auto replies = console({"shoot"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0]["value"]["fired"].get<bool>()) << replies[0].dump();
}

TEST_F(RifleScene, TheHeldRifleIsLitByItsOwnLampAndTakesNoShadowFromThePost) {
    // Under the post's roof the sun's shadow and the dark steel left the rifle a black shape.
    for (auto [scene, mode] : {std::pair{"GameSniper", "sniper"}, std::pair{"GameAssault", "assault"}}) {
        // Both scenes start in the same engine one after the other, so the gun, camera and lamp
        // are looked up afresh in each pass and no pointer is carried over.
        ASSERT_TRUE(start(scene, mode, 1)) << scene;
        Gun* gun = engine.findObjectOfType<GunHanddle>()->activeGun();
        ASSERT_NE(gun, nullptr) << scene;
        auto meshes = gun->gameObject().getComponentsInChildren<MeshRenderer>();
        ASSERT_FALSE(meshes.empty()) << scene;
        // Either flag fails the check: the rifle's meshes may neither receive nor cast shadows.
        for (MeshRenderer* r : meshes) EXPECT_FALSE(r->receiveShadows || r->castShadows) << scene << " " << r->gameObject().name();
        Camera* view = engine.findObjectOfType<FPSController>()->GunView.get();
        ASSERT_NE(view, nullptr) << scene;
        // The lamp is searched for below the rifle's own camera, and there must be exactly one.
        auto lamps = view->gameObject().getComponentsInChildren<Light>();
        ASSERT_EQ(lamps.size(), 1u) << scene;
        const Light& lamp = *lamps[0];
        EXPECT_EQ(lamp.type, LightType::Spot) << scene;
        const Vec3 toMuzzle = gun->MuzzlePoint->position() - lamp.transform().position();
        EXPECT_LT(toMuzzle.length(), lamp.range) << scene << ": the lamp reaches the muzzle";
        // The cosine falls as an angle grows, so a larger dot product means the muzzle is inside
        // the cone. The spot angle is the full width, hence the half: a lamp of 60 degrees lights
        // up to 30 degrees off its axis, where the cosine is about 0.87.
        EXPECT_GT(dot(toMuzzle.normalized(), lamp.transform().forward()), std::cos(lamp.spotAngle * 0.5f * kDeg2Rad)) << scene;
        EXPECT_LT(lamp.range, 2.f) << scene << ": the lamp fades out before the post's floor";
    }
}

TEST_F(RifleScene, AZoneHitShowsItsPopupMarkerAndSoundAndAKillPaysTheScore) {
    missionOneOnTheBase(0);
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    ScoreManager* score = engine.findObjectOfType<ScoreManager>();
    ASSERT_NE(score, nullptr) << "the mission scene has a score counter";
    GameObject* canvas = engine.findWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    Hit_Head* head = engine.findObjectsOfType<Hit_Head>().at(0);
    Hit_Body* body = nullptr;
    for (Hit_Body* z : engine.findObjectsOfType<Hit_Body>())
        if (!body && z->RootObject.get() != head->RootObject.get()) body = z;
    ASSERT_NE(body, nullptr);

    // A bullet from 100 m away, as the gun makes them.
    GameObject* shot = Templates::instantiate(engine, "bullets/SniperBullet1", {0, 30, -100}, Quat{});
    ASSERT_NE(shot, nullptr);
    // The bullet is kept inactive so that it does not fly and hit something by itself; it only
    // serves as the argument of OnHit.
    shot->setActive(false);
    AS_Bullet* bullet = shot->getComponent<AS_Bullet>();
    struct Case {
        AS_BulletHiter* zone;
        const char* popup;
        const char* sound;
        int32_t points;  // 10 a body kill, 50 a head shot; (100 m × 0.1 + 1) × that
    };
    AudioSystem& audio = AudioSystem::of(engine);
    const Texture* markers[2] = {};
    int k = 0;
    // The head comes first and the body second, which also fixes their places in the markers
    // array.
    for (const Case& c : {Case{head, "HeadShotText", "hit_marker_head", 550}, Case{body, "BodyShotText", "hit_marker", 110}}) {
        SCOPED_TRACE(c.popup);
        // The counter keeps the points of the earlier case, so each case is judged by its
        // difference.
        const int32_t before = score->Score;
        const Vec3 at = c.zone->transform().position();
        // Puts the firing point exactly 100 m from the zone. The distance factor is then 100 × 0.1
        // + 1 = 11, which makes 11 × 50 = 550 for the head and 11 × 10 = 110 for the body.
        bullet->pointShoot = at - Vec3{0, 0, 100};
        RaycastHit hit;
        hit.point = at;
        c.zone->OnHit(hit, *bullet);
        run(0.1f);
        GameObject* popup = nullptr;
        for (int i = 0; i < canvas->childCount(); ++i)
            if (canvas->child(i)->name() == c.popup) popup = canvas->child(i);
        ASSERT_NE(popup, nullptr);
        GameObject* marker = popup->findChild("Marker");
        ASSERT_NE(marker, nullptr);
        // Slot 0 gets the head shot's texture and slot 1 the body shot's, for the comparison after
        // the loop.
        markers[k++] = marker->getComponent<Image>()->sprite.texture.get();
        bool sounded = false;
        // The clip name is compared whole, so "hit_marker_head" from the first case cannot pass
        // for "hit_marker" in the second.
        for (const auto& r : audio.playLog()) sounded = sounded || r.clip == c.sound;
        EXPECT_TRUE(sounded) << c.sound;
        EXPECT_EQ(score->Score - before, c.points);
        EXPECT_TRUE(score->showdistance);
    }
    ASSERT_NE(markers[0], nullptr);
    EXPECT_NE(markers[0], markers[1]) << "a head shot's marker has a shape of its own";
}

TEST_F(RifleScene, TheBoltRollsTheScopedViewOnlyWhileEnemiesRemain) {
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    GunHanddle* h = engine.findObjectOfType<GunHanddle>();
    FPSController* look = h->activeGun()->FPSmotor.get();
    ASSERT_NE(look, nullptr);
    // The remaining enemies are set on the Level itself, so the tally in play is cast to it; the
    // assertion below catches a tally of another type.
    Level* level = GameManager::CONTROLLER ? dynamic_cast<Level*>(EnemyTally::inPlay()) : nullptr;
    ASSERT_NE(level, nullptr);
    GamePlayUI* hud = GamePlayUI::current();
    for (int left : {3, 0}) {
        SCOPED_TRACE(left);
        level->setRemainingEnemies(left);
        // The zoom is set again in each pass, since the test is about the view while scoped.
        hud->ZoomSlider->setValue(2);
        run(1.f);
        float roll = 0.f;
        h->Shoot();
        for (int i = 0; i < 60; ++i) {
            engine.frame(1.f / 30.f);
            // The kick comes and goes, so the largest roll to either side over 60 frames, or two
            // seconds, is kept; a single reading could miss it.
            roll = std::max(roll, std::fabs(look->localCameraRotationOffset.z));
        }
        if (left > 0) EXPECT_GT(roll, 10.f) << "the bolt's kick while the mission is on";
        else EXPECT_LT(roll, 0.01f) << "after the last kill the view stays level";
        // Gives the shot and the roll time to end before the next pass measures from the start.
        run(2.f);
    }
}

TEST_F(RifleScene, AReloadTakesTheScopeDownWithItsOverlay) {
    // The reload dropped the zoom but left the scope's ring over the wide view and the rifle.
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    Gun* gun = engine.findObjectOfType<GunHanddle>()->activeGun();
    GameObject* overlay = MissionHud::current()->scopeOverlay();
    // This camera draws the held rifle, so whether it is enabled tells whether the rifle can be
    // seen.
    Camera* rifleView = gun->FPSmotor->GunView.get();
    ASSERT_TRUE(overlay && rifleView);
    GamePlayUI::current()->ZoomSlider->setValue(2);
    run(0.5f);
    ASSERT_TRUE(gun->Zooming && overlay->activeSelf());
    EXPECT_FALSE(rifleView->enabled()) << "the rifle is hidden while scoped";
    // Called straight on the gun and not through the slider, so the slider, its label and the
    // overlay have to learn of the lost zoom from the game.
    gun->Reload();
    run(0.5f);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FALSE(overlay->activeSelf()) << "the scope's overlay stays up after the reload dropped the zoom";
    EXPECT_TRUE(rifleView->enabled());
    // The zoom slider tells the zoom the rifle has after the reload: none.
    Slider* zoom = GamePlayUI::current()->ZoomSlider.get();
    Text* reading = zoom->gameObject().find("Handle Slide Area")->child(0)->child(0)->getComponent<Text>();
    // The label alone would not be enough: a slider left at 2 would disagree with the gun when the
    // player next moves it.
    EXPECT_EQ(zoom->value(), zoom->minValue) << "the slider still shows the zoom the reload dropped";
    EXPECT_EQ(reading->text, "1x");
    // Zooming in again from there works as before.
    zoom->setValue(1);
    run(0.2f);
    EXPECT_TRUE(gun->Zooming && overlay->activeSelf());
    EXPECT_EQ(reading->text, "3x");
}

TEST_F(RifleScene, TheScopeReadsTheWindAndTheRangeUnderTheCrosshair) {
    // The labels: strength and the way the wind carries the bullet across or along the view.
    struct Wind {
        Vec3 wind;
        const char* label;
    };
    const Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    // The larger of the two horizontal parts picks the sign. With 0.4 across and 0.1 along, the
    // label points right; with 0.1 across and 0.5 along the view, it says tail. The last case
    // blows 3 m/s straight up and still reads calm, as the vertical part does not count.
    for (const Wind& w : {Wind{{0.4f, 0, 0.1f}, "WIND 0.4 m/s  >>"}, Wind{{-2.f, 0, 0}, "WIND 2.0 m/s  <<"},
                          Wind{{0, 0, -1.f}, "WIND 1.0 m/s  head"}, Wind{{0.1f, 0, 0.5f}, "WIND 0.5 m/s  tail"},
                          Wind{{0.01f, 3.f, 0}, "WIND calm"}})
        EXPECT_EQ(ScopeReadings::windLabel(w.wind, fwd, right), w.label);
    EXPECT_EQ(ScopeReadings::rangeLabel(123.4f), "RANGE 123 m");
    // A negative distance stands for nothing under the crosshair and shows dashes instead of a
    // number.
    EXPECT_EQ(ScopeReadings::rangeLabel(-1.f), "RANGE --");

    // In the mission: scoped on a soldier, the range is his distance.
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    GameObject* guard = engine.findByPath("/Levels/Level 1/Enemies/Soldier2");
    ASSERT_NE(guard, nullptr);
    // The order matters: the scope goes up first, then the aim is taken, and the wait gives the
    // readings time to follow before they are read. Replies 3 and 4 are therefore the two texts.
    auto replies = console({"slider /Canvas/Hud/ZoomingSlider 1", "aim \"" + guard->path() + "\"", "wait 0.3",
                            "text /Canvas/Hud/ZoomFocusSign/Readings/Range", "text /Canvas/Hud/ZoomFocusSign/Readings/Wind"});
    ASSERT_EQ(replies.size(), 5u);
    const std::string range = replies[3]["value"].get<std::string>();
    const Camera* view = engine.findObjectOfType<GunHanddle>()->FPScamera.get();
    // Measured to the soldier's own position, while the reading is for the point under the
    // crosshair, so the check below leaves 3 m of room.
    const float metres = distance(view->transform().position(), guard->transform().position());
    int shown = -1;
    // The scan returns 1 only if a number was read, so "RANGE --" stops the test here and prints
    // the text.
    ASSERT_EQ(std::sscanf(range.c_str(), "RANGE %d m", &shown), 1) << range;
    EXPECT_NEAR(shown, metres, 3.f) << range;
    EXPECT_EQ(replies[4]["value"], "WIND 0.4 m/s  >>");
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// The left-handed layout in the running mission: the shoot button and the zoom slider change
// sides, a tap on the mirrored button fires, and the old place does not.
TEST_F(RifleScene, TheLeftHandedHudFiresFromTheMirroredButtonAndMirrorsBack) {
    missionOneOnTheBase(0);
    // Set before the mission starts, so the HUD has to come up mirrored; the switch back further
    // down covers a change while the mission runs.
    PlayerOptions::of(engine).setFromText("leftHanded", "on");
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    GunHanddle* h = engine.findObjectOfType<GunHanddle>();
    auto* input = h->gameObject().getComponent<FPSInputControllerMobile>();
    GamePlayUI* hud = GamePlayUI::current();
    ASSERT_TRUE(hud && input && input->zoomSlider);
    GameObject* shoot = nullptr;
    hud->gameObject().forEachDescendant([&](GameObject& g) {
        // The first descendant of that name is taken and later ones are ignored.
        if (!shoot && g.name() == "ShootButton") shoot = &g;
    });
    ASSERT_NE(shoot, nullptr);
    const float width = static_cast<float>(Input::current().screenWidth());
    // Kept as a copy, so the mirrored place is still known after the layout has changed back.
    const Rect fire = shoot->getComponent<RectTransform>()->screenRect();
    EXPECT_LT(fire.center().x, width / 2) << "fire on the left";
    EXPECT_LT(input->zoomSlider->gameObject().getComponent<RectTransform>()->screenRect().center().x, width / 2)
        << "zoom on the left";
    auto tap = [&](Vec2 p) {
        return console({"tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y))});
    };
    // A place is mirrored across the middle of the screen as width minus x: at a width of 1280, a
    // centre at 200 becomes 1080. This tap has to come before the one that fires, while the gun's
    // state is still 0.
    tap({width - fire.center().x, fire.center().y});
    EXPECT_EQ(h->activeGun()->gunState, 0) << "the right-handed place of the button does not fire";
    tap(fire.center());
    EXPECT_NE(h->activeGun()->gunState, 0) << "the mirrored button fires";

    PlayerOptions::of(engine).setFromText("leftHanded", "off");
    run(0.1f);
    EXPECT_GT(shoot->getComponent<RectTransform>()->screenRect().center().x, width / 2) << "back on the right";
    EXPECT_FLOAT_EQ(shoot->getComponent<RectTransform>()->screenRect().center().x, width - fire.center().x);
}

// The reticle colour: the scope's lines are drawn over in the chosen colour, classic as before.
TEST_F(RifleScene, TheReticleTakesThePlayersColourAndClassicGivesTheScopeBack) {
    missionOneOnTheBase(0);
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    GamePlayUI* hud = GamePlayUI::current();
    ASSERT_NE(hud, nullptr);
    GameObject* overlay = hud->gameObject().find("ZoomFocusSign/Dot/Reticle");
    ASSERT_NE(overlay, nullptr);
    // This reads the object's own flag, which does not depend on its parents, so the test can
    // check the lines without raising the scope.
    EXPECT_FALSE(overlay->activeSelf()) << "classic: the scope's own black lines";
    PlayerOptions::of(engine).setFromText("reticleColor", "cyan");
    run(0.1f);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(overlay->getComponent<Image>()->color, reticleColorFor("cyan"));
    // Only the green channel is compared here, while the scope's lines are compared by their whole
    // colour.
    EXPECT_EQ(hud->gameObject().find("Crosshair/H")->getComponent<Image>()->color.g, reticleColorFor("cyan").g)
        << "the unscoped crosshair too";
    PlayerOptions::of(engine).setFromText("reticleColor", "classic");
    run(0.1f);
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
TEST_F(RifleScene, TheHintHandsKeepClearOfTheScopeReadingsAndTheZoomSlider) {
    // At 4:3 "DRAG TO LOOK" ran into the readings' corner beside the scope, and "SLIDE TO ZOOM"
    // ran over the zoom slider it points at.
    ASSERT_TRUE(start("GameSniper", "sniper", 1));
    auto* hints = engine.findObjectOfType<HowToPlayScript>();
    GameObject* readings = engine.findByPath("/Canvas/Hud/ZoomFocusSign/Readings");
    GameObject* zoom = engine.findByPath("/Canvas/Hud/ZoomingSlider");
    ASSERT_TRUE(hints && readings && zoom);
    const Canvas* canvas = engine.findByPath("/Canvas")->getComponent<Canvas>();
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{2048, 1536}, std::pair{1280, 720}, std::pair{1560, 720},
                        std::pair{2340, 1080}}) {
        Platform::of(engine).input().setScreenSize(w, h);
        // Switches on the readings and every object above them, so that their place can be
        // measured without scoping in.
        for (GameObject* g = readings; g; g = g->parent()) g->setActive(true);
        for (auto* hand : {&hints->hand1, &hints->hand2, &hints->hand3}) (*hand)->setActive(true);
        // The new screen size and the objects just switched on need a frame before their
        // rectangles are read.
        engine.frame(1.f / 30.f);
        // The rectangles are in screen pixels, so the gap is scaled: at a factor of 1.5 the 24
        // units become 36 pixels.
        const float gap = 24.f * canvas->scaleFactor();  // canvas units of clear space
        // Widens the rectangle by the gap on all four sides, so that a plain overlap test also
        // finds things that are merely too close. A width of 100 with a gap of 36 becomes 172.
        auto around = [gap](Rect r) { return Rect{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap}; };
        const Rect plate = around(readings->getComponent<RectTransform>()->screenRect());
        const Rect slider = around(zoom->getComponent<RectTransform>()->screenRect());
        for (auto* hand : {&hints->hand1, &hints->hand2, &hints->hand3}) {
            GameObject* g = hand->get();
            const Rect art = g->getComponent<RectTransform>()->screenRect();
            Text* label = g->findChild("Label")->getComponent<Text>();
            // The bounds of the laid out text are used and not the label's rectangle, because the
            // letters can take up more or less room than their box.
            const Rect ink = label->layoutNow().bounds;
            // Empty bounds overlap nothing and would let the checks below pass without testing
            // anything.
            EXPECT_FALSE(ink.empty()) << label->text;
            EXPECT_TRUE(Rect::intersect(art, plate).empty()) << w << "x" << h << " " << g->name();
            EXPECT_TRUE(Rect::intersect(ink, plate).empty()) << w << "x" << h << " " << label->text;
            // Only the text is held clear of the slider; the hand's picture is not checked against
            // it, since it points there.
            EXPECT_TRUE(Rect::intersect(ink, slider).empty()) << w << "x" << h << " " << label->text << " on the zoom slider";
        }
    }
}

}  // namespace mk::test
