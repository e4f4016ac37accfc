#pragma once
/// A sound emitter on a scene object: one main clip (play / stop / loop) plus any number of
/// overlapping one-shots. Its 3D position is its object's world position, taken every frame.
///
/// Settings (scene data): clip, volume 0..1, pitch (playback rate; the bullet camera slows
/// sounds by lowering it, and a change reaches sounds already playing), loop, music (the volume group), spatialBlend
/// (0: flat 2D, 1: fully placed in 3D), min/max distance of the 3D roll-off, playOnAwake (play
/// the clip whenever the source becomes live: enabled on an active object; a source made in
/// code whose clip is set after addComponent plays at its first run instead).
/// Disabling the source or deactivating its object stops what it plays.
/// isPlaying() is true while the main clip or any one-shot plays (a paused sound counts).
/// All calls on the main thread; play calls are fine in any phase.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mk {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    /// Copies the settings; the copy plays nothing until asked (or playOnAwake).
    AudioSource(const AudioSource& o);

    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    bool playOnAwake = true;
    bool mute = false;
    bool music = false;  ///< plays in the music volume group (else the effects group)

    /// Plays clip from its start (restarting it if it plays). Nothing without a clip.
    void play();
    /// Plays another clip over whatever plays, once, at volume × volumeScale.
    void playOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);
    /// Room for n one-shots at once, made now (a rifle's shots then allocate nothing). Every
    /// source has room for kOneShotRoom from its creation.
    static constexpr size_t kOneShotRoom = 4;
    void reserveOneShots(size_t n) { shots_.reserve(n); }
    /// Stops the main clip and every one-shot.
    void stop();
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;
    /// How many times play() / playOneShot() started a sound on this source.
    int playCount() const { return playCount_; }

    /// Plays clip once at a world position from a temporary object ("One shot audio") that is
    /// destroyed when the sound has ended. Returns that source (nullptr without a clip).
    static AudioSource* playClipAtPoint(AudioClipPtr clip, Vec3 position, float volume = 1.f);

    std::string_view typeName() const override { return "AudioSource"; }
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    int audioSlot_ = -1;  ///< the audio system's list index (not for game code)

private:
    friend class AudioSystem;
    struct Shot {
        int voice;
        float volumeScale;
    };
    AudioSystem* system() const;
    void stopAll();

    int mainVoice_ = -1;
    std::vector<Shot> shots_;
    int playCount_ = 0;
    bool destroyWhenDone_ = false;
    bool awakePlayPending_ = false;  // playOnAwake, but the clip was not set yet when enabled
};

}  // namespace mk
