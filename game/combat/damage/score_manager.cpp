#include "game/combat/damage/score_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "game/core/stored_sum.h"

namespace mk {

int32_t ScoreManager::distanceMultiplier(float distance) {
    if (distance <= 500.f) return 1;
    if (distance <= 1000.f) return 2;
    if (distance <= 1500.f) return 5;
    return 10;
}

namespace {
// The live counters of this thread's engines (an engine runs on one thread), in the order they
// were switched on.
thread_local std::vector<ScoreManager*> t_live;
}  // namespace

ScoreManager* ScoreManager::of(Engine& engine) {
    for (ScoreManager* s : t_live)
        if (&s->gameObject().engine() == &engine) return s;
    return nullptr;
}

void ScoreManager::onEnable() { t_live.push_back(this); }

void ScoreManager::onDisable() { std::erase(t_live, this); }

void ScoreManager::AddScore(int32_t score, float distance) {
    // Distances come from world positions; a broken one must not turn into an undefined cast.
    const float d = std::isfinite(distance) ? std::clamp(distance, 0.f, 1.0e6f) : 0.f;
    const int64_t plus = (static_cast<int64_t>(d * 0.1f) + 1) * score * distanceMultiplier(d);
    scorePlus = saturatingAdd(0, plus);
    Score = saturatingAdd(Score, scorePlus);
    lastestDistance = d;
    BestDistance = std::max(BestDistance, d);
    showdistance = true;
    timeTemp = static_cast<float>(gameObject().engine().time().unscaledTime);
}

void ScoreManager::update() {
    if (showdistance && gameObject().engine().time().unscaledTime >= timeTemp + kPopupSeconds) showdistance = false;
}

float ScoreManager::guiScale() const {
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (const Canvas* c = g->getComponent<Canvas>()) return std::max(c->scaleFactor(), 0.01f);
    return 1.f;
}

void ScoreManager::onGUI() {
    if (skin) Gui::setSkin(skin.get());
    // Laid out in the HUD canvas's units (1280x720 reference) so the counter grows with the
    // canvas, in the HUD's bold type, just above the enemy counter's plate.
    const float k = guiScale();
    auto at = [k](float x, float y, float w, float h) { return Rect{x * k, y * k, w * k, h * k}; };
    auto style = [k](int size, Color c, TextAnchor a) {
        GuiStyle st = Gui::labelStyle(std::max(1, static_cast<int>(std::lround(size * k))), c, a);
        st.font = Font::defaultFont(true);
        st.wordWrap = false;
        return st;
    };
    auto plate = [this](const Rect& r) {
        if (Plate.a <= 0.f) return;
        const Color before = Gui::color();
        Gui::setColor(Plate);
        Gui::drawTexture(r, nullptr);
        Gui::setColor(before);
    };
    plate(at(16, 16, 280, ShowBest ? 104 : 60));
    Gui::label(at(32, 22, 256, 52), "SCORE " + std::to_string(Score), style(30, Ink, TextAnchor::MiddleLeft));
    if (ShowBest)
        Gui::label(at(32, 70, 256, 40), "BEST " + std::to_string(static_cast<int64_t>(BestDistance)) + " M.",
                   style(16, Accent, TextAnchor::MiddleLeft));
    if (showdistance) {
        const float w = static_cast<float>(Gui::screenWidth()) / k, h = static_cast<float>(Gui::screenHeight()) / k;
        // Only behind the text: the hit marker's strokes around it stay in sight.
        plate(at(w / 2 - 80, h / 2 - 37, 160, 74));
        Gui::label(at(w / 2 - 150, h / 2 - 50, 300, 100),
                   std::to_string(static_cast<int64_t>(lastestDistance)) + " M.\n+" + std::to_string(scorePlus),
                   style(30, Ink, TextAnchor::MiddleCenter));
    }
}

}  // namespace mk
