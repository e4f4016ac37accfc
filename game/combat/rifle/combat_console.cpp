/*
 * Drives the player's rifle from console commands through the same look controller and shoot
 * handler that touch input uses. "aim" sets the target angles at once, then leaves a pending reply
 * that is polled until the view has eased onto them. "shoot" presses the button and answers
 * immediately. Both start from the registered player and fall back to a search of the scene.
 */
#include "game/combat/rifle/combat_console.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/data/console.h"
#include "engine/render/camera.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/combat/rifle/fps_input_controller_mobile.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/gun_handdle.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"

namespace mk {

namespace {

GameObject* playerObject(Engine& engine) {
    if (Player* p = GameManager::player.get()) return &p->gameObject();
    if (auto* h = engine.findObjectOfType<GunHanddle>()) return &h->gameObject();
    return nullptr;
}

// The point the shots leave from: the view camera's position.
Vec3 viewPoint(Engine& engine, FPSController& look) {
    // Prefers the gun handler's own camera, then a camera under the look rig, then the rig itself.
    if (GameObject* p = playerObject(engine))
        if (auto* h = p->getComponentInChildren<GunHanddle>(true); h && h->FPScamera)
            return h->FPScamera->transform().position();
    if (auto* cam = look.gameObject().getComponentInChildren<Camera>(true)) return cam->transform().position();
    return look.transform().position();
}

Console::Outcome cmdAim(Console& c, const Console::Args& a) {
    if (a.size() != 2) return ConsoleReply::fail("usage: aim PATH");
    std::string message;
    if (!aimAtObject(c.engine(), a[1], message)) return ConsoleReply::fail(message);
    Engine* e = &c.engine();
    // Shared, so the count stays in one place even if the callable is copied.
    auto frames = std::make_shared<int>(0);
    return Console::Pending([e, frames]() -> std::optional<ConsoleReply> {
        // Looked up anew on each poll, since the controller may disappear while the reply is
        // pending.
        FPSController* look = playerLookController(*e);
        if (!look) return ConsoleReply::fail("aim: the look controller is gone");
        const bool settled = std::fabs(look->rotationX - look->rotationXtemp) < 0.05f &&
                             std::fabs(look->rotationY - look->rotationYtemp) < 0.05f;
        // The 300th unsettled poll answers with settled false. With a delay of 3 and normal time
        // scale, a 90 degree turn loses a third of its gap per update and gets below 0.05 after
        // 19.
        if (!settled && ++*frames < 300) return std::nullopt;
        return ConsoleReply::of({{"yaw", look->rotationX}, {"pitch", look->rotationY}, {"settled", settled}});
    });
}

Console::Outcome cmdShoot(Console& c, const Console::Args& a) {
    if (a.size() != 1) return ConsoleReply::fail("usage: shoot");
    GameObject* p = playerObject(c.engine());
    auto* input = p ? p->getComponent<FPSInputControllerMobile>() : nullptr;
    if (!input) return ConsoleReply::fail("shoot: the scene has no player with a shoot button handler");
    // Taken before the press, so the reply describes the gun that was active then.
    Gun* gun = input->gunHanddle ? input->gunHanddle->activeGun() : nullptr;
    const float before = gun ? gun->timefire : 0.f;
    input->OnShootButton();
    if (!gun) return ConsoleReply::of({{"fired", false}, {"reason", "no gun is equipped"}});
    // A shot is recognised by a changed timefire, not by the round count. A press that fires
    // nothing is still a successful reply.
    return ConsoleReply::of({{"fired", gun->timefire != before},
                             {"gun", gun->gameObject().name()},
                             {"Clip", gun->Clip},
                             {"AmmoIn", gun->AmmoIn},
                             {"gunState", gun->gunState}});
}

}  // namespace

FPSController* playerLookController(Engine& engine) {
    if (GameObject* p = playerObject(engine))
        if (auto* f = p->getComponentInChildren<FPSController>(true)) return f;
    return engine.findObjectOfType<FPSController>();
}

bool aimAtObject(Engine& engine, std::string_view path, std::string& message) {
    GameObject* target = engine.findByPath(path);
    if (!target) target = engine.find(path);
    if (!target) {
        message = "aim: no object at '" + std::string(path) + "'";
        return false;
    }
    FPSController* look = playerLookController(engine);
    if (!look) {
        message = "aim: the scene has no player look controller";
        return false;
    }
    const Vec3 dir = target->transform().position() - viewPoint(engine, *look);
    // Nearer than 0.0001 units there is no usable direction, and lookAlong ignores a zero one.
    if (dir.lengthSq() < 1e-8f) {
        message = "aim: '" + std::string(path) + "' is where the view is";
        return false;
    }
    // Sets only the target angles, clamped to the limits. A target straight overhead (pitch 90)
    // stops at 60 by default, yet this still returns true and the view can settle there.
    look->lookAlong(dir);
    message = "aiming at " + target->path();
    return true;
}

namespace game {
void registerCombatConsole() {
    Console::addCommand("aim", cmdAim, "aim PATH");
    Console::addCommand("shoot", cmdShoot, "shoot");
}
}  // namespace game

}  // namespace mk
