#pragma once
/// The engine's audio: picks the backend, owns the voices of every AudioSource, places them
/// relative to the active AudioListener each frame and holds the global pause switch.
///
/// Backend choice (the first time AudioSystem::of runs for an engine): the silent backend when
/// setForceSilent(true) was called (the app does so for --headless) or when OpenAL Soft cannot
/// open a device (one info line in the log says so); OpenAL Soft otherwise. Both keep the same
/// observable state, so tests read what played from here whatever the machine has.
///
/// Global pause (the settings' music switch): every voice pauses where it is and sounds started
/// while paused wait at their start; unpausing resumes them all. Time scale does not pause
/// audio: slowing sounds is the sources' pitch.
/// Late phase (order 50, after animation and tweens moved things): positions, gains and pitches
/// of the voices follow their sources; finished one-shots are reaped; temporary sources of
/// playClipAtPoint are destroyed once their sound ended. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/slot_list.h"

namespace mk {

class AudioSource;
class AudioListener;

/// The volume groups a player sets apart: music (sources marked music) and every other sound.
enum class AudioGroup { Effects, Music };

class AudioSystem : public EngineSystem {
public:
    /// The engine's audio system, created (and its backend chosen) on first use.
    static AudioSystem& of(Engine& e);
    /// Creates the system now with the silent backend if silent, else as of() would; returns
    /// the existing one if there already is one.
    static AudioSystem& install(Engine& e, bool silent);
    /// Makes every later-created system silent (process-wide, set before the first use).
    static void setForceSilent(bool silent);
    static bool forceSilent();

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    int order() const override { return 50; }
    void lateUpdate(Engine& e) override;

    /// "silent" or "openal".
    const char* backendName() const { return backend_->name(); }
    bool isSilent() const { return backend_->silent(); }

    /// The global pause switch.
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    /// Master volume 0..1.
    float volume() const { return volume_; }
    void setVolume(float v);
    /// Volume 0..1 of a group, on top of the master volume and each source's own; a change
    /// reaches sounds already playing (their gains are set again every frame).
    float groupVolume(AudioGroup g) const { return g == AudioGroup::Music ? musicVolume_ : effectsVolume_; }
    void setGroupVolume(AudioGroup g, float v);
    /// The gain a voice of s plays with now: master × group × the source's volume (0 muted).
    float gainOf(const AudioSource& s) const;

    /// What played, newest last (at most kPlayLogSize entries), for tests and the console.
    struct PlayRecord {
        std::string clip;
        Vec3 position;  ///< world position of the source when it started
        float volume;
        float pitch;
        bool oneShot;
        int64_t frame;
    };
    static constexpr size_t kPlayLogSize = 256;
    const std::vector<PlayRecord>& playLog() const { return log_; }
    /// Sounds started since the system was made.
    int64_t playCount() const { return plays_; }
    /// Voices currently playing (paused ones included).
    int activeVoiceCount() const;
    /// The listener the voices are placed around (nullptr: the origin, looking down +Z).
    AudioListener* activeListener() const;

    // --- used by AudioSource / AudioListener ---
    int startVoice(AudioSource& src, AudioClipPtr clip, float volumeScale, bool oneShot);
    void stopVoice(int voice);
    bool voicePlaying(int voice) const { return voice >= 0 && backend_->playing(voice); }
    float voicePosition(int voice) const { return voice >= 0 ? backend_->position(voice) : 0.f; }
    void releaseVoice(int voice);
    void addSource(AudioSource& s) { sources_.add(&s); }
    void removeSource(AudioSource& s) { sources_.remove(&s); }
    void listenerLive(AudioListener& l, bool live);

private:
    VoiceParams paramsFor(const AudioSource& s, float volumeScale, bool loop) const;
    void record(const AudioSource& s, const AudioClip& clip, float volumeScale, bool oneShot);

    std::unique_ptr<AudioBackend> backend_;
    SlotList<AudioSource> sources_;
    std::vector<AudioListener*> listeners_;  // live ones, newest last
    std::vector<PlayRecord> log_;
    size_t logNext_ = 0;
    int64_t plays_ = 0;
    int64_t frame_ = 0;
    bool paused_ = false;
    float volume_ = 1.f;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    Vec3 listenerPos_{};
    Quat listenerRotInv_{};
};

}  // namespace mk
