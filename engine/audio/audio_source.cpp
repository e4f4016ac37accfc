/*
 * Starts and stops a source's sounds by asking the AudioSystem for voices and keeping their ids:
 * one for the main clip and a list for one-shots. The ids stay here until stopAll releases them or
 * the system's lateUpdate finds the sound ended. Starting a sound may install the system, while
 * stopping and querying only look it up.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace mk {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop),
      spatialBlend(o.spatialBlend), minDistance(o.minDistance), maxDistance(o.maxDistance),
      playOnAwake(o.playOnAwake), mute(o.mute), music(o.music) {}

AudioSystem* AudioSource::system() const { return &AudioSystem::of(gameObject().engine()); }

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* sys = system();
    // The old voice goes back first, so a restart can reuse it. If none is free, mainVoice_
    // becomes -1, yet playCount_ still rises.
    if (mainVoice_ >= 0) sys->releaseVoice(mainVoice_);
    mainVoice_ = sys->startVoice(*this, clip, 1.f, false);
    ++playCount_;
}

void AudioSource::playOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem* sys = system();
    const int v = sys->startVoice(*this, std::move(oneShot), volumeScale, true);
    ++playCount_;
    // The scale is kept because lateUpdate recomputes the gain every frame.
    if (v >= 0) shots_.push_back(Shot{v, volumeScale});
}

void AudioSource::stop() { stopAll(); }

void AudioSource::stopAll() {
    auto* sys = gameObject().engine().system<AudioSystem>();
    if (!sys) return;
    if (mainVoice_ >= 0) sys->releaseVoice(mainVoice_);
    mainVoice_ = -1;
    for (const Shot& s : shots_) sys->releaseVoice(s.voice);
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    auto* sys = gameObject().engine().system<AudioSystem>();
    if (!sys) return false;
    if (sys->voicePlaying(mainVoice_)) return true;
    for (const Shot& s : shots_)
        if (sys->voicePlaying(s.voice)) return true;
    return false;
}

float AudioSource::time() const {
    auto* sys = gameObject().engine().system<AudioSystem>();
    return sys ? sys->voicePosition(mainVoice_) : 0.f;
}

AudioSource* AudioSource::playClipAtPoint(AudioClipPtr c, Vec3 position, float vol) {
    if (!c) return nullptr;
    Engine& e = Engine::current();
    GameObject* g = e.createObject("One shot audio");
    g->transform().setPosition(position);
    auto* s = g->addComponent<AudioSource>();
    // Keeps start() and a later onEnable() from playing the clip on their own.
    s->playOnAwake = false;
    s->clip = std::move(c);
    s->volume = vol;
    s->spatialBlend = 1;
    // If play() gets no voice, the next lateUpdate still destroys the object, since nothing is
    // playing.
    s->destroyWhenDone_ = true;
    s->play();
    return s;
}

void AudioSource::awake() {
    // Made with the source (while its scene loads, mostly), not by its first sound in play.
    shots_.reserve(kOneShotRoom);
}

void AudioSource::onEnable() {
    system()->addSource(*this);
    awakePlayPending_ = playOnAwake && !clip;
    if (playOnAwake && clip) play();
}

void AudioSource::start() {
    // A count above zero means code already called play() or playOneShot() before the first run,
    // so the clip is not started again.
    if (awakePlayPending_ && playOnAwake && clip && playCount_ == 0) play();
    awakePlayPending_ = false;
}

// Voices are released before the source leaves the system's list, because lateUpdate collects
// ended voices only from listed sources.
void AudioSource::onDisable() {
    stopAll();
    if (auto* sys = gameObject().engine().system<AudioSystem>()) sys->removeSource(*this);
}

void AudioSource::onDestroy() { stopAll(); }

}  // namespace mk
