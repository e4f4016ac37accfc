#include "game/menus/gun_showcase.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/ui/rect_transform.h"
#include "game/assets/gun_models.h"

namespace mk {

namespace {

void setLayerTree(GameObject& g, int layer) {
    g.setLayer(layer);
    for (int i = 0; i < g.childCount(); ++i) setLayerTree(*g.child(i), layer);
}

}  // namespace

void ShowcaseGun::awake() {
    const game::GunKind k = kind == "Assault" ? game::GunKind::Assault : game::GunKind::Sniper;
    GameObject* root = game::buildGunModel(gameObject().engine(), &gameObject(), k, tier);
    if (!root) return;
    // The body spans the gun from butt to muzzle: centre it on this object and scale it to the
    // showcase's length, so every gun fills the window alike.
    if (auto body = game::gunPartMesh(k, tier, "Body")) {
        const MeshBounds& b = body->bounds();
        const float span = std::max(b.size().z, 0.01f);
        const float s = length / span;
        root->transform().setLocalScale({s, s, s});
        root->transform().setLocalPosition(b.center() * -s);
    }
    setLayerTree(*root, layer);
}

void Turntable::update() {
    const float dt = gameObject().engine().time().unscaledDeltaTime();
    transform().rotate({0, degreesPerSecond * dt, 0});
}

void ShowcaseView::lateUpdate() {
    Camera* cam = gameObject().getComponent<Camera>();
    if (!cam) return;
    RectTransform* w = window.get();
    const bool shown = w && w->gameObject().activeInHierarchy();
    if (!shown) {
        cam->rect = {0, 0, 0, 0};
        return;
    }
    const Input& in = Platform::of(gameObject().engine()).input();
    const float sw = static_cast<float>(std::max(in.screenWidth(), 1));
    const float sh = static_cast<float>(std::max(in.screenHeight(), 1));
    const Rect r = w->screenRect();
    cam->rect = {r.x / sw, r.y / sh, r.width / sw, r.height / sh};
}

}  // namespace mk
