#pragma once
/// The bullet camera: a camera of its own in the mission scene that takes over the screen when
/// a fired bullet is about to reach an enemy, flies beside it, slows time and shows the impact,
/// then hands back to the scope. Presets (AS_ActionPreset subclasses, entry 0 for ordinary
/// shots, entry 1 for the last enemy) turn the bullet's events into the calls below.
///
/// Time: presets request a time scale for a span of real time (Slowmotion); each frame the time
/// scale moves half-way toward the request and the physics step shrinks with it, and when the
/// request runs out the scale eases back to 1. All durations here count real time, so slow
/// motion does not stretch them.
///
/// Pause and the bullet camera never fight over the time scale: the camera steers it only while
/// the game is in GAME_PLAY (or when the scene has no game manager). Pause, the result and game
/// over screens own it outside GAME_PLAY; after a resume the camera picks up its request where
/// it stands. When a request ends the camera always brings the scale back to 1, even with
/// `HaveAnotherTimeSytem` set, and a camera switched off in the middle of a shot hands the
/// screen back and resets time (in GAME_PLAY) rather than leave the game in slow motion.
///
/// Placement never puts the lens inside the world: each physics step of a shot the wanted spot
/// is held MinTargetDistance away from the target's body (alive or fallen), lifted out of the
/// ground, and pulled in along the line from the look-at point (the bullet, or the hit) to just
/// short of the first collider in the way. While following, the camera rides FollowRise above
/// the bullet's path, at least MinFollowDistance behind it, and aims halfway between the bullet
/// and its heading, so the target is in the picture ahead of it.
///
/// The gameplay HUD is faded out (a CanvasGroup at alpha 0 that takes no touches) while the
/// camera has the screen and comes back at the hand-back; the scope overlay follows the presets.
///
/// A tap (any finger or mouse button going down) while the camera has the screen skips the
/// rest of the shot: normal time at once, the scope back, and the bullet flies on unfilmed to
/// do what it would have done. Its later events are ignored (Skipped) until the next shot.
///
/// Taking over the screen saves the enabled state of every camera in the scene and of its audio
/// listener and switches them off; the hand-back restores each one that still exists.
/// Main thread only: per frame (time, action end), per physics step (placement, wall test), late
/// in the frame (the shake).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "game/combat/bullet/bullet_links.h"

namespace mk {

class AS_ActionPreset;
class Camera;
class CanvasGroup;
class Light;

class AS_ActionCamera : public Component, public BulletCameraSource {
public:
    std::string_view typeName() const override { return "AS_ActionCamera"; }

    // --- fields (scene data where it makes sense, state otherwise) ---
    std::vector<Ref<AS_ActionPreset>> ActionPresets;  ///< 0: ordinary shots, 1: the last enemy
    float FOVTarget = 60.f;            ///< field of view the camera blends toward (degrees)
    Ref<GameObject> ObjectLookAt;      ///< kept in view (the bullet while following)
    Ref<GameObject> ObjectFollowing;
    Ref<GameObject> ObjectLookAtRoot;  ///< root object of the detected target
    Vec3 PositionHit{};                ///< last hit point
    float Raduis = 5.f;                ///< unused
    float TimeDuration = 2.f;          ///< real seconds the current action lasts
    float SlowTimeDuration = 2.f;      ///< real seconds the current time request lasts
    bool RandomIndex = true;           ///< unused
    int32_t PresetIndex = 0;           ///< unused
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float TimeChangeSpeed = 10.f;      ///< unused
    float timeTemp = 0.f;              ///< real time the action started
    float slowtimeTemp = 0.f;          ///< real time the time request started
    float timeScaleTarget = 1.f;
    bool timeSetByASK = false;         ///< a time request is active
    bool HaveAnotherTimeSytem = false; ///< steer time only while a request is active
    bool cameraTemp = false;           ///< the other cameras are off and saved
    bool Follow = false;               ///< keep placed behind the look-at point
    float Length = 15.f;               ///< distance behind the look-at point (metres)
    float LengthMult = 1.f;
    float lengthCast = 0.f;            ///< current distance (shortened by walls)
    float Damping = 10.f;              ///< position smoothing (1 or more: jump each step)
    int32_t IgnoreCameraLayer = 11;    ///< layer that never blocks the camera
    float ColliderOffset = 1.f;        ///< extra length of the wall test
    Ref<Light> SpotLight;              ///< follows MainCamera's enabled state
    Ref<Camera> MainCamera;            ///< own camera (first run)
    float fovTemp = 60.f;              ///< own field of view at first run
    Vec3 CameraOffset{};
    Vec3 LookAtOffset{};
    Vec3 cameraPosition{};
    Vec3 lookAtPosition{};
    bool CollisionEnabled = true;
    bool onWallCollision = false;       ///< the wanted spot was moved out of the world this step
    // Placement rules below are the camera's own (not scene data yet).
    float FollowRise = 0.5f;            ///< metres above the bullet's path while following
    float MinFollowDistance = 3.f;      ///< metres trailed behind a followed object at least
    float MinTargetDistance = 5.f;     ///< metres kept from the target's body
    float Clearance = 0.3f;             ///< metres kept from a collider that blocks the view
    float GroundClearance = 1.f;        ///< metres kept above the ground
    Vec3 TargetPoint{};                 ///< the target's body (its hit zone, then the hit point)
    bool HasTargetPoint = false;
    bool Skipped = false;               ///< the player skipped this bullet's shot

    /// The engine's unscaled physics step: recorded on the engine by the first bullet camera
    /// that starts in it (1 before any has).
    static float initialFixedTimeStep(Engine& engine);

    // --- interface ---
    /// The preset for the next bullet: entry 1 while fewer than 2 enemies remain, else entry 0.
    BulletEventReceiver* GetPresets() override;
    AS_ActionPreset* presetFor(int32_t remainingEnemies) const;
    /// Starts an action of actionduration real seconds and takes over the screen.
    void ActionBullet(float actionduration);
    /// Takes over the screen with its own camera and audio listener.
    void setTarget();
    void SetLookAtPosition(Vec3 pos);
    /// Requests timescale for slowduration real seconds.
    void Slowmotion(float timescale, float slowduration);
    /// The same, only when timescale differs from the current request.
    void SlowmotionOnce(float timescale, float slowduration);
    /// The same, also setting the time scale at once.
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetFOV(float target, bool blend);
    void SetPosition(Vec3 position, bool blend);
    /// Places the camera Length × LengthMult behind position along its view.
    void SetPositionDistance(Vec3 position, bool blend);
    /// Places the camera Length × LengthMult behind position along heading (the bullet's
    /// flight: the sniper's side of the target), side metres to the heading's right and
    /// FollowRise up. Presets use this rather than the camera's own view, which still points
    /// wherever the last shot left it.
    void SetPositionBehind(Vec3 position, Vec3 heading, float side, bool blend);
    /// Remembers the target's body, which the camera keeps MinTargetDistance away from.
    void SetTargetPoint(Vec3 p);
    /// wanted moved out of the world: away from the target's body, out of the ground and in
    /// front of the first collider between the look-at point and it. Sets onWallCollision when
    /// it moved. Physics step (or tests).
    Vec3 keepClear(Vec3 wanted);
    /// Ends the action and hands the screen back.
    void ClearTarget();
    /// The player's skip: hand-back and normal time now; the presets hear OnSkip first.
    void SkipShot();
    void ResetFOV() { FOVTarget = fovTemp; }
    /// A short shake of the view: up to amount degrees on each Euler angle, fading out over
    /// seconds of real time, laid over wherever the camera aims (late in the frame, after the
    /// aim of its physics steps). A new shake replaces a running one.
    void ShakeRotation(Vec3 amount, float seconds);
    /// True while a shake runs (or its last jitter still shows).
    bool shaking() const { return shakeLeft_ > 0.f || jittered_; }

    /// The scene's camera (the first live one), or nullptr.
    static AS_ActionCamera* find(Engine& engine);

    void start() override;
    void update() override;
    void fixedUpdate() override;
    /// The shake.
    void lateUpdate() override;
    void onDisable() override;

private:
    bool ownsTime() const;
    void setTimeScale(float s);
    void takeOver();
    void restore();
    /// The HUD's fade (added the first time; nullptr without a HUD).
    CanvasGroup* hudFade();
    void hideHud();
    void showHud();
    bool blocksView(const RaycastHit& h) const;
    Camera* ownCamera() const;

    std::vector<Ref<Camera>> cams_;
    std::vector<bool> cameraEnabledTemp_;
    std::vector<bool> audiolistenerEnabledTemp_;
    bool releasing_ = false;  // a request ended; easing back to 1
    Ref<CanvasGroup> hudGroup_;  // the HUD's fade while the camera has the screen
    float hudAlpha_ = 1.f;
    bool hudBlocks_ = true;
    bool hudHidden_ = false;
    std::vector<RaycastHit> hits_;  // the wall test's hits, kept between steps
    int64_t takenFrame_ = -1;       // the frame the screen was taken (its tap fired the shot)
    Vec3 shakeAmount_{};
    float shakeTime_ = 0.f, shakeLeft_ = 0.f;  // real seconds of the shake, and left of it
    Quat shakeAim_{}, shaken_{};    // the aim under the last jitter, and the jittered view
    bool jittered_ = false;         // the view shows a jitter over shakeAim_
};

}  // namespace mk
