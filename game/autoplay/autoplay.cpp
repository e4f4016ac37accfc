#include "game/autoplay/autoplay.h"

#include "game/autoplay/autoplay_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/bullet/as_bullet.h"
#include "game/combat/bullet/as_bullet_hiter.h"
#include "game/combat/bullet/as_sniper_kit.h"
#include "game/combat/damage/vehicle_crew.h"
#include "engine/ui/slider.h"
#include "game/combat/enemies/weapons/weapon_controller.h"
#include "game/combat/enemies/weapons/weapon_launcher.h"
#include "game/combat/rifle/gun.h"
#include "game/combat/rifle/fps_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/level.h"
#include "game/mission/timer.h"

namespace mk {

namespace {

// Touch ids of the marksman's fingers; the left mouse button is touch 0, so these never meet a
// person's pointer.
constexpr int kLookFinger = 7, kShootFinger = 8, kZoomFinger = 9;

Camera* playerCamera() {
    Player* p = GameManager::player.get();
    return p ? p->gameObject().getComponentInChildren<Camera>() : nullptr;
}

Level* currentLevel() {
    GameController* c = GameController::current();
    return c ? c->currentLevel() : nullptr;
}

// A soldier whose gun is switched on: a live weapon controller anywhere on him.
bool shootingAtPlayer(const GameObject& soldier) {
    bool on = false;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (on || !g.activeInHierarchy()) return;
        g.forEachComponent<WeaponController>([&](WeaponController* c) { on = on || c->isActiveAndEnabled(); });
        for (int i = 0; i < g.childCount(); ++i) self(self, *g.child(i));
    };
    visit(visit, soldier);
    return on;
}

// How dangerous a soldier is to the player: 2 for carrying a rocket launcher (one rocket
// empties the health bar; he is taken even while he still walks to his firing post), and 1 more
// for a gun that fires now.
int threatOf(const GameObject& soldier) {
    bool rockets = false;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (rockets || !g.activeInHierarchy()) return;
        g.forEachComponent<WeaponLauncher>([&](WeaponLauncher* l) {
            rockets = rockets || l->Missile.name.find("Rocket") != std::string::npos;
        });
        for (int i = 0; i < g.childCount(); ++i) self(self, *g.child(i));
    };
    visit(visit, soldier);
    return (rockets ? 2 : 0) + (shootingAtPlayer(soldier) ? 1 : 0);
}

// Seconds to wait after a shot before aiming again: the semi-automatic rifles of Assault are
// ready as soon as their fire rate and cool-down allow; a bolt rifle needs its bolt worked.
double shotPause() {
    Player* p = GameManager::player.get();
    const Gun* gun = nullptr;
    if (p) {
        auto visit = [&](auto& self, const GameObject& g) -> void {
            if (gun || !g.activeInHierarchy()) return;
            if (const Gun* found = g.getComponent<Gun>(); found && found->isActiveAndEnabled()) gun = found;
            for (int i = 0; i < g.childCount(); ++i) self(self, *g.child(i));
        };
        visit(visit, p->gameObject());
    }
    if (gun && gun->SemiAuto) return std::max(0.3, static_cast<double>(gun->FireRate + gun->CooldownTime) + 0.12);
    return 0.9;
}

// Whether the line from the eye to p is clear up to `mark`: the first solid thing on it (as
// the bullet's tests see them) is mark or a part of it.
bool clearTo(Engine& e, Vec3 eye, Vec3 p, const GameObject& mark) {
    PhysicsWorld* w = PhysicsWorld::find(e);
    if (!w) return true;
    const Vec3 to = p - eye;
    const float d = to.length();
    if (d <= 1e-3f) return true;
    RaycastHit hit;
    constexpr LayerMask kBulletMask = 0xd3ffffebu;  // what the rifle's bullet can strike
    if (!w->raycast(eye, to / d, d + 0.5f, kBulletMask, hit) || !hit.collider) return true;
    const GameObject& struck = hit.collider->gameObject();
    return &struck == &mark || struck.isDescendantOf(mark);
}

// Where to shoot the enemy from the eye, and whether the line there is clear: the kill point
// of its kind; where cover hides that, a head (a soldier's, a crew member's) or a soldier's hips
// that the line reaches. A vehicle whose crew is up is stopped only by a hit on the crew, so its
// own roof and doors count as cover.
struct Sight {
    AutoplayAim aim;
    bool clear = false;
};
// Calls f on every T on g and its active descendants, walked in place (this runs every frame:
// no lists are made).
template <class T, class F>
void eachInChildren(const GameObject& g, F&& f) {
    if (!g.activeInHierarchy()) return;
    g.forEachComponent<T>([&](T* c) { f(*c); });
    for (int i = 0; i < g.childCount(); ++i) eachInChildren<T>(*g.child(i), f);
}

// The kill point, a head or the hips of `mark` (a soldier or a crew member) with a clear line.
bool sightOn(Engine& e, Vec3 eye, const GameObject& mark, const AutoplayAim& kill, Sight& out) {
    if (clearTo(e, eye, kill.point, mark)) return out = {kill, true}, true;
    bool found = false;
    eachInChildren<Hit_Head>(mark, [&](const Hit_Head& zone) {
        const Vec3 p = zone.transform().position();
        if (!found && clearTo(e, eye, p, mark)) found = true, out = {{p, 0.13f}, true};
    });
    if (found) return true;
    if (const GameObject* hips = mark.find("Hips"); hips && clearTo(e, eye, hips->transform().position(), mark))
        return out = {{hips->transform().position(), 0.15f}, true}, true;
    return false;
}

Sight sightOf(Engine& e, Vec3 eye, const GameObject& enemy) {
    const AutoplayAim kill = autoplayAimAt(enemy);
    Sight out{kill, false};
    bool crewUp = false, seen = false;
    eachInChildren<VehicleCrew>(enemy, [&](const VehicleCrew& c) {
        if (c.isDead() || seen) return;
        crewUp = true;
        seen = sightOn(e, eye, c.gameObject(), kill, out);
    });
    if (!crewUp) sightOn(e, eye, enemy, kill, out);
    return out;
}

bool inSight(Engine& e, Vec3 eye, const GameObject& enemy) { return sightOf(e, eye, enemy).clear; }

}  // namespace

Autoplay::Autoplay(AutoplayConfig config) : cfg_(std::move(config)) {}

Autoplay& Autoplay::start(Engine& engine, AutoplayConfig config) {
    if (Autoplay* a = engine.system<Autoplay>()) {
        *a = Autoplay(std::move(config));
        return *a;
    }
    return *static_cast<Autoplay*>(engine.addSystem(std::make_unique<Autoplay>(std::move(config))));
}

int Autoplay::order() const { return kPlatformOrder + 2; }  // after the platform and the console

std::string Autoplay::toJson(const Result& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"mission\":%d,\"result\":\"%s\",\"stars\":%d,\"secondsLeft\":%d,"
                  "\"shotsFired\":%d,\"hits\":%d,\"healthLeft\":",
                  r.mission, r.result.c_str(), r.stars, r.secondsLeft, r.shotsFired, r.hits);
    std::string out = buf;
    if (r.healthLeft < 0) {
        out += "null}";
    } else {
        std::snprintf(buf, sizeof buf, "%.2f}", static_cast<double>(r.healthLeft));
        out += buf;
    }
    return out;
}

void Autoplay::beginFrame(Engine& e) {
    if (done_) return;
    act(e);
}

bool Autoplay::resultShown() {
    const UIManager* ui = GameManager::UI.get();
    const UIScreen* screen = ui ? ui->GetUI(SCREEN_NAME::LEVEL_COMPLETE) : nullptr;
    // A scene without a result screen has nothing to wait for.
    if (!screen) return true;
    return ui->CurrentScreen == SCREEN_NAME::LEVEL_COMPLETE && screen->isActiveAndEnabled();
}

void Autoplay::finish(Engine& e, const char* why) {
    releaseLook(e);
    GameManager* gm = GameManager::Instance();
    result_.mission = gm ? gm->currentLevel : 0;
    result_.result = why;
    if (gm && gm->gameStatus == GAME_STATUS::SUCCESS) {
        result_.stars = gm->levelStars;
        result_.secondsLeft = gm->levelRemainingTime;
    } else if (Timer* t = Timer::current()) {
        result_.secondsLeft = static_cast<int>(t->RemainingTime);
    }
    if (const Slider* bar = Player::health()) result_.healthLeft = bar->value();
    done_ = true;
    phase_ = Phase::Finished;
    const std::string line = toJson(result_);
    if (cfg_.out) cfg_.out(line);
    else std::printf("%s\n", line.c_str()), std::fflush(stdout);
    if (cfg_.quitAtEnd) e.quit();
}

GameObject* Autoplay::pickTarget(Engine& e, Vec3 from) {
    Level* lv = currentLevel();
    GameObject* enemies = lv ? lv->gameObject().findChild("Enemies") : nullptr;
    if (!enemies) return nullptr;
    GameObject* best = nullptr;
    float bestD = INFINITY;
    int bestRank = -1;
    for (int i = 0; i < enemies->childCount(); ++i) {
        GameObject* s = enemies->child(i);
        if (!autoplayAlive(*s)) continue;  // down, or in a wave not released yet
        // In sight first, then the most dangerous (rockets, then guns), then the nearest.
        const int rank = (inSight(e, from, *s) ? 4 : 0) + threatOf(*s);
        const float dist = distance(from, s->transform().position());
        if (rank > bestRank || (rank == bestRank && dist < bestD)) {
            bestD = dist;
            best = s;
            bestRank = rank;
        }
    }
    return best;
}

void Autoplay::countHits(Engine&) {
    Level* lv = currentLevel();
    GameObject* enemies = lv ? lv->gameObject().findChild("Enemies") : nullptr;
    // An enemy whose health fell, or who left the field alive-looking (killed: deactivated,
    // then removed), was hit since the last look.
    for (auto& [ref, hp] : hp_) {
        GameObject* g = ref.get();
        const float now = g ? autoplayHealth(*g) : 0.f;
        if (hp > 0 && now < hp) ++result_.hits;
        hp = now;
    }
    if (!enemies) return;
    // Room for every enemy the mission holds (the held-back waves are there from the start, in
    // the field switched off), so one coming into the field later adds no allocation to its frame.
    const size_t all = static_cast<size_t>(enemies->childCount());
    if (hp_.capacity() < all) hp_.reserve(2 * all + 16);
    for (int i = 0; i < enemies->childCount(); ++i) {
        GameObject* g = enemies->child(i);
        if (!autoplayAlive(*g)) continue;
        bool known = false;
        for (auto& [ref, hp] : hp_) known = known || ref.get() == g;
        if (!known) hp_.emplace_back(g, autoplayHealth(*g));
    }
}

void Autoplay::lookTouch(Engine& e, Vec2 delta) {
    Input& in = Platform::of(e).input();
    const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
    if (!lookDown_) {
        lookPos_ = {w * 0.3f, h * 0.5f};
        lookRef_ = lookPos_;
        lastOffset_ = {};
        in.touchBegan(kLookFinger, lookPos_);
        lookDown_ = true;
        return;  // the first contact only sets the look controller's reference point
    }
    const Vec2 next = lookPos_ + delta;
    if (next.x < w * 0.04f || next.x > w * 0.56f || next.y < h * 0.08f || next.y > h * 0.92f) {
        releaseLook(e);  // out of room on the look area: lift the finger and start again
        return;
    }
    lookPos_ = next;
    in.touchMoved(kLookFinger, lookPos_);
    // The look area reads the finger's offset from its reference, then moves the reference
    // half way to the finger.
    lastOffset_ = lookPos_ - lookRef_;
    lookRef_ = lookRef_ + lastOffset_ * 0.5f;
}

void Autoplay::releaseLook(Engine& e) {
    if (!lookDown_) return;
    Platform::of(e).input().touchEnded(kLookFinger, lookPos_);
    lookDown_ = false;
}

void Autoplay::act(Engine& e) {
    Input& in = Platform::of(e).input();
    GameManager* gm = GameManager::Instance();
    if (startTime_ < 0) startTime_ = e.time().time;

    if (tapStage_ == 1) {  // lift the shoot finger one frame after it went down
        GameObject* b = e.findByPath(cfg_.shootButton);
        auto* rt = b ? b->getComponent<RectTransform>() : nullptr;
        in.touchEnded(kShootFinger, rt ? rt->screenRect().center() : Vec2{});
        tapStage_ = 0;
    }
    countHits(e);

    // A win ends the run once the result screen is up: it records the win as it opens, so the
    // next start of the game sees the stars, the unlock and the coins.
    if (gm && gm->gameStatus == GAME_STATUS::SUCCESS && resultShown()) return finish(e, "win");
    if (gm && gm->gameStatus == GAME_STATUS::GAME_OVER) return finish(e, "lose");
    if (e.time().time - startTime_ > cfg_.maxSeconds) return finish(e, "unfinished");
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) return;

    Camera* cam = playerCamera();
    if (!cam) return;

    switch (phase_) {
    case Phase::WaitMission:
        if (currentLevel()) phase_ = Phase::Zoom;
        return;
    case Phase::Zoom: {
        // Slide the zoom handle from its place to the far right end of the slider, in steps.
        GameObject* s = e.findByPath(cfg_.zoomSlider);
        auto* rt = s ? s->getComponent<RectTransform>() : nullptr;
        GameObject* handle = s ? s->find("Handle Slide Area/Handle") : nullptr;
        auto* hrt = handle ? handle->getComponent<RectTransform>() : nullptr;
        if (!rt || !hrt) {
            phase_ = Phase::Aim;
            return;
        }
        const Rect r = rt->screenRect();
        const Vec2 from = hrt->screenRect().center();
        // The far end of the slider's long side: the top of an upright one, else the right end.
        const Vec2 to = r.height > r.width ? Vec2{r.center().x, r.yMax() + 4.f} : Vec2{r.xMax() + 4.f, r.center().y};
        const int steps = 6;
        if (zoomStage_ == 0) in.touchBegan(kZoomFinger, from);
        else if (zoomStage_ < steps) in.touchMoved(kZoomFinger, from + (to - from) * (float(zoomStage_) / steps));
        else {
            in.touchEnded(kZoomFinger, to);
            phase_ = Phase::Aim;
        }
        ++zoomStage_;
        return;
    }
    case Phase::WaitShot:
        // The bullet flies (and the bullet camera may slow time): wait until it is all over.
        if (e.timeScale() < 0.99f || e.time().unscaledTime < waitUntil_) return;
        phase_ = Phase::Aim;
        haveLast_ = false;
        steady_ = 0;
        // Between shots, look again: a soldier who started shooting, or one in sight when the
        // current one went behind cover, goes first.
        if (GameObject* t = target_.get(); t && (!shootingAtPlayer(*t) || !inSight(e, cam->transform().position(), *t)))
            target_.reset();
        return;
    case Phase::Aim:
        break;
    case Phase::Finished:
        return;
    }

    // --- aim ---
    const Vec3 eye = cam->transform().position();
    GameObject* t = target_.get();
    if (!t || !autoplayAlive(*t)) {
        t = pickTarget(e, eye);
        target_ = t;
        aimTicks_ = 0;
        bias_ = {};
        haveTargetPos_ = false;
        haveWant_ = false;
    }
    // Everyone up is down: the win routine takes over, or the next wave is on its way.
    if (!t) return;
    const Sight sight = sightOf(e, eye, *t);
    // A target that went behind cover (or glides to a post out of view) is given up after half
    // a second for whoever is in sight.
    const float ticks = e.time().unscaledDelta * 60.f;
    if (sight.clear) {
        unseenTicks_ = 0;
    } else if ((unseenTicks_ += ticks) > 30.f) {
        unseenTicks_ = 0;
        target_.reset();
        return;
    }
    const AutoplayAim aim = sight.aim;
    const Vec3 p = aim.point;
    const float dt = e.time().frameDelta;
    Vec3 vel{};
    if (haveTargetPos_ && dt > 0) vel = (p - lastTargetPos_) / dt;
    lastTargetPos_ = p;
    haveTargetPos_ = true;

    // The rifle's real bullet speed and the scene's wind, as a marksman reads his rifle and the
    // wind flags: from a bullet of the rifle in the scene (the scene is walked only when the one
    // read before is gone: every rifle bullet of a mission is of the rifle's one kind), and from
    // the scene's wind.
    auto* known = static_cast<AS_Bullet*>(bullet_.get());
    if (!known || !known->gameObject().activeInHierarchy()) {
        known = nullptr;
        auto findBullet = [&](auto& self, const GameObject& g) -> void {
            if (known || !g.activeInHierarchy()) return;
            g.forEachComponent<AS_Bullet>([&](AS_Bullet* b) { known = known ? known : b; });
            for (int i = 0; i < g.childCount() && !known; ++i) self(self, *g.child(i));
        };
        e.forEachRoot([&](GameObject& r) { findBullet(findBullet, r); });
        bullet_ = Ref<Component>(known);
    }
    if (known) cfg_.bulletSpeed = known->MuzzleVelocity;
    if (AS_Environment* env = AS_SniperKit::of(e).Environment.get()) cfg_.wind = env->WindSpeed;
    Vec3 g{};
    if (cfg_.bulletDrop)
        if (PhysicsWorld* w = PhysicsWorld::find(e)) g = w->gravity();
    const AimSolution sol = solveAim(eye, p, vel, cfg_.bulletSpeed, g, cfg_.wind);
    if (!sol.ok) return;

    const Vec2 now = yawPitchOf(cam->transform().forward());
    const Vec2 want = yawPitchOf(sol.direction);
    const Vec2 err{angleDelta(now.x, want.x), want.y - now.y};

    // What the drags steer. The rifle's look controller turns its target angles by the
    // finger's offset from a reference point that then moves half way to the finger, so one
    // drag of d pixels turns by d, d/2, d/4... (2d in all), and the view eases after the target.
    // The marksman keeps the same reference point in mind: it knows the turn still to come
    // from the drags it made, and moves the finger by what is missing. It learns the degrees
    // per pixel from how the target angles answered. Without that controller it steers the
    // view itself.
    Player* pl = GameManager::player.get();
    FPSController* look = pl ? pl->gameObject().getComponentInChildren<FPSController>() : nullptr;
    Vec2 px{};
    if (look) {
        const Vec2 target{look->rotationXtemp, look->rotationYtemp};
        if (haveLast_ && lookDown_)
            steer_.learn(lastOffset_, {angleDelta(lastYawPitch_.x, target.x), target.y - lastYawPitch_.y});
        lastYawPitch_ = target;
        haveLast_ = true;
        const Vec2 gain = steer_.gain();
        // Where the view should point, plus the turn the easing will lag behind a moving aim
        // point (a few frames of its angular speed).
        const Vec2 aimAngles = yawPitchOf(sol.direction);
        Vec2 rate{};
        if (haveWant_) rate = {angleDelta(lastWant_.x, aimAngles.x), aimAngles.y - lastWant_.y};
        lastWant_ = aimAngles;
        haveWant_ = true;
        const float leadFrames = look->delayMouse + 2.f;
        // A target crossing the view far away leaves a steady lag the lead does not quite
        // cover: the marksman leans into it a little more each frame it stays.
        if (std::fabs(err.x) < 1.f && std::fabs(err.y) < 1.f) bias_ = bias_ + err * 0.12f;
        bias_ = {std::clamp(bias_.x, -0.5f, 0.5f), std::clamp(bias_.y, -0.5f, 0.5f)};
        const Vec2 wantAngles{look->rotationX + err.x + rate.x * leadFrames + bias_.x,
                              look->rotationY + err.y + rate.y * leadFrames + bias_.y};
        const Vec2 offset = lookDown_ ? lookPos_ - lookRef_ : Vec2{};
        auto axis = [&](float wantA, float targetA, float perPixel, float off) {
            float d = angleDelta(targetA, wantA) / (2.f * perPixel) - off;
            return std::clamp(d, -steer_.maxStep, steer_.maxStep);
        };
        px = {axis(wantAngles.x, target.x, gain.x, offset.x), axis(wantAngles.y, target.y, gain.y, offset.y)};
    } else {
        if (haveLast_) steer_.observe({angleDelta(lastYawPitch_.x, now.x), now.y - lastYawPitch_.y});
        lastYawPitch_ = now;
        haveLast_ = true;
    }

    // The drags move whole pixels, and far away a pixel can be more than the tolerance: the
    // longer it has aimed at one target, the more of the zone it accepts (up to 2.5 times as
    // much after 2.5 s more).
    aimTicks_ += ticks;
    const float patience = 1.f + std::clamp((aimTicks_ - 90.f) / 60.f, 0.f, 1.5f);
    const float tol = patience * cfg_.aimTolerance * aim.radius / distance(eye, p) * kRad2Deg;
    if (std::fabs(err.x) < tol && std::fabs(err.y) < tol) {
        // On the aim, and nothing in the way (a soldier behind cover is tracked, not fired at).
        if (++steady_ >= 1 && tapStage_ == 0 && e.timeScale() > 0.99f && sight.clear) {
            GameObject* b = e.findByPath(cfg_.shootButton);
            auto* rt = b ? b->getComponent<RectTransform>() : nullptr;
            if (!rt) return;
            releaseLook(e);
            in.touchBegan(kShootFinger, rt->screenRect().center());
            tapStage_ = 1;
            ++result_.shotsFired;
            phase_ = Phase::WaitShot;
            aimTicks_ = 0;
            waitUntil_ = e.time().unscaledTime + shotPause();
        }
        return;
    }
    steady_ = 0;
    if (!look) px = steer_.step(err);
    lookTouch(e, px);
}

}  // namespace mk
