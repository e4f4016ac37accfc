#pragma once
/// Where voices play: OpenAL Soft on a real device, or the silent backend that keeps the same
/// observable state (what plays, where, how far along) without any output. Internal to the
/// audio module; the AudioSystem is the one user. Main thread only.
///
/// A voice is one playing sound. Positions are relative to the listener (the system transforms
/// them), so a 2D sound sits at the origin and a backend never needs the listener's placement.
/// playing() is true from start() until the clip ran out (paused voices count as playing);
/// the playback position advances by elapsed real time × pitch.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace mk {

struct VoiceParams {
    float gain = 1;
    float pitch = 1;  ///< already clamped to [kMinPitch, kMaxPitch]
    bool loop = false;
    Vec3 relativePosition{};  ///< metres, listener space (x right, y up, z forward)
    float minDistance = 1, maxDistance = 500;
};

inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 4.f;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;
    /// A new voice id (>= 0), or -1 when no more can play at once.
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    /// Plays clip from its start, paused if asked (the voice keeps the clip alive while it plays).
    virtual void start(int voice, AudioClipPtr clip, const VoiceParams& p, bool paused) = 0;
    virtual void stop(int voice) = 0;
    virtual void setParams(int voice, const VoiceParams& p) = 0;
    virtual void setPaused(int voice, bool paused) = 0;
    virtual bool playing(int voice) const = 0;
    /// Seconds into the clip.
    virtual float position(int voice) const = 0;
    /// Once per frame with the real time that passed.
    virtual void update(float realDelta) = 0;
    /// Master volume 0..1.
    virtual void setMasterGain(float g) = 0;
};

/// The silent backend.
std::unique_ptr<AudioBackend> makeSilentBackend();
/// OpenAL Soft on the default device; nullptr when no device or context can be opened.
std::unique_ptr<AudioBackend> makeOpenAlBackend();

}  // namespace mk
