/*
 * Steps sprite frames, fades an image and switches animators, objects and panels. SpriteAnimation
 * works through a routine that waits and then calls show, while fade and StopAnim check their
 * state in update and use a flag to finish once. References to images, enemies and panels are
 * tested before use, so an unset one simply has no effect.
 */
#include "game/presentation/sprite_animation.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"

namespace mk {

// --- SpriteAnimation ---

void SpriteAnimation::awake() { ThisImage = Ref<Image>(gameObject().getComponent<Image>()); }

void SpriteAnimation::start() {
    if (isStartOnAwake) StartAnimation();
    // Removes only this component, and the delay counts from start, not from the end of the
    // animation.
    if (automaticDestroy) gameObject().engine().destroy(this, destructionDelay);
}

void SpriteAnimation::StartAnimation() {
    auto where = [this] { return "SpriteAnimation on '" + gameObject().name() + "'"; };
    if (sprites.empty()) {
        Log::once("sprites-none:" + gameObject().name(), LogLevel::Warning, where() + " has no sprites; nothing plays");
        return;
    }
    if (loopType != LoopType::none && sprites.size() < 2)
        Log::once("sprites-one:" + gameObject().name(), LogLevel::Warning,
                  where() + " loops with a single sprite; it shows it and does not loop");
    startRoutine(run());
}

void SpriteAnimation::show(int i) {
    frame_ = i;
    // i must be a valid index into sprites; run keeps it between 0 and n - 1.
    if (Image* img = ThisImage.get()) img->sprite = sprites[static_cast<size_t>(i)];
}

Routine SpriteAnimation::run() {
    // The count is taken once, so sprites must not shrink while the routine runs.
    const int n = static_cast<int>(sprites.size());
    // With fewer than two sprites the loops below have no steps and no waits, so repeating would
    // never yield.
    const bool repeats = loopType != LoopType::none && n >= 2;
    do {
        for (int i = 1; i < n; ++i) {
            co_await waitSeconds(frameDuration);
            show(i);
        }
        // The way back skips the last frame, which is already showing. With four sprites the order
        // is 1, 2, 3, 2, 1, 0, and the next round continues at 1.
        if (loopType == LoopType::pingPong && repeats)
            for (int i = n - 2; i >= 0; --i) {
                co_await waitSeconds(frameDuration);
                show(i);
            }
        // A zero frameDuration would cycle without ever yielding: give the frame back.
        if (repeats && !(frameDuration > 0.f)) co_await nextFrame();
    } while (repeats);
}

// --- fade ---

void fade::set() {
    if (Image* i = img.get()) i->color = Color{1, 1, 1, a_};
}

void fade::start() {
    a_ = 1.f;
    running_ = true;
    set();
}

void fade::update() {
    if (!running_) return;
    a_ -= gameObject().engine().time().deltaTime();
    if (a_ >= 0.f) {
        set();
        return;
    }
    // Done: clear, even after a long frame (the first one after a load can take a third of a
    // second), which would otherwise leave the sheet at the alpha of the frame before.
    running_ = false;
    // set uses a_ as the alpha, so it is 0 for this last write and only then goes below 0, which
    // alpha() reports as done.
    a_ = 0.f;
    set();
    a_ = -1.f;
}

// --- TurnAnimOn ---

Routine TurnAnimOn::enableLater() {
    co_await waitSeconds(2.0);
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setEnabled(true);
}

void TurnAnimOn::start() {
    auto* anim = gameObject().getComponent<Animator>();
    if (!anim) return;
    anim->setEnabled(false);
    // The status is read once, here: if play begins later, this component does not turn the
    // Animator on.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameStatus == GAME_STATUS::GAME_PLAY) startRoutine(enableLater());
}

// --- StopAnim ---

void StopAnim::update() {
    if (acted_) return;
    auto* anim = gameObject().getComponent<Animator>();
    GameObject* enemy = Enemy.get();
    // An unset Enemy counts as nothing to react to. activeSelf looks at the enemy's own flag, so
    // hiding its parent does not trigger this.
    if (!anim || !enemy || enemy->activeSelf()) return;
    anim->setEnabled(false);
    gameObject().engine().destroy(&gameObject(), 5.f);
    // Keeps the removal from being scheduled again in each frame of the 5 second wait.
    acted_ = true;
}

// --- Trunoff ---

void Trunoff::pupup() {
    // The click is optional: the panel closes even without a manager or a sound.
    if (GameManager* gm = GameManager::Instance())
        if (AudioSource* click = gm->buttonSound.get()) click->play();
    if (GameObject* p = PopUp.get()) p->setActive(false);
}

}  // namespace mk
