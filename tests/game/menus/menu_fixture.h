#pragma once
// The real menu scene, headless, driven through the automation console the way a tester reads
// the screen: `press TEXT`, `screen`, `buttons`.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/console.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/screen_console.h"
#include "game/game.h"
#include "tests/support/quiet_game.h"

namespace mk::test {

class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        setUpQuietGame(engine);
    }
    void TearDown() override {
        Log::resetEcho();
        AudioSystem::of(engine).setPaused(false);
    }

    /// Loads (or reloads) the menu scene and lets its screens settle. Interstitials are held
    /// back (the ad manager would otherwise cover the screen once one has loaded) unless
    /// withAds.
    void openMenu(bool withAds = false) {
        engine.scenes().loadNow(1);
        frames(3);
        if (withAds) return;
        for (const char* network : {"mobile", "video"})
            run({std::string("adctl ") + network + " interstitial notready"});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60.f);
    }
    /// Runs console lines; every reply comes back in order.
    std::vector<nlohmann::json> run(const std::vector<std::string>& lines) {
        std::vector<nlohmann::json> out;
        Console c(engine, [&](const std::string& l) { out.push_back(nlohmann::json::parse(l)); });
        c.pushLines(lines);
        c.endOfInput();
        for (int i = 0; i < 2000 && c.betweenFrames(); ++i) engine.frame(1.f / 60.f);
        return out;
    }
    /// Runs lines that must all succeed (each failure names its line and reason).
    void ok(const std::vector<std::string>& lines) {
        for (const auto& r : run(lines)) EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    }
    nlohmann::json screens() { return shownScreens(engine); }
    bool shows(const char* screen) {
        for (auto& s : screens())
            if (s == screen) return true;
        return false;
    }
    bool active(const std::string& path) {
        GameObject* g = engine.findByPath(path);
        return g && g->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        GameObject* g = engine.findByPath(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    GameManager& gm() { return *GameManager::Instance(); }
    /// Lets a background scene load finish (it reads files on a worker thread).
    bool waitForScene(const std::string& name) {
        for (int i = 0; i < 2000 && engine.scenes().activeScene().name() != name; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return engine.scenes().activeScene().name() == name;
    }

    Engine engine;
};

}  // namespace mk::test
