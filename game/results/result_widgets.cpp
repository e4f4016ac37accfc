/*
 * Shows a mission's grade as a row of stars and animates a number already written in a Text. Both
 * widgets read their input in onEnable, so levelStars and the final text must be set before
 * activation; while a count runs, update overwrites the text.
 */
#include "game/results/result_widgets.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"

namespace mk {

void StarGrade::onEnable() {
    const GameManager* gm = GameManager::Instance();
    show(gm ? gm->levelStars : 0);
}

void StarGrade::show(int32_t n) {
    const int32_t count = static_cast<int32_t>(stars.size());
    // In a row of five, 8 gives 5 and -1 gives 0; an empty row gives 0.
    shown_ = std::clamp<int32_t>(n, 0, count);
    for (int32_t i = 0; i < count; ++i)
        if (Image* img = stars[static_cast<size_t>(i)].get()) img->sprite = i < shown_ ? filled : empty;
}

void CountUpText::onEnable() {
    text_ = Ref<Text>(gameObject().getComponent<Text>());
    counting_ = false;
    Text* t = text_.get();
    if (!t) return;
    final_ = t->text;
    const char* b = final_.data();
    const char* e = b + final_.size();
    auto [end, err] = std::from_chars(b, e, target_);
    // The whole text must parse: "250" counts, but "02:05", an empty text, zero and negatives stay
    // as written.
    if (err != std::errc() || end != e || target_ <= 0) return;  // not a count: leave it
    elapsed_ = 0;
    counting_ = duration > 0;
    t->text = counting_ ? "0" : final_;
}

void CountUpText::update() {
    if (!counting_) return;
    Text* t = text_.get();
    if (!t) {
        counting_ = false;
        return;
    }
    elapsed_ += gameObject().engine().time().unscaledDeltaTime();
    if (elapsed_ >= duration) {
        t->text = final_;
        counting_ = false;
        return;
    }
    // Eased out: quick at first, settling on the value.
    const double u = elapsed_ / duration;
    // Halfway through, u = 0.5 gives 0.75, so a target of 200 shows 150.
    const double eased = 1.0 - (1.0 - u) * (1.0 - u);
    t->text = std::to_string(static_cast<long long>(static_cast<double>(target_) * eased));
}

}  // namespace mk
