#pragma once
/// A small procedural sound toolkit for the game's own effects (rifle shot, bolt click,
/// explosion, UI clicks): mono float signals built from oscillators and noise, shaped by
/// envelopes and filters, mixed and turned into an AudioClip.
///
///   Synth crack = Synth::noise(NoiseColor::White, 0.25f, 7).highPass(900).decay(0.03f);
///   Synth boom  = Synth::tone(Waveform::Sine, 120, 40, 0.4f).decay(0.12f);
///   AudioClipPtr shot = crack.mix(boom, 0.8f).drive(2.f).normalize(0.9f).toClip("RifleShot");
///
/// Every operation works in place and returns *this for chaining. Noise is seeded, so a sound
/// made twice is the same sound. Samples are kept in -1..1 only by normalize() / drive().

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace mk {

enum class Waveform : uint8_t { Sine, Square, Saw, Triangle };
enum class NoiseColor : uint8_t { White, Pink, Brown };

class Synth {
public:
    static constexpr int kDefaultRate = 44100;

    /// seconds of silence.
    static Synth silence(float seconds, int sampleRate = kDefaultRate);
    /// An oscillator sweeping exponentially from freqStart to freqEnd (Hz) over the length.
    static Synth tone(Waveform wave, float freqStart, float freqEnd, float seconds,
                       int sampleRate = kDefaultRate);
    /// Noise of a colour: white (flat), pink (-3 dB/octave), brown (-6 dB/octave).
    static Synth noise(NoiseColor colour, float seconds, uint64_t seed, int sampleRate = kDefaultRate);

    /// Attack, decay and release in seconds, sustain level 0..1, over the whole length
    /// (release ends at the end of the signal).
    Synth& adsr(float attack, float decay, float sustain, float release);
    /// Exponential fade: amplitude e^(-t / timeConstant).
    Synth& decay(float timeConstant);
    /// A short linear fade-in (avoids clicks), seconds.
    Synth& fadeIn(float seconds);
    /// One-pole low-pass / high-pass at cutoff Hz (apply twice for a steeper slope).
    Synth& lowPass(float cutoffHz);
    Synth& highPass(float cutoffHz);
    /// Multiplies every sample.
    Synth& gain(float g);
    /// Soft saturation (tanh) with the given drive (1: gentle).
    Synth& drive(float amount);
    /// Scales so that the loudest sample reaches peak (silence stays silent).
    Synth& normalize(float peak = 0.9f);
    /// Adds other × gain starting at atSeconds, growing this signal if needed.
    Synth& mix(const Synth& other, float gain = 1.f, float atSeconds = 0.f);
    /// Appends other after this signal.
    Synth& append(const Synth& other);

    int sampleRate() const { return rate_; }
    float seconds() const { return static_cast<float>(s_.size()) / static_cast<float>(rate_); }
    const std::vector<float>& samples() const { return s_; }
    float peak() const;

    /// A mono float clip of the signal.
    AudioClipPtr toClip(std::string name) const;

private:
    Synth(int rate, size_t n) : rate_(rate > 0 ? rate : kDefaultRate), s_(n, 0.f) {}
    static size_t count(float seconds, int rate);

    int rate_;
    std::vector<float> s_;
};

}  // namespace mk
