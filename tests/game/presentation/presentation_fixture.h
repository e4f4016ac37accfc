/*
 * Each test gets its own engine with a Canvas object, hangs UI elements under it, advances game
 * time in equal frames and counts logged lines. A derived SetUp must call this one first, because
 * the canvas pointer is null until then. The log is not part of the engine, so it is cleared
 * before a test and its echo reset after.
 */
#pragma once
// A headless engine with the game's types registered and a small canvas, stepped in fixed
// frames of game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "tests/support/quiet_game.h"

namespace mk::test {

class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        setUpQuietGame(engine);
        Platform::of(engine);
        canvas = engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        Log::clear();
    }
    void TearDown() override { Log::resetEcho(); }

    GameObject* element(const char* name) {
        GameObject* g = engine.createObject(name, canvas);
        g->addComponent<RectTransform>()->pin({0.5f, 0.5f}, {100, 100});
        return g;
    }
    /// Steps `s` seconds in frames of `dt`.
    void seconds(float s, float dt = 0.05f) {
        // Adding 0.5 rounds to the nearest whole frame: a quotient just under 38, for 1.9 s at
        // 0.05, still runs 38 frames.
        for (int i = 0; i < static_cast<int>(s / dt + 0.5f); ++i) engine.frame(dt);
    }
    static size_t linesWith(const std::string& needle) {
        auto all = Log::all();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const std::string& l) {
            return l.find(needle) != std::string::npos;
        }));
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

}  // namespace mk::test
