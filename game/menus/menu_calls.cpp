/*
 * Finds the ad manager by component type name and calls it through the method registry, and passes
 * screen requests to the UI manager when there is one.
 */
#include "game/menus/menu_calls.h"

#include "engine/core/engine.h"
#include "engine/core/methods.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"

namespace mk {

namespace {

Component* findByTypeName(GameObject& g, std::string_view type) {
    // An inactive or dying object ends the search for its whole subtree, so its children aren't
    // looked at.
    if (!g.activeInHierarchy() || g.destroyQueued()) return nullptr;
    for (auto& c : g.components())
        if (c->typeName() == type && c->enabled()) return c.get();
    for (int i = 0; i < g.childCount(); ++i)
        if (Component* c = findByTypeName(*g.child(i), type)) return c;
    return nullptr;
}

}  // namespace

void askAdsManager(Engine& engine, std::string_view method) {
    Component* ads = nullptr;
    engine.forEachRoot([&](GameObject& root) {
        // The walk goes on over later roots; the check keeps the first match.
        if (!ads) ads = findByTypeName(root, "AdsManager");
    });
    if (ads) MethodRegistry::global().invoke(*ads, method, Value());
}

void showScreen(SCREEN_NAME name) {
    if (UIManager* ui = GameManager::UI.get()) ui->Show(name);
}

bool hasScreen(SCREEN_NAME name) {
    const UIManager* ui = GameManager::UI.get();
    return ui && ui->GetUI(name);
}

}  // namespace mk
