#include "game/mission/mission_console.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/methods.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

namespace {

std::string line(std::string_view name, const std::string& value) {
    return std::string(name) + " " + value + "\n";
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The damage components of the combat code, called by name so the command works before and
// after they exist.
constexpr std::string_view kDamageTypes[] = {"DamageManager", "DamageManager1", "DamageManager2"};

Component* damageComponent(GameObject& g) {
    for (auto& c : g.components())
        for (auto t : kDamageTypes)
            if (c->typeName() == t) return c.get();
    return nullptr;
}

}  // namespace

std::string missionStatusReport(Engine& engine) {
    std::string out;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        out += "GameManager none\n";
    } else {
        out += line("gameStatus", std::string(statusName(gm->gameStatus)));
        out += line("GameMode", std::string(modeName(gm->GameMode)));
        out += line("currentLevel", std::to_string(gm->currentLevel));
        out += line("selectedGun", std::to_string(gm->selectedGun));
        out += line("mode", std::to_string(gm->mode));
        out += line("levelStars", std::to_string(gm->levelStars));
        out += line("levelRemainingTime", std::to_string(gm->levelRemainingTime));
        out += line("isReadyToFinish", gm->isReadyToFinish ? "true" : "false");
        out += line("isSound", gm->isSound ? "true" : "false");
    }
    const UIManager* ui = GameManager::UI.get();
    out += line("screen", ui ? std::string(screenName(ui->CurrentScreen)) : "none");
    out += line("lastScreen", ui ? std::string(screenName(ui->LastScreen)) : "none");
    out += line("timeScale", number(engine.timeScale()));
    if (const Timer* t = GameManager::TIMER.get())
        out += line("countdown", Timer::format(t->RemainingTime) + " (" + number(t->RemainingTime) +
                                     (t->IsPause ? ", paused" : "") +
                                     (t->running() ? ", running" : ", idle") + ")");
    else
        out += line("countdown", "none");
    const GameController* c = GameManager::CONTROLLER.get();
    if (const Level* level = c ? c->currentLevel() : nullptr)
        out += line("enemies", std::to_string(level->RemainingEnemies()) + " / " +
                                   std::to_string(level->TotalEnemies));
    return out;
}

bool killEnemy(Engine& engine, std::string_view path, std::string& message) {
    GameObject* enemy = engine.findByPath(path);
    if (!enemy) {
        message = "kill: no object at '" + std::string(path) + "'";
        return false;
    }
    if (!enemy->activeInHierarchy() || enemy->destroyQueued()) {
        message = "kill: '" + std::string(path) + "' is not alive (inactive or being removed)";
        return false;
    }
    if (Component* damage = damageComponent(*enemy)) {
        // A body-zone death, as most shots give.
        if (MethodRegistry::global().invoke(*damage, "Dead", Value(1)) ||
            MethodRegistry::global().invoke(*damage, "Dead", Value())) {
            message = "killed " + enemy->path() + " through its " + std::string(damage->typeName());
            return true;
        }
    }
    GameController* c = GameManager::CONTROLLER.get();
    Level* level = c ? c->currentLevel() : nullptr;
    if (!level) {
        message = "kill: no mission is running (no current level)";
        return false;
    }
    // As a death does: off in the frame of death, gone a second later; then the count.
    enemy->setActive(false);
    engine.destroy(enemy, 1.f);
    level->setRemainingEnemies(level->RemainingEnemies() - 1);
    if (GamePlayUI* hud = GamePlayUI::current())
        hud->SetEnemyCounter(level->RemainingEnemies(), level->TotalEnemies);
    message = "killed " + enemy->path() + " (" + std::to_string(level->RemainingEnemies()) + " / " +
              std::to_string(level->TotalEnemies) + " left)";
    return true;
}

namespace game {
void registerMissionConsole() {}
}  // namespace game

}  // namespace mk
