/*
 * Generates mono float signals and reshapes them sample by sample in memory. The static makers
 * size the buffer through count() and fill it; the other operations then rewrite that buffer in
 * the order they are chained, so the order changes the result: a drive() after normalize() alters
 * the peak again. Filters and envelopes start afresh on each call and keep no state between calls.
 * toClip() hands the samples over as they are, without limiting them.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace mk {
namespace {
constexpr double kTau = 6.283185307179586;
}

// Turns a length into a sample count, rounding down: 0.25 s at 44100 gives 11025. The negated test
// also sends NaN to 0, and the cap of 600 s bounds the memory a wild length can ask for.
size_t Synth::count(float seconds, int rate) {
    if (!(seconds > 0.f)) return 0;
    return static_cast<size_t>(std::min(600.0, static_cast<double>(seconds)) * (rate > 0 ? rate : kDefaultRate));
}

Synth Synth::silence(float seconds, int rate) { return Synth(rate, count(seconds, rate)); }

Synth Synth::tone(Waveform wave, float f0, float f1, float seconds, int rate) {
    Synth s(rate, count(seconds, rate));
    const double n = static_cast<double>(s.s_.size());
    // Both ends are kept above zero, since the sweep divides by a and raises b / a to a power.
    const double a = std::max(1e-3, static_cast<double>(f0));
    const double b = std::max(1e-3, static_cast<double>(f1));
    double phase = 0;  // in cycles
    for (size_t i = 0; i < s.s_.size(); ++i) {
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        // Equal times give equal frequency ratios: from 120 to 40 Hz the midpoint is about 69 Hz,
        // not 80.
        const double f = a * std::pow(b / a, t);
        const double p = phase - std::floor(phase);
        double v = 0;
        switch (wave) {
            case Waveform::Sine: v = std::sin(kTau * p); break;
            case Waveform::Square: v = p < 0.5 ? 1 : -1; break;
            case Waveform::Saw: v = 2 * p - 1; break;
            // Runs from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, and back.
            case Waveform::Triangle: v = 1 - 4 * std::abs(p - 0.5); break;
        }
        s.s_[i] = static_cast<float>(v);
        // Summing the phase step by step keeps the wave continuous while f changes; computing it
        // as f times the elapsed time would give wrong pitches in a sweep.
        phase += f / s.rate_;
    }
    return s;
}

Synth Synth::noise(NoiseColor colour, float seconds, uint64_t seed, int rate) {
    Synth s(rate, count(seconds, rate));
    Random rnd(seed);
    // Pink by Paul Kellet's economy filter; brown as leaky integrated white noise.
    float b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (float& v : s.s_) {
        const float w = rnd.range(-1.f, 1.f);
        switch (colour) {
            case NoiseColor::White: v = w; break;
            case NoiseColor::Pink:
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                b2 = 0.57000f * b2 + w * 1.0526913f;
                v = (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
                break;
            case NoiseColor::Brown:
                // The division leaks a little of the sum each step, so it cannot wander off: even
                // a constant w of 1 only brings it to 1.
                brown = (brown + 0.02f * w) / 1.02f;
                v = brown * 3.5f;
                break;
        }
    }
    return s;
}

Synth& Synth::adsr(float attack, float decayTime, float sustain, float release) {
    const float len = seconds();
    attack = std::max(0.f, attack);
    decayTime = std::max(0.f, decayTime);
    // A release longer than the signal is cut to its length, so relStart is never negative.
    release = std::clamp(release, 0.f, len);
    const float relStart = len - release;
    for (size_t i = 0; i < s_.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate_);
        float env;
        // With a zero attack or decay time its branch is never taken, so neither division sees a
        // zero.
        if (t < attack) env = t / attack;
        else if (t < attack + decayTime) env = 1.f - (1.f - sustain) * (t - attack) / decayTime;
        else env = sustain;
        // The release scales whatever level the envelope has by then. In a 1 s signal with sustain
        // 0.5 and release 0.4, the level at 0.8 s is 0.5 × 0.5 = 0.25.
        if (t >= relStart && release > 0.f) env *= std::max(0.f, (len - t) / release);
        s_[i] *= env;
    }
    return *this;
}

Synth& Synth::decay(float tau) {
    if (tau <= 0.f) return *this;
    // The factor for one sample, multiplied up below instead of calling exp each time. With tau
    // 0.03 at 44100 the level is down to about 0.37 after 1323 samples.
    const float k = std::exp(-1.f / (tau * static_cast<float>(rate_)));
    float env = 1.f;
    for (float& v : s_) {
        v *= env;
        env *= k;
    }
    return *this;
}

Synth& Synth::fadeIn(float secs) {
    const size_t n = std::min(s_.size(), count(secs, rate_));
    for (size_t i = 0; i < n; ++i) s_[i] *= static_cast<float>(i) / static_cast<float>(n);
    return *this;
}

Synth& Synth::lowPass(float hz) {
    if (hz <= 0.f) return *this;
    const float dt = 1.f / static_cast<float>(rate_);
    const float rc = 1.f / (static_cast<float>(kTau) * hz);
    const float a = dt / (rc + dt);
    float y = 0;
    // Each output moves the fraction a of the way to the input, about 0.12 for 1000 Hz at 44100; a
    // lower cutoff gives a smaller step.
    for (float& v : s_) v = y = y + a * (v - y);
    return *this;
}

Synth& Synth::highPass(float hz) {
    if (hz <= 0.f) return *this;
    const float dt = 1.f / static_cast<float>(rate_);
    const float rc = 1.f / (static_cast<float>(kTau) * hz);
    const float a = rc / (rc + dt);
    float y = 0, prev = 0;
    for (float& v : s_) {
        const float x = v;
        // Only changes of the input are added, so a constant offset dies away. x is saved
        // beforehand because v is overwritten in place.
        y = a * (y + x - prev);
        prev = x;
        v = y;
    }
    return *this;
}

Synth& Synth::gain(float g) {
    for (float& v : s_) v *= g;
    return *this;
}

Synth& Synth::drive(float amount) {
    const float k = std::max(1e-3f, amount);
    // Makes an input of 1 come out as 1 again; with amount 2, 0.5 becomes about 0.79. The floor on
    // k keeps this from dividing by zero.
    const float norm = 1.f / std::tanh(k);
    for (float& v : s_) v = std::tanh(v * k) * norm;
    return *this;
}

float Synth::peak() const {
    float p = 0;
    for (float v : s_) p = std::max(p, std::abs(v));
    return p;
}

Synth& Synth::normalize(float target) {
    const float p = peak();
    if (p > 0.f) gain(target / p);
    return *this;
}

Synth& Synth::mix(const Synth& other, float g, float at) {
    // Signals of another rate are mixed sample by sample at this rate (nearest sample).
    const size_t start = count(at, rate_);
    const double ratio = static_cast<double>(other.rate_) / rate_;
    const size_t n = static_cast<size_t>(static_cast<double>(other.s_.size()) / ratio);
    if (s_.size() < start + n) s_.resize(start + n, 0.f);
    for (size_t i = 0; i < n; ++i) {
        // With other at 22050 and this at 44100 the ratio is 0.5, so j runs 0, 0, 1, 1 and so on.
        // The min keeps rounding from reading past the end.
        const size_t j = std::min(other.s_.size() - 1, static_cast<size_t>(static_cast<double>(i) * ratio));
        s_[start + i] += other.s_[j] * g;
    }
    return *this;
}

Synth& Synth::append(const Synth& other) { return mix(other, 1.f, seconds()); }

AudioClipPtr Synth::toClip(std::string name) const {
    return AudioClip::fromFloat(std::move(name), 1, rate_, s_);
}

}  // namespace mk
