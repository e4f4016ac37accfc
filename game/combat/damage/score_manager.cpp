#include "game/combat/damage/score_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"

namespace mk {

int32_t ScoreManager::distanceMultiplier(float distance) {
    if (distance <= 500.f) return 1;
    if (distance <= 1000.f) return 2;
    if (distance <= 1500.f) return 5;
    return 10;
}

void ScoreManager::AddScore(int32_t score, float distance) {
    // Distances come from world positions; a broken one must not turn into an undefined cast.
    const float d = std::isfinite(distance) ? std::clamp(distance, 0.f, 1.0e6f) : 0.f;
    const int64_t plus = (static_cast<int64_t>(d * 0.1f) + 1) * score * distanceMultiplier(d);
    scorePlus = static_cast<int32_t>(std::clamp<int64_t>(plus, INT32_MIN, INT32_MAX));
    Score = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Score) + scorePlus, INT32_MIN, INT32_MAX));
    lastestDistance = d;
    BestDistance = std::max(BestDistance, d);
    showdistance = true;
    timeTemp = static_cast<float>(gameObject().engine().time().unscaledTime);
}

void ScoreManager::update() {
    if (showdistance && gameObject().engine().time().unscaledTime >= timeTemp + kPopupSeconds) showdistance = false;
}

void ScoreManager::onGUI() {
    if (skin) Gui::setSkin(skin.get());
    const Color black = Color::black();
    auto plate = [this](const Rect& r) {
        if (Plate.a <= 0.f) return;
        const Color before = Gui::color();
        Gui::setColor(Plate);
        Gui::drawTexture(r, nullptr);
        Gui::setColor(before);
    };
    plate({10, 16, 320, 88});
    Gui::label({20, 20, 300, 40}, "SCORE " + std::to_string(Score),
               Gui::labelStyle(35, black, TextAnchor::MiddleLeft));
    Gui::label({20, 60, 300, 40}, "BEST " + std::to_string(static_cast<int64_t>(BestDistance)) + " M.",
               Gui::labelStyle(20, black, TextAnchor::MiddleLeft));
    if (showdistance) {
        const float w = static_cast<float>(Gui::screenWidth()), h = static_cast<float>(Gui::screenHeight());
        // Only behind the text: the hit marker's strokes around it stay in sight.
        plate({w / 2 - 80, h / 2 - 37, 160, 74});
        Gui::label({w / 2 - 150, h / 2 - 50, 300, 100},
                   std::to_string(static_cast<int64_t>(lastestDistance)) + " M.\n+" + std::to_string(scorePlus),
                   Gui::labelStyle(35, black, TextAnchor::MiddleCenter));
    }
}

}  // namespace mk
