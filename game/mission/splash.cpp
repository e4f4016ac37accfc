#include "game/mission/splash.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/startup_work.h"

namespace mk {

std::string Splash::percentText(float fraction) {
    const float v = fraction * 100.f;
    // nearbyint rounds halves to even in the default rounding mode; keep absurd values printable.
    const double r = std::isfinite(v) ? std::nearbyint(static_cast<double>(v)) : 0.0;
    const long long n = r > 1e12 ? 1000000000000LL : (r < -1e12 ? -1000000000000LL : static_cast<long long>(r));
    return std::to_string(n) + " %";
}

void Splash::start() { startRoutine(loadNext()); }

Routine Splash::loadNext() {
    co_await waitSeconds(kDelay);
    // The assets are made behind the splash; the menu needs them (they are long done by now
    // unless the machine is very slow).
    Engine& engine = gameObject().engine();
    if (!startupWorkDone(engine)) co_await waitUntil([&engine] { return startupWorkDone(engine); });
    SceneManager& scenes = engine.scenes();
    scenes.loadScene(scenes.activeScene().buildIndex() + 1);
}

void Splash::update() {
    Image* bar = loadingBar.get();
    if (!bar || bar->fillAmount() > 1.f) return;
    if (Text* t = loadingPercentageText.get()) t->text = percentText(bar->fillAmount());
    bar->setFillAmount(bar->fillAmount() + gameObject().engine().time().deltaTime() * kFillRate);
}

}  // namespace mk
