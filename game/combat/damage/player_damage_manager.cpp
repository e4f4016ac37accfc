/*
 * Turns contacts with enemy projectiles into health loss, feedback and death. onCollisionEnter
 * settles which object counts as the projectile and where it came from, then hitBy counts the hit,
 * places the marker and branches by tag. The slider is the only store of health, so regeneration,
 * damage and the death test all read or write it. The overlay runs on a small list of end times
 * that ShowDangerSheet fills and update empties.
 */
#include "game/combat/damage/player_damage_manager.h"

#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/combat/damage/damage_base.h"
#include "game/combat/damage/hit_direction_marker.h"
#include "game/combat/enemies/weapons/fire_helpers.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"

namespace mk {

namespace {

constexpr float kRegenPerSecond = 0.3f;
constexpr float kRocketDamage = 15.f;
constexpr double kSheetSeconds = 0.8;

// The bar's share of one enemy bullet in the current mission.
float bulletDamage() {
    const GameManager* gm = GameManager::Instance();
    // Without a GameManager the level is 0, which falls through to no damage.
    const int level = gm ? gm->currentLevel : 0;
    if (level >= 1 && level <= 10) return 0.6f;
    if (level >= 11 && level <= 36) return 0.4f;
    return 0.f;
}

// Where a projectile came from: its shooter, else back along its flight, else where it is.
Vec3 originOf(GameObject& projectile) {
    if (auto* d = projectile.getComponent<DamageBase>())
        if (GameObject* owner = d->Owner.get()) return owner->transform().position();
    // A nearly still projectile has no usable direction, hence the speed limit. The 100 units only
    // need to put the point well back along the path, since the marker uses direction alone.
    if (auto* rb = projectile.getComponent<Rigidbody>(); rb && rb->velocity().lengthSq() > 1e-6f)
        return projectile.transform().position() - rb->velocity().normalized() * 100.f;
    return projectile.transform().position();
}

}  // namespace

float PlayerDamageManager::health() const {
    const Slider* bar = healthCar.get();
    // A missing bar reads as 0, which hitBy treats as an empty one: any bullet or rocket then
    // leads to Dead.
    return bar ? bar->value() : 0.f;
}

float PlayerDamageManager::healthMax() const {
    const Slider* bar = healthCar.get();
    return bar ? bar->maxValue : 0.f;
}

void PlayerDamageManager::addToBar(float delta) {
    if (Slider* bar = healthCar.get()) bar->setValue(bar->value() + delta);
}

void PlayerDamageManager::start() {
    if (GameObject* sheet = dangerSheet.get()) sheet->setActive(false);
    // Player gets the same slider, so both work on one health value.
    if (Player* p = gameObject().getComponent<Player>()) p->healthBar = healthCar;
}

void PlayerDamageManager::fixedUpdate() { addToBar(kRegenPerSecond * gameObject().engine().time().deltaTime()); }

void PlayerDamageManager::playHitSound() {
    fire::playRandom(gameObject().engine(), HitSound, &gameObject(), transform().position());
}

void PlayerDamageManager::onCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other) return;
    // A projectile whose collider sits on a child still counts by the tag of its body's object.
    if (!other->compareTag("Bullet") && !other->compareTag("RPG") && c.rigidbody)
        other = &c.rigidbody->gameObject();
    // The origin is taken from the resolved object, because originOf looks for DamageBase and
    // Rigidbody on exactly the object it is given.
    hitBy(*other, originOf(*other));
}

void PlayerDamageManager::hitBy(GameObject& other, Vec3 from) {
    const bool bullet = other.compareTag("Bullet");
    const bool rocket = other.compareTag("RPG");
    if (!bullet && !rocket) return;
    // Counted and marked before health is looked at, so hits on an empty bar are included.
    ++hits_;
    if (HitDirectionMarker* marker = hitMarker.get()) marker->Show(from);
    if (bullet) {
        if (health() > 0.f) {
            ShowDangerSheet();
            ApplyDamage();
        }
        // Health is read again because ApplyDamage may just have lowered it. With 0.5 left, a
        // bullet in mission 5 takes 0.6 and kills; in mission 20 it takes 0.4 and leaves about
        // 0.1.
        if (health() <= 0.f) Dead();
        return;
    }
    playHitSound();
    if (health() <= 0.f) {
        Dead();
        return;
    }
    ShowDangerSheet();
    addToBar(-kRocketDamage);
}

void PlayerDamageManager::ApplyDamage() {
    if (health() < 0.f) return;
    playHitSound();
    addToBar(-bulletDamage());
}

void PlayerDamageManager::Dead() {
    ++deaths_;
    Engine& e = gameObject().engine();
    if (!Effect.empty()) Templates::instantiate(e, Effect.name, transform().position(), transform().rotation());
    Player::setInputEnabled(false);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameStatus == GAME_STATUS::GAME_PLAY) {
        // The status changes before the screen opens, so a repeated death fails the test above.
        // The effect, the input switch and deaths_ sit outside that test and run each time.
        gm->gameStatus = GAME_STATUS::GAME_OVER;
        if (UIManager* ui = GameManager::UI.get()) ui->Show(SCREEN_NAME::GAME_OVER);
    }
}

void PlayerDamageManager::ShowDangerSheet() {
    if (GameManager::status() != GAME_STATUS::GAME_PLAY) return;
    GameObject* sheet = dangerSheet.get();
    if (!sheet) return;
    sheet->setActive(true);
    // Each showing hides the overlay 0.8 s after its own start, whatever others run. Kept as
    // end times rather than routines, so a hit allocates nothing; a full list drops its oldest.
    if (sheetCount_ == kSheets) {
        // Entries are added in time order with the same duration, so index 0 is the oldest and
        // shifting down keeps the order.
        for (size_t i = 1; i < kSheets; ++i) sheetEnds_[i - 1] = sheetEnds_[i];
        --sheetCount_;
    }
    sheetEnds_[sheetCount_++] = gameObject().engine().time().time + kSheetSeconds;
}

void PlayerDamageManager::update() {
    if (sheetCount_ == 0) return;
    const double now = gameObject().engine().time().time;
    size_t kept = 0;
    for (size_t i = 0; i < sheetCount_; ++i) {
        // Hits at 10.0 and 10.5 end at 10.8 and 11.3. The overlay goes off at 10.8, and the second
        // end finds it already hidden unless a newer hit showed it again.
        if (now >= sheetEnds_[i]) {
            if (GameObject* sheet = dangerSheet.get()) sheet->setActive(false);
        } else {
            // Compacts in place: kept never passes i, so no unread entry is overwritten.
            sheetEnds_[kept++] = sheetEnds_[i];
        }
    }
    sheetCount_ = kept;
}

void PlayerDamageManager::onDisable() {
    // As a routine would, a showing stops when the player's object goes.
    sheetCount_ = 0;
}

}  // namespace mk
