/*
 * Reads the mission's state into one JSON object and kills an enemy on request, then offers both
 * as console commands. The two functions look up the countdown, the HUD and the level afresh on
 * each call and cope with the ones that are absent. A kill goes first to the enemy's own damage
 * component; only if that accepts none of the calls does killEnemy do the removal and the counting
 * itself.
 */
#include "game/mission/mission_console.h"


#include "engine/core/engine.h"
#include "engine/core/methods.h"
#include "engine/data/console.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_play_ui.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

namespace {

// The damage components of the combat code, called by name so the command works before and
// after they exist.
constexpr std::string_view kDamageTypes[] = {"DamageManager", "DamageManager1", "DamageManager2"};

// The first match in component order wins; null sends killEnemy to its own removal.
Component* damageComponent(GameObject& g) {
    for (auto& c : g.components())
        for (auto t : kDamageTypes)
            if (c->typeName() == t) return c.get();
    return nullptr;
}

}  // namespace

nlohmann::json missionStatus(Engine& engine) {
    nlohmann::json out = nlohmann::json::object();
    if (GameManager* gm = GameManager::Instance()) {
        out["gameStatus"] = std::string(statusName(gm->gameStatus));
        out["GameMode"] = std::string(modeName(gm->GameMode));
        out["currentLevel"] = gm->currentLevel;
        out["selectedGun"] = gm->selectedGun;
        out["mode"] = gm->mode;
        out["levelStars"] = gm->levelStars;
        out["levelRemainingTime"] = gm->levelRemainingTime;
        out["isReadyToFinish"] = gm->isReadyToFinish;
        out["isSound"] = gm->isSound;
    } else {
        out["gameStatus"] = nullptr;
    }
    const UIManager* ui = GameManager::UI.get();
    // A default-constructed json is null, so the key is there even without a UIManager.
    out["screen"] = ui ? nlohmann::json(std::string(screenName(ui->CurrentScreen))) : nlohmann::json();
    out["lastScreen"] = ui ? nlohmann::json(std::string(screenName(ui->LastScreen))) : nlohmann::json();
    out["timeScale"] = engine.timeScale();
    if (const Timer* t = Timer::current()) {
        out["countdown"] = Timer::format(t->RemainingTime);
        out["RemainingTime"] = t->RemainingTime;
        out["IsPause"] = t->IsPause;
        out["countdownRunning"] = t->running();
    } else {
        out["countdown"] = nullptr;
    }
    if (const Slider* bar = Player::health()) {
        out["playerHealth"] = bar->value();
        out["playerHealthMax"] = bar->maxValue;
    } else {
        out["playerHealth"] = nullptr;
        out["playerHealthMax"] = nullptr;
    }
    const GameController* c = GameController::current();
    if (const Level* level = c ? c->currentLevel() : nullptr) {
        out["enemies"] = std::to_string(level->RemainingEnemies()) + " / " + std::to_string(level->TotalEnemies);
        out["RemainingEnemies"] = level->RemainingEnemies();
        out["TotalEnemies"] = level->TotalEnemies;
        out["LevelTime"] = level->LevelTime;
    } else {
        // Only this key stands in for a mission without a level; RemainingEnemies, TotalEnemies
        // and LevelTime are then not in the object, and asking status for one of them gets the
        // usage reply.
        out["enemies"] = nullptr;
    }
    return out;
}

bool killEnemy(Engine& engine, std::string_view path, std::string& message) {
    GameObject* enemy = engine.findByPath(path);
    if (!enemy) {
        message = "kill: no object at '" + std::string(path) + "'";
        return false;
    }
    // An enemy removed below is already inactive while it waits a second for its destruction; this
    // test keeps another kill in that time from lowering the count again.
    if (!enemy->activeInHierarchy() || enemy->destroyQueued()) {
        message = "kill: '" + std::string(path) + "' is not alive (inactive or being removed)";
        return false;
    }
    // The calls below are tried in order until one is accepted, and this function then leaves the
    // level's count alone. If none is accepted, control falls through to the plain removal.
    if (Component* damage = damageComponent(*enemy)) {
        // A vehicle is wrecked (its bar emptied, its death run once); a soldier dies a
        // body-zone death, as most shots give.
        if (MethodRegistry::global().invoke(*damage, "Wreck", Value()) ||
            MethodRegistry::global().invoke(*damage, "Dead", Value(1)) ||
            MethodRegistry::global().invoke(*damage, "Dead", Value())) {
            message = "killed " + enemy->path() + " through its " + std::string(damage->typeName());
            return true;
        }
    }
    GameController* c = GameController::current();
    Level* level = c ? c->currentLevel() : nullptr;
    if (!level) {
        message = "kill: no mission is running (no current level)";
        return false;
    }
    // As a death does: off in the frame of death, gone a second later; then the count.
    enemy->setActive(false);
    engine.destroy(enemy, 1.f);
    // With 1 enemy left this writes 0, which starts the win routine. It comes before the HUD and
    // the message, which both read the new count.
    level->setRemainingEnemies(level->RemainingEnemies() - 1);
    if (GamePlayUI* hud = GamePlayUI::current())
        hud->SetEnemyCounter(level->RemainingEnemies(), level->TotalEnemies);
    message = "killed " + enemy->path() + " (" + std::to_string(level->RemainingEnemies()) + " / " +
              std::to_string(level->TotalEnemies) + " left)";
    return true;
}

namespace game {

void registerMissionConsole() {
    Console::addCommand(
        "status",
        [](Console& c, const Console::Args& a) -> Console::Outcome {
            nlohmann::json all = missionStatus(c.engine());
            // The command word itself is a[0], so size 1 is a bare status and a field name sits in
            // a[1].
            if (a.size() == 1) return ConsoleReply::of(all);
            if (a.size() > 2 || !all.contains(a[1])) {
                std::string names;
                // Listed from the object just built, so the usage text names the fields present at
                // this moment.
                for (auto& [k, v] : all.items()) names += (names.empty() ? "" : ", ") + k;
                return ConsoleReply::fail("usage: status [FIELD]; fields: " + names);
            }
            return ConsoleReply::of(all[a[1]]);
        },
        "status [FIELD]", true);
    Console::addCommand(
        "kill",
        [](Console& c, const Console::Args& a) -> Console::Outcome {
            if (a.size() != 2) return ConsoleReply::fail("usage: kill PATH (the enemy's object path)");
            std::string message;
            if (!killEnemy(c.engine(), a[1], message)) return ConsoleReply::fail(message);
            return ConsoleReply::of(message);
        },
        "kill PATH");
}

}  // namespace game

}  // namespace mk
