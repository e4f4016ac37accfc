#pragma once
/// The player's health: enemy bullets (objects tagged "Bullet") and rockets ("RPG") that touch
/// the player lower the health bar, a UI slider whose value is the health (its range is scene
/// data). A hit flashes the red danger overlay for 0.8 s of game time, plays a hit sound and
/// marks on the HUD where it came from; health regenerates by 0.3 per second, every physics
/// step, all the time.
///
///   enemy bullet, missions 1-10   −0.6        enemy rocket   −15 (never kills in the hit
///   enemy bullet, missions 11-36  −0.4                       that empties the bar)
///   enemy bullet, other missions  none (the sound still plays)
///
/// A bullet that finds the bar above 0 shows the overlay and takes its share; a bullet that
/// finds or leaves the bar at 0 kills, and so does a rocket that finds it at 0. Death creates
/// Effect at the player, switches the player's aiming input off and, while the game is being
/// played, sets GAME_OVER and opens the game over screen. There is no dead flag: each later hit
/// on an empty bar dies again, but the status check opens the screen once. Hits are not
/// filtered by status. Sits on the player object, next to the collider enemy fire strikes.
/// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec.h"

namespace mk {

class Slider;
class HitDirectionMarker;

class PlayerDamageManager : public Component {
public:
    std::string_view typeName() const override { return "PlayerDamageManager"; }

    Ref<Slider> healthCar;                 ///< the health bar; its value is the health
    std::vector<AudioClipPtr> HitSound;    ///< one plays at random per hit (may be empty)
    TemplateRef Effect;                    ///< created at the player on death (optional)
    Ref<GameObject> dangerSheet;           ///< the red overlay shown after a hit
    Ref<HitDirectionMarker> hitMarker;     ///< where the hit came from (optional)

    /// One bullet hit: sound and the mission's bullet share off the bar (nothing below 0).
    void ApplyDamage();
    /// The player's death (see the header comment).
    void Dead();
    /// Shows the overlay for 0.8 s of game time (only while the game is being played).
    void ShowDangerSheet();

    /// The bar's value (0 without a bar) and its maximum.
    float health() const;
    float healthMax() const;
    /// How many times Dead ran (tests and the console read it).
    int32_t deaths() const { return deaths_; }
    /// Enemy bullets and rockets that touched the player so far.
    int32_t hits() const { return hits_; }

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& c) override;

    /// A hit as the contacts deliver it: other is the projectile's object, from where it came.
    void hitBy(GameObject& other, Vec3 from);

private:
    void addToBar(float delta);
    void playHitSound();
    static constexpr size_t kSheets = 16;
    std::array<double, kSheets> sheetEnds_{};  // game times at which an overlay routine ends
    size_t sheetCount_ = 0;
    int32_t deaths_ = 0;
    int32_t hits_ = 0;
};

}  // namespace mk
