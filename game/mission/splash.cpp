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
    Engine& engine = gameObject().engine();
    SceneManager& scenes = engine.scenes();
    const double until = engine.time().time + kDelay;
    // The menu's file names assets, so it is read once the start-up work behind the splash has
    // registered them (long before the delay is over unless the machine is very slow). Then it
    // is prepared behind the splash and held until the delay is over.
    if (!startupWorkDone(engine)) co_await waitUntil([&engine] { return startupWorkDone(engine); });
    std::shared_ptr<AsyncOperation> next = scenes.loadSceneAsync(scenes.activeScene().buildIndex() + 1);
    next->allowSceneActivation = false;
    co_await waitUntil([&engine, until] { return engine.time().time >= until; });
    next->allowSceneActivation = true;
}

void Splash::update() {
    Image* bar = loadingBar.get();
    if (!bar || bar->fillAmount() > 1.f) return;
    if (Text* t = loadingPercentageText.get()) t->text = percentText(bar->fillAmount());
    bar->setFillAmount(bar->fillAmount() + gameObject().engine().time().deltaTime() * kFillRate);
}

}  // namespace mk
