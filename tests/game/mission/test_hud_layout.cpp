// The mission HUD as a player sees it in the real scenes, at 4:3, 16:9 and 19.5:9: the hit
// marker keeps off the HUD's panels, the score counter's second line suits the mode, the zoom
// slider tells the zoom the rifle has, the enemy count keeps clear of its caption, and the HUD
// finds its scope overlay by name.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/combat/damage/hit_direction_marker.h"
#include "game/core/options.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/how_to_play_script.h"
#include "tests/support/mission_start.h"
#include "tests/support/quiet_game.h"
#include "tests/support/ui_checks.h"

namespace mk::test {
namespace {

class HudLayout : public ::testing::Test {
protected:
    void SetUp() override { setUpQuietGame(engine); }
    void TearDown() override { Log::resetEcho(); }

    bool start(const char* scene, const char* mode, int level = 1) { return startMission(engine, scene, mode, level, 1); }
    void run(float seconds) { runAt30Hz(engine, seconds); }
    static std::vector<std::pair<int, int>> screens() {
        return {{1024, 768}, {2048, 1536}, {1280, 720}, {1560, 720}, {2340, 1080}};
    }

    Engine engine;
};

TEST_F(HudLayout, TheHitMarkerKeepsOffTheHudsPanelsFromEveryDirection) {
    // At 19.5:9 a hit from low on the left laid the bar across the HEALTH label; on the right
    // it ran over the zoom slider's track.
    ASSERT_TRUE(start("GameSniper", "sniper"));
    GameObject* hudObject = engine.findByPath("/Canvas/Hud");
    auto* marker = engine.findObjectOfType<HitDirectionMarker>();
    ASSERT_TRUE(hudObject && marker && marker->Arrow);
    auto* arrow = marker->Arrow->gameObject().getComponent<RectTransform>();
    const Canvas* canvas = engine.findByPath("/Canvas")->getComponent<Canvas>();
    GameObject* cam = engine.findWithTag("MainCamera");
    ASSERT_TRUE(cam);
    for (const bool leftHanded : {false, true})
    for (auto [w, h] : screens()) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        PlayerOptions::of(engine).set("leftHanded", leftHanded);
        Platform::of(engine).input().setScreenSize(w, h);
        run(1.f / 30.f);
        const float k = canvas->scaleFactor();
        std::vector<std::pair<std::string, Rect>> panels;
        for (const char* p : {"TimerFrame", "EnemiesCountFrame", "PauseButton", "ZoomingSlider", "ZoomingSlider/Label",
                              "HealthBar", "HealthBar/Label", "ShootButton", "SensSlider", "SensSlider/Label"}) {
            GameObject* g = hudObject->find(p);
            ASSERT_TRUE(g) << p;
            panels.emplace_back(p, g->getComponent<RectTransform>()->screenRect());
        }
        // The score counter's plate (drawn by the GUI pass: 16, 16, 280 x 104 canvas units from
        // the top-left corner; the GUI's y runs down).
        panels.emplace_back("Score", Rect{16 * k, static_cast<float>(h) - 120 * k, 280 * k, 104 * k});
        const float gap = 6.f * k;
        Transform& view = cam->transform();
        for (int deg = 0; deg < 360; deg += 3) {
            const float a = static_cast<float>(deg) * 3.14159265f / 180.f;
            marker->Show(view.position() + view.forward() * 5.f + (view.right() * std::cos(a) + view.up() * std::sin(a)) * 10.f);
            Rect bar = arrow->screenRect();
            bar = Rect{bar.x - gap, bar.y - gap, bar.width + 2 * gap, bar.height + 2 * gap};
            for (auto& [name, r] : panels)
                EXPECT_TRUE(Rect::intersect(bar, r).empty())
                    << w << "x" << h << " a hit from " << deg << " degrees lays the marker over " << name;
            EXPECT_NEAR(marker->lastAngle(), static_cast<float>(deg), 1.f);
        }
    }
}

TEST_F(HudLayout, TheBestShotLineShowsInSniperAndNotInAssault) {
    // "BEST 0 M." stood under the score in Assault too, where the waves come close and the
    // length of a shot is not what the mode is about.
    struct Case {
        const char* scene;
        const char* mode;
        bool best;
    };
    for (const Case& c : {Case{"GameSniper", "sniper", true}, Case{"GameAssault", "assault", false}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(start(c.scene, c.mode));
        run(1.f / 30.f);
        bool score = false, best = false;
        for (const GuiLabelRecord& l : UiSystem::of(engine).guiLabels()) {
            score = score || l.text == "SCORE 0";
            best = best || l.text.rfind("BEST ", 0) == 0;
        }
        EXPECT_TRUE(score);
        EXPECT_EQ(best, c.best);
    }
}

TEST_F(HudLayout, TheHintLabelsStayOnScreenAndOffTheZoomSliderInEveryTextSizeAndHand) {
    // The larger text step ran "SLIDE TO ZOOM" and "TAP TO SHOOT" into the zoom slider.
    ASSERT_TRUE(start("GameSniper", "sniper"));
    auto* hints = engine.findObjectOfType<HowToPlayScript>();
    GameObject* zoom = engine.findByPath("/Canvas/Hud/ZoomingSlider");
    ASSERT_TRUE(hints && zoom);
    const Canvas* canvas = engine.findByPath("/Canvas")->getComponent<Canvas>();
    for (const char* size : {"normal", "large"})
    for (const bool leftHanded : {false, true})
    for (auto [w, h] : screens()) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", text " + size + (leftHanded ? ", left-handed" : ""));
        PlayerOptions::of(engine).set("textSize", std::string(size));
        PlayerOptions::of(engine).set("leftHanded", leftHanded);
        Platform::of(engine).input().setScreenSize(w, h);
        for (auto* hand : {&hints->hand1, &hints->hand2, &hints->hand3}) (*hand)->setActive(true);
        run(1.f / 30.f);
        const float gap = 16.f * canvas->scaleFactor();
        Rect slider = zoom->getComponent<RectTransform>()->screenRect();
        slider = Rect{slider.x - gap, slider.y - gap, slider.width + 2 * gap, slider.height + 2 * gap};
        for (auto* hand : {&hints->hand1, &hints->hand2, &hints->hand3}) {
            Text* label = (*hand)->findChild("Label")->getComponent<Text>();
            const Rect ink = label->layoutNow().bounds;
            ASSERT_FALSE(ink.empty()) << label->text;
            EXPECT_EQ(label->layoutNow().lines.size(), 1u) << label->text;
            EXPECT_TRUE(ink.x >= 0 && ink.xMax() <= static_cast<float>(w)) << label->text << " leaves the screen";
            EXPECT_TRUE(Rect::intersect(ink, slider).empty()) << label->text << " runs into the zoom slider";
        }
    }
}

TEST_F(HudLayout, TheEnemyCountKeepsClearOfItsCaptionInEveryTextSize) {
    // At 19.5:9 "12 / 12" stood a few pixels from "ENEMIES"; "88 / 88" is as wide as two digits go.
    ASSERT_TRUE(start("GameAssault", "assault"));
    auto* hud = engine.findObjectOfType<GamePlayUI>();
    GameObject* frame = engine.findByPath("/Canvas/Hud/EnemiesCountFrame");
    ASSERT_TRUE(hud && frame);
    Text* count = frame->findChild("Count")->getComponent<Text>();
    Text* caption = frame->findChild("Label")->getComponent<Text>();
    const Canvas* canvas = engine.findByPath("/Canvas")->getComponent<Canvas>();
    for (const char* size : {"normal", "large"})
    for (auto [w, h] : screens()) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", text " + size);
        PlayerOptions::of(engine).set("textSize", std::string(size));
        Platform::of(engine).input().setScreenSize(w, h);
        hud->SetEnemyCounter(88, 88);
        run(1.f / 30.f);
        const Rect plate = frame->getComponent<RectTransform>()->screenRect();
        const Rect number = count->layoutNow().bounds, word = caption->layoutNow().bounds;
        ASSERT_FALSE(number.empty() || word.empty());
        EXPECT_EQ(count->layoutNow().lines.size(), 1u);
        EXPECT_GE(number.x - word.xMax(), 12.f * canvas->scaleFactor()) << count->text << " crowds " << caption->text;
        EXPECT_TRUE(word.x >= plate.x && number.xMax() <= plate.xMax()) << "out of the plate";
    }
}

TEST_F(HudLayout, EveryButtonLabelOfTheMissionScreensFitsOnOneLine) {
    // The HUD, pause, game over and result screens of both modes, in both text sizes.
    for (const char* size : {"normal", "large"})
    for (const auto& [scene, mode] : {std::pair{"GameSniper", "sniper"}, std::pair{"GameAssault", "assault"}}) {
        SCOPED_TRACE(std::string(scene) + ", text size " + size);
        PlayerOptions::of(engine).set("textSize", std::string(size));
        ASSERT_TRUE(start(scene, mode));
        const int labels = expectButtonLabelsOnOneLine(engine);
        EXPECT_GE(labels, 8) << "pause, game over and result buttons";
    }
}

}  // namespace
}  // namespace mk::test
