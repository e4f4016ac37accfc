#pragma once
/// An enemy soldier's health and death. Hit zones (Hit_Body, Hit_Head) call ApplyDamage; at
/// zero health the soldier is swapped for a ragdoll posed exactly like him (CopyTransformsRecurse),
/// the mission's remaining count and the HUD counter go down, points go to the score counter and,
/// in the first three Sniper missions, every other soldier starts running.
///
/// A soldier dies once. Two hits in the same frame (a bullet through head and body, a blast on a
/// soldier just shot) would otherwise count the kill twice; the second one is ignored. A zone
/// number that has no dead body takes a random one at once, so the kill is counted and paid once
/// in the frame of the hit. A soldier without dead bodies still dies, only without a ragdoll.
/// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_codec.h"
#include "game/combat/bullet/bullet_links.h"
#include "game/core/reuse_pool.h"

namespace mk {

class EnemyTally;
class Transform;

class DamageManager : public Component, public BulletDamageReceiver, public ReadyAhead {
public:
    std::string_view typeName() const override { return "DamageManager"; }

    // --- fields (scene data) ---
    std::vector<TemplateRef> deadbody;  ///< ragdoll templates; the index is the zone number
    int32_t hp = 100;                   ///< health points
    int32_t Score = 10;                 ///< base points of the kill
    float distancedamage = 0.f;         ///< shot distance of the last zone hit (metres)

    /// A hit zone's hit: distancedamage = distance, hp -= damage, death at hp <= 0.
    /// velosity (the bullet's push) is not used. suffix: the zone number.
    void ApplyDamage(int32_t damage, Vec3 velosity, float distance, int32_t suffix) override;
    /// The death with the dead body of zone suffix (see the header comment). Once only.
    void Dead(int32_t suffix);
    /// Death by explosion: dead body 0, no alert; pays 5 × Score. Once only.
    void DeadByBlast();
    /// Scoring of Dead: 5 × Score for the head zone (2), else Score.
    void AfterDead(int32_t suffix);
    /// Scoring of DeadByBlast: 5 × Score.
    void AfterDeadByBlast();
    /// The pose copy: dst takes src's world placement, then each child of dst recurses with
    /// the same-named direct child of src; unmatched children keep the template's pose.
    static void CopyTransformsRecurse(const Transform& src, GameObject& dst);

    /// True once the death ran.
    bool isDead() const { return dead_; }
    /// The ragdoll the death placed (nullptr after its removal or without a dead body).
    GameObject* lastDeadBody() const;

    /// Has the mission's dead bodies made while it loads (a few of each kind, see ReusePool),
    /// at its first run unless that was done ahead (ReadyAhead).
    void start() override;

    /// A soldier whose health was set to 0 or less without a hit dies with a random body.
    void update() override;

    // --- the mission's count, shared with the vehicle damage components ---
    /// The current mission's level, or nullptr.
    static EnemyTally* currentLevel();
    /// One enemy fewer: RemainingEnemies - 1 and the HUD counter "remaining / total".
    static void countKill();
    /// Hands points and the shot distance to the scene's score counter, if there is one.
    static void reportScore(Engine& engine, int32_t points, float distance);

private:
    // The shared part of both deaths: body swap, removals, count, HUD, deactivation.
    void dieWithBody(int index);
    void alertOthers();

    bool dead_ = false;
    void reserveAhead() override;
    Ref<GameObject> lastBody_;
};

}  // namespace mk
