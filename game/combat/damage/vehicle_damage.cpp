#include "game/combat/damage/vehicle_damage.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/damage_manager.h"
#include "game/core/mission_seams.h"
#include "game/core/reuse_pool.h"

namespace mk {

void VehicleDamage::start() {
    check = true;
    makeReady();
}

void VehicleDamage::reserveAhead() {
    // Wrecks seldom come closer together than their effect lasts (10 s).
    constexpr size_t kEffectsReady = 3;
    if (Effect.empty()) return;
    ReusePool& pool = ReusePool::of(gameObject().engine());
    pool.reserve(Effect.name, std::min(pool.count(Effect.name) + 1, kEffectsReady));
}

void VehicleDamage::hit(int32_t damage, float step) {
    HP -= damage;
    Slider* bar = healthCar.get();
    if (!bar) return;
    // Single-precision steps, as the bar stores them: 0.2 and 0.01 leave a hair above 0 after
    // 5 and 100 steps, and only the next step clamps to 0.
    const float v = bar->value() + step;
    bar->setValue(v);
    if (bar->value() == 0.f && check) {
        Dead();
        check = false;
    }
}

void VehicleDamage::Wreck() {
    if (!check) return;
    if (Slider* bar = healthCar.get()) bar->setValue(bar->minValue);
    Dead();
    check = false;
}

void VehicleDamage::Dead() {
    Engine& engine = gameObject().engine();
    if (!Effect.empty()) ReusePool::of(engine).take(Effect.name, transform().position(), transform().rotation());
    if (EnemyTally* level = DamageManager::currentLevel()) {
        if (level->RemainingEnemies() <= 0) AfterDead();
        else DamageManager::countKill();
    }
    if (AudioSource* s = HitSound.get()) s->play();
    if (GameObject* t = Tank.get()) t->setActive(false);
    engine.destroy(&gameObject(), removalDelay());
}

void VehicleDamage::AfterDead() { DamageManager::reportScore(gameObject().engine(), 5 * Score, 0.f); }

}  // namespace mk
