// OpenAL Soft output. Every source is listener-relative (the system hands over positions in
// listener space), so the AL listener stays at the origin looking down -Z... which is why z is
// flipped below: our forward is +Z, OpenAL's is -Z.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace mk {
namespace {

constexpr int kMaxVoices = 64;  // well inside OpenAL Soft's default of 256 mono sources

// Voice numbers are indexes into voices_, and a slot keeps its AL source from its first use until
// the backend is destroyed. Calls with a number get() rejects, such as the -1 of a failed
// createVoice(), do nothing and report not playing at position 0.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) {
        // With AL's default rolloff of 1 the gain is minDistance / distance, the distance being
        // clamped to minDistance..maxDistance first. With 2 and 50, a sound at 8 plays at 0.25,
        // and beyond 50 it stays at 0.04 instead of fading to nothing.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        const ALfloat orient[6] = {0, 0, -1, 0, 1, 0};
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerfv(AL_ORIENTATION, orient);
        floatFormat_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        voices_.reserve(kMaxVoices);  // a new sound never grows the list
    }
    ~OpenAlBackend() override {
        // AL refuses to delete a buffer still attached to a source, so the sources go first. All
        // of this needs the context current, which is why the context and device come last.
        for (Voice& v : voices_)
            if (v.source) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    const char* name() const override { return "openal"; }
    bool silent() const override { return false; }

    int createVoice() override {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                voices_[i].used = true;
                return static_cast<int>(i);
            }
        // Past the limit the caller gets -1 and the sound is not played; no running voice is cut
        // off for it.
        if (static_cast<int>(voices_.size()) >= kMaxVoices) return -1;
        ALuint s = 0;
        // Clears an error left by an earlier call, so that the check below speaks for alGenSources
        // alone.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR || !s) return -1;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        voices_.push_back(Voice{true, s, nullptr});
        return static_cast<int>(voices_.size()) - 1;
    }
    void destroyVoice(int v) override {
        if (Voice* x = get(v)) {
            // The buffer is detached before the clip is released: once the clip has expired,
            // update() deletes its buffer, which AL refuses while a source holds it.
            alSourceStop(x->source);
            alSourcei(x->source, AL_BUFFER, 0);
            x->clip.reset();
            x->used = false;  // the AL source is kept for the next voice
        }
    }
    void start(int v, AudioClipPtr clip, const VoiceParams& p, bool paused) override {
        Voice* x = get(v);
        if (!x || !clip) return;
        alSourceStop(x->source);
        const ALuint buf = bufferFor(clip);
        if (!buf) return;
        // The source moves to the new buffer while x->clip still holds the old clip; only then
        // does the next line let the old one go.
        alSourcei(x->source, AL_BUFFER, static_cast<ALint>(buf));
        x->clip = std::move(clip);
        apply(*x, p);
        // Rewinding puts the source in AL_INITIAL at offset 0. Pausing it there changes nothing in
        // AL, so pausedAtStart has to remember that the voice is waiting.
        alSourceRewind(x->source);
        if (paused) alSourcePause(x->source);  // a paused voice waits at its start
        else alSourcePlay(x->source);
        x->pausedAtStart = paused;
    }
    void stop(int v) override {
        if (Voice* x = get(v)) {
            alSourceStop(x->source);
            // Stopping a source in AL_INITIAL leaves it there, so without this a voice stopped
            // while waiting would still count as playing and would start on unpause.
            x->pausedAtStart = false;
        }
    }
    void setParams(int v, const VoiceParams& p) override {
        if (Voice* x = get(v)) apply(*x, p);
    }
    // Acts on the AL state, not on a flag: a voice that ended is AL_STOPPED and matches neither
    // branch, so unpausing does not replay it.
    void setPaused(int v, bool paused) override {
        Voice* x = get(v);
        if (!x) return;
        ALint st = 0;
        alGetSourcei(x->source, AL_SOURCE_STATE, &st);
        if (paused && st == AL_PLAYING) alSourcePause(x->source);
        // Pausing a source that never played is a no-op in OpenAL: such a voice is still at
        // AL_INITIAL and is started here.
        if (!paused && (st == AL_PAUSED || (x->pausedAtStart && st == AL_INITIAL)))
            alSourcePlay(x->source);
        if (!paused) x->pausedAtStart = false;
    }
    // Paused and waiting voices count as playing, so a global pause does not make a sound look
    // finished.
    bool playing(int v) const override {
        const Voice* x = get(v);
        if (!x) return false;
        ALint st = 0;
        alGetSourcei(x->source, AL_SOURCE_STATE, &st);
        return st == AL_PLAYING || st == AL_PAUSED || (x->pausedAtStart && st == AL_INITIAL);
    }
    float position(int v) const override {
        const Voice* x = get(v);
        if (!x) return 0.f;
        ALfloat sec = 0;
        alGetSourcef(x->source, AL_SEC_OFFSET, &sec);
        return sec;
    }
    void update(float) override {
        // Buffers of clips nobody holds any more go, unless a source still plays them.
        if (++sweep_ < 120) return;
        sweep_ = 0;
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            // A voice holds its clip strongly until it is destroyed or given another, so an
            // expired clip means no voice has this buffer attached.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void setMasterGain(float g) override { alListenerf(AL_GAIN, g); }

private:
    struct Voice {
        bool used = false;
        ALuint source = 0;
        AudioClipPtr clip;
        bool pausedAtStart = false;
    };
    struct Buffer {
        // Weak, so that the cache does not keep a clip's samples in memory after its last user
        // drops it.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    // Gives nullptr for a number out of range or a slot not in use. The pointer stays valid across
    // createVoice() because the list never outgrows its reserve.
    Voice* get(int v) {
        return v >= 0 && static_cast<size_t>(v) < voices_.size() && voices_[static_cast<size_t>(v)].used
                   ? &voices_[static_cast<size_t>(v)]
                   : nullptr;
    }
    const Voice* get(int v) const { return const_cast<OpenAlBackend*>(this)->get(v); }

    // Sets every parameter each time, so nothing of a reused source's former gain, pitch, loop or
    // position carries over into a new sound.
    void apply(Voice& x, const VoiceParams& p) {
        alSourcef(x.source, AL_GAIN, p.gain);
        alSourcef(x.source, AL_PITCH, p.pitch);
        alSourcei(x.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSource3f(x.source, AL_POSITION, p.relativePosition.x, p.relativePosition.y,
                   -p.relativePosition.z);
        alSourcef(x.source, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(x.source, AL_MAX_DISTANCE, p.maxDistance);
    }

    // Uploads a clip's samples on first use and returns the same buffer to each later voice of
    // that clip. Gives 0 when AL refuses the samples; nothing is cached then, so the next start
    // tries again.
    ALuint bufferFor(const AudioClipPtr& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            if (!it->second.clip.expired()) return it->second.id;
            alDeleteBuffers(1, &it->second.id);  // an old clip at a reused address
            buffers_.erase(it);
        }
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        const bool mono = clip->channels() == 1;
        if (clip->format() == AudioClip::Format::Float32 && floatFormat_) {
            const auto& s = clip->float32();
            // The float formats belong to an extension, so their values are asked for at run time.
            alBufferData(id, mono ? alGetEnumValue("AL_FORMAT_MONO_FLOAT32") : alGetEnumValue("AL_FORMAT_STEREO_FLOAT32"),
                         s.data(), static_cast<ALsizei>(s.size() * sizeof(float)), clip->sampleRate());
        } else {
            // alBufferData copies the samples, so this temporary may go at the end of the block.
            const std::vector<int16_t> s = clip->toPcm16();
            alBufferData(id, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip->sampleRate());
        }
        if (alGetError() != AL_NO_ERROR) {
            logOnce("audio.al.buffer." + clip->name(), LogLevel::Error,
                    "OpenAL could not take the samples of clip " + clip->name());
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, id};
        return id;
    }

    ALCdevice* dev_;
    ALCcontext* ctx_;
    bool floatFormat_ = false;
    int sweep_ = 0;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

// Returns nullptr if the default device cannot be opened or given a current context, undoing what
// was done so far. The context must be current before the constructor runs, since that already
// makes AL calls; from then on the backend owns both.
std::unique_ptr<AudioBackend> makeOpenAlBackend() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || alcMakeContextCurrent(ctx) != ALC_TRUE) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(dev, ctx);
}

}  // namespace mk
