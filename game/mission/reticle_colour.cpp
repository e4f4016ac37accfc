/*
 * Recolours the HUD's reticle when the player's options change. start() collects the images with
 * their original colours, may build an overlay on the lens, and calls update() at once. From then
 * on update() compares the options' revision with the last one seen and runs apply() only when
 * they differ.
 */
#include "game/mission/reticle_colour.h"

#include "engine/core/engine.h"
#include "engine/data/asset_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/options.h"

namespace mk {

void ReticleColour::start() {
    GameObject& hud = gameObject();
    auto keep = [&](const char* path) {
        GameObject* g = hud.find(path);
        // The original colour must be recorded before the first apply() overwrites it; a path
        // without an object or Image is skipped.
        if (Image* i = g ? g->getComponent<Image>() : nullptr) tinted_.push_back({i, i->color});
    };
    for (const char* p : {"ZoomFocusSign/Horizontal", "ZoomFocusSign/Vertical", "ZoomFocusSign/PostLeft",
                          "ZoomFocusSign/PostRight", "ZoomFocusSign/PostBottom", "Crosshair/H", "Crosshair/V"})
        keep(p);
    // The sniper's scope draws its reticle inside its lens sprite: the tinted lines go over it.
    GameObject* lens = hud.find("ZoomFocusSign/Dot");
    auto lines = AssetRegistry::global().find<Sprite>("scope_reticle");
    if (lens && lines) {
        GameObject* g = gameObject().engine().createObject("Reticle", lens);
        g->addComponent<RectTransform>()->stretch();
        overlay_ = g->addComponent<Image>();
        overlay_->sprite = *lines;
        overlay_->raycastTarget = false;
        g->setActive(false);
    }
    update();
}

void ReticleColour::update() {
    const PlayerOptions& o = PlayerOptions::of(gameObject().engine());
    if (o.revision() == revision_) return;
    revision_ = o.revision();
    apply(o.text("reticleColor"));
}

void ReticleColour::apply(const std::string& choice) {
    const bool classic = choice.empty() || choice == "classic";
    colour_ = reticleColorFor(choice);
    for (const Tinted& t : tinted_) {
        Color c = classic ? t.original : colour_;
        // Each line keeps its own alpha, so one drawn at 0.5 stays at 0.5 in the new colour.
        c.a = t.original.a;
        t.image->color = c;
    }
    if (overlay_) {
        overlay_->color = colour_;
        // Without a sprite the lens shows no scope for the overlay to cover, so it stays hidden.
        const bool lensShowsScope = overlay_->gameObject().parent()->getComponent<Image>() &&
                                    overlay_->gameObject().parent()->getComponent<Image>()->sprite;
        overlay_->gameObject().setActive(!classic && lensShowsScope);
    }
}

}  // namespace mk
