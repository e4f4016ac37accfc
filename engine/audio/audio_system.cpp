/*
 * Connects sources and listeners to the backend that makes the sound. A source asks startVoice for
 * a voice, which is logged, created and started with parameters from paramsFor. Once a frame
 * lateUpdate takes the listener's placement, advances the backend, refreshes the parameters of
 * playing voices and gives ended ones back. The voice ids live in the sources, so pausing and
 * counting walk the source list.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mk {
namespace {
std::atomic<bool> g_forceSilent{false};
}

void AudioSystem::setForceSilent(bool silent) { g_forceSilent = silent; }
bool AudioSystem::forceSilent() { return g_forceSilent; }

// Both silent switches are read only inside the factory, so they choose the backend at creation. A
// device that cannot be opened also ends in the silent backend, which leaves backend_ set either
// way.
AudioSystem& AudioSystem::install(Engine& e, bool silent) {
    return *e.systemOr<AudioSystem>([&] {
        std::unique_ptr<AudioBackend> b;
        if (!silent && !g_forceSilent) {
            b = makeOpenAlBackend();
            if (!b) Log::info("Audio: no sound device could be opened; sounds play silently");
        }
        if (!b) b = makeSilentBackend();
        return std::make_unique<AudioSystem>(std::move(b));
    });
}

AudioSystem& AudioSystem::of(Engine& e) { return install(e, false); }

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), sources_(&AudioSource::audioSlot_) {
    sources_.reserve(64);
    listeners_.reserve(4);  // a scene's few, switched on and off as cameras take over
    log_.reserve(kPlayLogSize);
}

AudioSystem::~AudioSystem() = default;

// Reaches the voices that exist now; later ones get paused_ from startVoice.
void AudioSystem::setPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    sources_.forEach([&](AudioSource& s) {
        if (s.mainVoice_ >= 0) backend_->setPaused(s.mainVoice_, p);
        for (const auto& shot : s.shots_) backend_->setPaused(shot.voice, p);
    });
}

// The master volume goes straight to the backend and is left out of paramsFor, otherwise it would
// count twice. gainOf multiplies it in for its result.
void AudioSystem::setVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    backend_->setMasterGain(volume_);
}

// Playing voices pick this up at the next lateUpdate, when their parameters are recomputed.
void AudioSystem::setGroupVolume(AudioGroup g, float v) {
    (g == AudioGroup::Music ? musicVolume_ : effectsVolume_) = std::clamp(v, 0.f, 1.f);
}

float AudioSystem::gainOf(const AudioSource& s) const {
    return volume_ * paramsFor(s, 1.f, false).gain;
}

AudioListener* AudioSystem::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

// Erasing first prevents duplicates and moves a listener enabled again to the back, where
// activeListener() looks: with A, B in the list, A going live gives B, A.
void AudioSystem::listenerLive(AudioListener& l, bool live) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
    if (live) listeners_.push_back(&l);
}

int AudioSystem::activeVoiceCount() const {
    int n = 0;
    const_cast<SlotList<AudioSource>&>(sources_).forEach([&](AudioSource& s) {
        n += backend_->playing(s.mainVoice_) ? 1 : 0;
        for (const auto& shot : s.shots_) n += backend_->playing(shot.voice) ? 1 : 0;
    });
    return n;
}

VoiceParams AudioSystem::paramsFor(const AudioSource& s, float volumeScale, bool loop) const {
    VoiceParams p;
    // A muted voice runs on at gain 0, so unmuting comes in mid-sound. Volume 0.8, scale 0.5 and
    // group 0.5 give 0.2.
    p.gain = s.mute ? 0.f : std::max(0.f, s.volume * volumeScale) * groupVolume(s.music ? AudioGroup::Music : AudioGroup::Effects);
    p.pitch = std::clamp(s.pitch, kMinPitch, kMaxPitch);
    p.loop = loop;
    p.minDistance = std::max(0.01f, s.minDistance);
    // Raised to at least minDistance so that the roll-off range is never inverted.
    p.maxDistance = std::max(p.minDistance, s.maxDistance);
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    if (blend > 0.f) {
        // Listener space; a partly 2D sound is pulled towards the listener.
        const Vec3 rel = listenerRotInv_ * (s.transform().position() - listenerPos_);
        // A sound 10 m to the right with blend 0.5 is placed at 5 m; with blend 0 the position
        // stays at the origin.
        p.relativePosition = rel * blend;
    }
    return p;
}

void AudioSystem::record(const AudioSource& s, const AudioClip& clip, float volumeScale, bool oneShot) {
    PlayRecord r{clip.name(), s.transform().position(), s.volume * volumeScale, s.pitch, oneShot,
                 frame_};
    if (log_.size() < kPlayLogSize) {
        log_.push_back(std::move(r));
    } else {  // keep the newest: shift rather than wrap, so the log reads oldest first
        // The rotation brings the oldest record to the back, where it is overwritten: 1, 2, 3
        // becomes 2, 3, 1 and then 2, 3, 4. plays_ keeps counting past the log's size.
        std::rotate(log_.begin(), log_.begin() + 1, log_.end());
        log_.back() = std::move(r);
    }
    ++plays_;
}

int AudioSystem::startVoice(AudioSource& src, AudioClipPtr clip, float volumeScale, bool oneShot) {
    if (!clip) return -1;
    // Recorded before a voice is requested, so a sound dropped for lack of voices still shows in
    // the log.
    record(src, *clip, volumeScale, oneShot);
    const int v = backend_->createVoice();
    if (v < 0) {
        logOnce("audio.voices", LogLevel::Warning, "Audio: too many sounds at once; some are dropped");
        return -1;
    }
    // Uses the listener placement of the last lateUpdate; the next one corrects it. One-shots
    // ignore the source's loop setting.
    backend_->start(v, std::move(clip), paramsFor(src, volumeScale, !oneShot && src.loop), paused_);
    return v;
}

void AudioSystem::stopVoice(int voice) {
    if (voice >= 0) backend_->stop(voice);
}

void AudioSystem::releaseVoice(int voice) {
    if (voice >= 0) backend_->destroyVoice(voice);
}

void AudioSystem::lateUpdate(Engine& e) {
    frame_ = e.time().frameCount;
    // Must come before the source loop, because paramsFor reads these two members.
    if (AudioListener* l = activeListener()) {
        listenerPos_ = l->transform().position();
        listenerRotInv_ = l->transform().rotation().inverse();
    } else {
        listenerPos_ = {};
        listenerRotInv_ = {};
    }
    // Unscaled time, so slowed or stopped game time does not hold back playback positions.
    backend_->update(e.time().unscaledDelta);
    sources_.forEach([&](AudioSource& s) {
        if (s.mainVoice_ >= 0) {
            if (backend_->playing(s.mainVoice_)) {
                backend_->setParams(s.mainVoice_, paramsFor(s, 1.f, s.loop));
            } else {  // ended: give the voice back (OpenAL has a limited number)
                backend_->destroyVoice(s.mainVoice_);
                s.mainVoice_ = -1;
            }
        }
        for (size_t i = 0; i < s.shots_.size();) {
            const auto& shot = s.shots_[i];
            if (!backend_->playing(shot.voice)) {
                backend_->destroyVoice(shot.voice);
                // The last shot fills the gap and i stays put, so the moved shot is checked next.
                // Order among the shots carries no meaning.
                s.shots_[i] = s.shots_.back();
                s.shots_.pop_back();
                continue;
            }
            backend_->setParams(shot.voice, paramsFor(s, shot.volumeScale, false));
            ++i;
        }
        if (s.destroyWhenDone_ && !s.isPlaying()) {
            // Cleared first so that destruction is requested only once, even if the source is
            // visited again.
            s.destroyWhenDone_ = false;
            e.destroy(&s.gameObject());
        }
    });
}

}  // namespace mk
