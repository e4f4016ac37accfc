// The silent backend: voices as plain records whose playback position runs on the frame clock.
#include <cmath>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace mk {
namespace {

// Keeps for each voice what a real device would track, so that playing() and position() answer
// without any sound output. Time moves only in update().
class SilentBackend final : public AudioBackend {
public:
    SilentBackend() { voices_.reserve(64); }  // as many as OpenAL plays: a new sound never grows the list
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }

    int createVoice() override {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                voices_[i] = Voice{};
                voices_[i].used = true;
                return static_cast<int>(i);
            }
        // There is no upper limit here: when all slots are taken the list grows, which invalidates
        // pointers obtained from get() earlier.
        voices_.push_back(Voice{});
        voices_.back().used = true;
        return static_cast<int>(voices_.size()) - 1;
    }
    void destroyVoice(int v) override {
        if (Voice* x = get(v)) *x = Voice{};
    }
    void start(int v, AudioClipPtr clip, const VoiceParams& p, bool paused) override {
        Voice* x = get(v);
        if (!x) return;
        x->clip = std::move(clip);
        x->params = p;
        x->pos = 0;
        // A missing or empty clip never counts as playing. update() relies on this: it reads
        // x.clip unchecked and divides by its length in fmod.
        x->playing = x->clip && x->clip->length() > 0.f;
        x->paused = paused;
    }
    void stop(int v) override {
        if (Voice* x = get(v)) {
            x->playing = false;
            x->clip.reset();
        }
    }
    void setParams(int v, const VoiceParams& p) override {
        if (Voice* x = get(v)) x->params = p;
    }
    // Only holds the position still; playing() stays true for a paused voice.
    void setPaused(int v, bool paused) override {
        if (Voice* x = get(v)) x->paused = paused;
    }
    bool playing(int v) const override {
        const Voice* x = get(v);
        return x && x->playing;
    }
    float position(int v) const override {
        const Voice* x = get(v);
        return x ? x->pos : 0.f;
    }
    void update(float dt) override {
        for (Voice& x : voices_) {
            if (!x.used || !x.playing || x.paused) continue;
            // Pitch scales the speed: at pitch 2 a step of 0.1 s moves 0.2 s through the clip. A
            // 0.5 s clip thus goes 0.2, 0.4, 0.6, where a loop wraps to 0.1 and a one-shot ends.
            x.pos += dt * x.params.pitch;
            const float len = x.clip->length();
            if (x.pos >= len) {
                if (x.params.loop) {
                    // fmod instead of one subtraction, because a long frame can pass a short clip
                    // several times: 0.7 in a 0.2 s clip gives 0.1.
                    x.pos = std::fmod(x.pos, len);
                } else {
                    x.pos = 0;
                    x.playing = false;
                    // Drops the voice's hold on the clip as soon as it ends, without waiting for
                    // destroyVoice().
                    x.clip.reset();
                }
            }
        }
    }
    // Nothing is heard, so there is no output to scale.
    void setMasterGain(float) override {}

private:
    struct Voice {
        bool used = false, playing = false, paused = false;
        float pos = 0;
        AudioClipPtr clip;
        VoiceParams params;
    };
    Voice* get(int v) {
        return v >= 0 && static_cast<size_t>(v) < voices_.size() && voices_[static_cast<size_t>(v)].used
                   ? &voices_[static_cast<size_t>(v)]
                   : nullptr;
    }
    const Voice* get(int v) const { return const_cast<SilentBackend*>(this)->get(v); }
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace mk
