/*
 * Fills the top bar from the stored preferences and runs the coin effect for taps. A tap is
 * located, a coin is created and sent towards the target, its removal is scheduled, and the count
 * goes up.
 */
#include "game/menus/top_bar.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/app_constants.h"
#include "game/presentation/actor.h"

namespace mk {

void UITopBar::refresh() {
    const Preferences& p = gameObject().engine().prefs();
    auto put = [&](const Ref<Text>& t, std::string_view key) {
        if (Text* x = t.get()) x->text = std::to_string(p.getInt(key));
    };
    put(score, AppConstants::SCORES);
    put(coins, AppConstants::TOTAL_STARS);
    put(Health, AppConstants::GamePlayHealth);
}

void GenerateCoin::update() {
    Engine& e = gameObject().engine();
    const Input& in = Platform::of(e).input();
    if (!in.pointerWentDown()) return;
    Vec2 at = in.mousePosition();
    // The first touch that began in this frame replaces the mouse position; fingers already held
    // down are passed over.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) {
            at = t.position;
            break;
        }
    // Made under this transform with the template's own local placement and size; the flight
    // then places it on the screen.
    if (GameObject* coin = Templates::instantiate(e, "coin", &gameObject())) {
        auto* actor = coin->addComponent<Actor>();
        // Without a Target the end equals the start, so the coin rests where the tap was.
        Vec3 to{at.x, at.y, 0};
        if (Transform* target = Target.get()) {
            // The flight runs in screen coordinates, so a target on a canvas is converted to its
            // screen position first.
            if (auto* rt = target->gameObject().getComponent<RectTransform>(); rt && rt->canvas()) {
                const Vec2 p = rt->screenPosition();
                to = {p.x, p.y, 0};
            } else {
                to = target->position();
            }
        }
        actor->DoPositionTween({at.x, at.y, 0}, to, kFlightTime, 0.f, EaseType::easeInExpo);
        // Removal falls 1.3 s after the tap: 1 s of flight and 0.3 s of rest.
        e.destroy(coin, kFlightTime + kRestTime);
    }
    // Outside the block above, so a tap counts even when no coin could be created.
    UpdateScore();
}

void GenerateCoin::UpdateScore() {
    ++score_;
    showScore();
}

void GenerateCoin::showScore() {
    if (Text* t = Score.get()) t->text = "{" + std::to_string(score_) + "}";
}

}  // namespace mk
