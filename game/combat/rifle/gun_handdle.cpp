/*
 * Decides which of the player's guns is equipped and hands input on to it. The first run completes
 * the gun list, shares the view camera and equips the selected gun; from then on the shoot, zoom,
 * reload and offset calls go through CurrentGun and do nothing while it is empty.
 */
#include "game/combat/rifle/gun_handdle.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/combat/rifle/fps_controller.h"
#include "engine/physics/physics_types.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/rifle_kit.h"
#include "game/core/game_manager.h"

namespace mk {

void GunHanddle::start() {
    // One filled entry is enough to keep the list as it stands, empty slots included, so indices
    // still match the shop order.
    bool empty = true;
    for (auto& g : Guns)
        if (g) empty = false;
    if (empty) {
        Guns.clear();
        for (Gun* g : gameObject().getComponentsInChildren<Gun>(true)) Guns.emplace_back(g);
    }
    for (auto& ref : Guns) {
        Gun* g = ref.get();
        if (!g) continue;
        if (FPScamera) g->NormalCamera = FPScamera;
        // Must come before SwitchGun: Gun::SetActive writes fovTemp back to the camera, so an
        // unset one would replace the scene's field of view.
        if (Camera* c = g->NormalCamera.get()) g->fovTemp = c->fieldOfView;
    }
    // The gun model is drawn by its own camera only: the view camera leaves its layer alone.
    if (FPSController* look = lookController()) {
        Camera* gunView = look->GunView.get();
        if (gunView) gunView->cullingMask = layerBit(kGunLayer);
        if (Camera* view = FPScamera.get(); view && gunView) view->cullingMask &= ~layerBit(kGunLayer);
    }
    const GameManager* gm = GameManager::Instance();
    // selectedGun counts from 1, so 3 equips Guns[2]; without a manager the first gun is taken.
    SwitchGun((gm ? gm->selectedGun : 1) - 1);
}

void GunHanddle::SwitchGun(int32_t index) {
    Camera* cam = FPScamera.get();
    if (!cam || !cam->enabled()) return;
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    // A bad index leaves CurrentGun empty but GunIndex unchanged, so SwitchNextGun carries on from
    // the last equipped gun.
    CurrentGun.reset();
    if (index < 0 || index >= static_cast<int32_t>(Guns.size()) || !Guns[static_cast<size_t>(index)]) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<size_t>(index)];
    CurrentGun->SetActive(true);
}

void GunHanddle::SwitchNextGun() {
    if (Guns.empty()) return;
    SwitchGun((GunIndex + 1) % static_cast<int32_t>(Guns.size()));
}

void GunHanddle::Shoot() {
    if (Gun* g = CurrentGun.get()) g->Shoot();
}

void GunHanddle::ZoomToggle(int32_t i) {
    if (Gun* g = CurrentGun.get()) g->ZoomToggle(i);
}

void GunHanddle::Reload() {
    if (Gun* g = CurrentGun.get()) g->Reload();
}

void GunHanddle::OffsetAdjust(float dx, float dy) {
    if (Gun* g = CurrentGun.get()) g->OffsetAdjust({dx, dy});
}

FPSController* GunHanddle::lookController() const {
    // A gun's FPSmotor may still be empty before Gun::start, hence the search from the root.
    if (Gun* g = CurrentGun.get(); g && g->FPSmotor) return g->FPSmotor.get();
    return gameObject().root()->getComponentInChildren<FPSController>(true);
}

void GunHanddle::HoldBreath(int32_t noiseMult) {
    if (FPSController* m = lookController()) m->Holdbreath(static_cast<float>(noiseMult));
}

}  // namespace mk
