#pragma once
/// Frame timing. Game time is scaled by `timeScale` (0 allowed: game time stands still); real
/// time is not. Both are in seconds. The frame's delta is clamped to `maximumDeltaTime` before
/// scaling. During a physics step `deltaTime()` reads the step length, as per-step code expects.

#include <cstdint>

namespace mk {

struct TimeState {
    double time = 0;            ///< game time since start (scaled)
    double unscaledTime = 0;    ///< real time since start
    double fixedTime = 0;       ///< game time of the last physics step
    float frameDelta = 0;       ///< scaled delta of this frame
    float unscaledDelta = 0;    ///< real delta of this frame (clamped)
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;       ///< physics step length (changeable at run time)
    float maximumDeltaTime = 1.f / 3.f; ///< clamp for one frame's delta
    int targetFrameRate = 60;           ///< frames per second the window platform aims for
    /// Headless runs: each frame is clockRate / 60 s of real time (the console's fastforward;
    /// game time follows times the time scale). 1 is the normal 60 Hz clock.
    float clockRate = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    /// Scaled delta of this frame, or the step length inside a physics step.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
    float unscaledDeltaTime() const { return unscaledDelta; }
};

}  // namespace mk
