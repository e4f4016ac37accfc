#include "game/assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mk::game {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// A mono buffer with the handful of operations the effects need. Everything works in place.
struct Buf {
    std::vector<float> s;
    explicit Buf(float seconds) : s(static_cast<size_t>(std::max(0.f, seconds) * kRate), 0.f) {}
    size_t n() const { return s.size(); }
    static float t(size_t i) { return static_cast<float>(i) / kRate; }
};

// Deterministic noise (xorshift) so a sound is the same every start.
struct Rng {
    uint32_t x;
    explicit Rng(uint32_t seed) : x(seed * 2654435761u + 1u) {}
    float next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return static_cast<float>(x) * (2.f / 4294967296.f) - 1.f;
    }
};

Buf noise(float seconds, uint32_t seed) {
    Buf b(seconds);
    Rng r(seed);
    for (float& v : b.s) v = r.next();
    return b;
}

Buf brown(float seconds, uint32_t seed) {
    Buf b(seconds);
    Rng r(seed);
    float acc = 0;
    for (float& v : b.s) {
        acc = (acc + 0.04f * r.next()) / 1.01f;
        v = acc * 4.f;
    }
    return b;
}

// A sine sweeping exponentially from f0 to f1.
Buf tone(float f0, float f1, float seconds, float phase0 = 0) {
    Buf b(seconds);
    double ph = phase0;
    const double n = static_cast<double>(b.n());
    // An exponential sweep as a constant per-sample ratio (no pow per sample).
    const double ratio = n > 1 ? std::pow(static_cast<double>(f1) / f0, 1.0 / (n - 1)) : 1.0;
    double f = f0;
    for (size_t i = 0; i < b.n(); ++i, f *= ratio) {
        b.s[i] = static_cast<float>(std::sin(ph));
        ph += kTau * f / kRate;
    }
    return b;
}

Buf& decay(Buf& b, float tau, float delay = 0) {
    for (size_t i = 0; i < b.n(); ++i) {
        float t = Buf::t(i) - delay;
        b.s[i] *= t < 0 ? 1.f : std::exp(-t / tau);
    }
    return b;
}

// Linear attack to avoid clicks.
Buf& attack(Buf& b, float seconds) {
    size_t k = std::min(b.n(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < k; ++i) b.s[i] *= static_cast<float>(i) / static_cast<float>(k);
    return b;
}

Buf& fadeOut(Buf& b, float seconds) {
    size_t k = std::min(b.n(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < k; ++i) b.s[b.n() - 1 - i] *= static_cast<float>(i) / static_cast<float>(k);
    return b;
}

Buf& lowPass(Buf& b, float hz) {
    float a = 1.f - std::exp(-kTau * hz / kRate), y = 0;
    for (float& v : b.s) v = y += a * (v - y);
    return b;
}

Buf& highPass(Buf& b, float hz) {
    float a = 1.f - std::exp(-kTau * hz / kRate), y = 0;
    for (float& v : b.s) {
        y += a * (v - y);
        v -= y;
    }
    return b;
}

// Two-pole resonant band-pass (a biquad), for metallic rings and clicks with a pitch.
Buf& bandPass(Buf& b, float hz, float q) {
    float w = kTau * hz / kRate, alpha = std::sin(w) / (2.f * q), cw = std::cos(w);
    float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& v : b.s) {
        float y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
    return b;
}

Buf& gain(Buf& b, float g) {
    for (float& v : b.s) v *= g;
    return b;
}

Buf& drive(Buf& b, float amount) {
    for (float& v : b.s) v = std::tanh(v * amount);
    return b;
}

// Adds src × g at offset seconds, growing dst as needed.
Buf& mix(Buf& dst, const Buf& src, float g = 1.f, float at = 0.f) {
    size_t off = static_cast<size_t>(std::max(0.f, at) * kRate);
    if (dst.n() < off + src.n()) dst.s.resize(off + src.n(), 0.f);
    for (size_t i = 0; i < src.n(); ++i) dst.s[off + i] += src.s[i] * g;
    return dst;
}

// Echoes: copies of the signal delayed and filtered, as a valley throws a shot back.
Buf& echoes(Buf& b, std::initializer_list<std::pair<float, float>> taps, float lowPassHz) {
    Buf dry = b;
    for (auto [delay, g] : taps) {
        Buf e = dry;
        lowPass(e, lowPassHz);
        lowPass(e, lowPassHz);
        mix(b, e, g, delay);
    }
    return b;
}

Buf& normalize(Buf& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    if (m > 1e-9f) gain(b, peak / m);
    return b;
}

AudioClipPtr finish(Buf& b, std::string_view name, float peak = 0.9f) {
    // A few milliseconds of fade at both ends: no clicks when a clip starts or is cut.
    attack(b, 0.0008f);
    fadeOut(b, 0.004f);
    normalize(b, peak);
    return AudioClip::fromFloat(std::string(name), 1, kRate, std::move(b.s));
}

// A short metallic clack: a tuned ping plus a noise tick.
Buf clack(float pitch, float len, uint32_t seed) {
    Buf tick = noise(len, seed);
    highPass(tick, 2000);
    decay(tick, 0.004f);
    Buf ping = noise(len, seed + 1);
    bandPass(ping, pitch, 12.f);
    decay(ping, len * 0.25f);
    mix(tick, ping, 3.f);
    Buf low = tone(pitch * 0.18f, pitch * 0.12f, len);
    decay(low, 0.01f);
    return mix(tick, low, 0.4f);
}

Buf shot(bool sniper) {
    const float len = sniper ? 2.2f : 0.9f;
    // The supersonic crack: very short, bright.
    Buf crack = noise(0.05f, 11);
    highPass(crack, 1800);
    decay(crack, sniper ? 0.006f : 0.004f);
    // The muzzle blast: a noisy boom with a low thump under it.
    Buf blast = noise(0.6f, 12);
    lowPass(blast, sniper ? 1400.f : 2200.f);
    decay(blast, sniper ? 0.07f : 0.045f);
    Buf thump = tone(sniper ? 95.f : 130.f, 38.f, 0.4f);
    decay(thump, sniper ? 0.09f : 0.05f);
    Buf body = brown(len, 13);
    lowPass(body, 500);
    decay(body, sniper ? 0.35f : 0.14f);
    Buf out(len);
    mix(out, crack, 1.2f);
    mix(out, blast, 1.0f, 0.002f);
    mix(out, thump, 0.9f, 0.002f);
    mix(out, body, 0.9f, 0.004f);
    drive(out, 2.2f);
    if (sniper) echoes(out, {{0.23f, 0.28f}, {0.41f, 0.16f}, {0.7f, 0.09f}}, 900);
    else echoes(out, {{0.12f, 0.15f}, {0.26f, 0.07f}}, 1200);
    Buf& o = out;
    o.s.resize(static_cast<size_t>(len * kRate));
    return o;
}

Buf bolt(bool open, bool close) {
    Buf out(0.6f);
    float t = 0;
    if (open) {
        mix(out, clack(2600, 0.08f, 21), 0.8f, 0.0f);  // handle up
        Buf slide = noise(0.12f, 22);
        bandPass(slide, 3800, 1.5f);
        for (size_t i = 0; i < slide.n(); ++i) slide.s[i] *= std::sin(kTau * 0.5f * Buf::t(i) / 0.12f);
        mix(out, slide, 0.35f, 0.05f);  // pulled back
        mix(out, clack(1900, 0.08f, 23), 1.0f, 0.17f);  // hits the stop
        t = 0.26f;
    }
    if (close) {
        Buf slide = noise(0.1f, 24);
        bandPass(slide, 3300, 1.5f);
        for (size_t i = 0; i < slide.n(); ++i) slide.s[i] *= std::sin(kTau * 0.5f * Buf::t(i) / 0.1f);
        mix(out, slide, 0.35f, t);
        mix(out, clack(2200, 0.09f, 25), 1.0f, t + 0.1f);   // home
        mix(out, clack(3100, 0.06f, 26), 0.7f, t + 0.17f);  // handle down, locked
        t += 0.26f;
    }
    out.s.resize(static_cast<size_t>((t + 0.05f) * kRate));
    return out;
}

Buf reload() {
    Buf out(1.3f);
    mix(out, clack(1500, 0.1f, 31), 0.8f, 0.0f);  // release pressed, magazine out
    Buf rattle = noise(0.15f, 32);
    bandPass(rattle, 1200, 2.f);
    decay(rattle, 0.04f);
    mix(out, rattle, 0.5f, 0.05f);
    Buf scrape = noise(0.18f, 33);
    bandPass(scrape, 2500, 1.2f);
    for (size_t i = 0; i < scrape.n(); ++i) scrape.s[i] *= std::sin(kTau * 0.5f * Buf::t(i) / 0.18f);
    mix(out, scrape, 0.3f, 0.55f);  // the new one slides in
    mix(out, clack(1100, 0.12f, 34), 1.0f, 0.74f);  // seated
    Buf thunk = tone(180, 90, 0.1f);
    decay(thunk, 0.02f);
    mix(out, thunk, 0.5f, 0.74f);
    mix(out, clack(2400, 0.08f, 35), 0.8f, 1.05f);  // charging handle
    mix(out, clack(2000, 0.08f, 36), 0.9f, 1.15f);
    return out;
}

Buf uiClick() {
    Buf b = tone(2400, 1300, 0.05f);
    decay(b, 0.009f);
    Buf t = noise(0.02f, 41);
    highPass(t, 3000);
    decay(t, 0.002f);
    Buf body = tone(700, 500, 0.05f);
    decay(body, 0.012f);
    mix(b, t, 0.5f);
    return mix(b, body, 0.5f);
}

Buf typingKey() {
    Buf b = noise(0.06f, 51);
    bandPass(b, 3500, 2.f);
    decay(b, 0.006f);
    Buf k = tone(420, 300, 0.06f);
    decay(k, 0.01f);
    mix(b, k, 0.5f);
    return mix(b, clack(5200, 0.03f, 52), 0.3f, 0.012f);
}

Buf impactFlesh() {
    Buf thud = brown(0.35f, 61);
    lowPass(thud, 500);
    decay(thud, 0.05f);
    Buf body = tone(110, 55, 0.25f);
    decay(body, 0.05f);
    Buf wet = noise(0.15f, 62);
    bandPass(wet, 900, 0.9f);
    decay(wet, 0.025f);
    Buf out(0.35f);
    mix(out, thud, 1.0f);
    mix(out, body, 0.8f);
    mix(out, wet, 0.9f, 0.003f);
    return drive(out, 1.5f);
}

Buf impactMetal() {
    Buf out(0.9f);
    // Inharmonic partials of a struck plate, the high ones dying first.
    const float partials[][3] = {{1650, 0.28f, 1.f}, {2440, 0.18f, 0.7f}, {3980, 0.1f, 0.5f}, {5310, 0.06f, 0.35f}};
    for (auto& p : partials) {
        Buf r = tone(p[0], p[0] * 0.995f, 0.9f);
        decay(r, p[1]);
        mix(out, r, p[2]);
    }
    Buf hit = noise(0.05f, 71);
    highPass(hit, 1500);
    decay(hit, 0.006f);
    mix(out, hit, 2.0f);
    return out;
}

Buf impactGround() {
    Buf out(0.6f);
    Buf hit = noise(0.3f, 81);
    lowPass(hit, 2500);
    decay(hit, 0.03f);
    Buf low = brown(0.5f, 82);
    lowPass(low, 300);
    decay(low, 0.08f);
    mix(out, hit, 1.0f);
    mix(out, low, 1.0f);
    // Falling grit: sparse little ticks.
    Rng r(83);
    for (int i = 0; i < 18; ++i) {
        Buf g = noise(0.02f, 84 + static_cast<uint32_t>(i));
        highPass(g, 2500);
        decay(g, 0.003f);
        mix(out, g, 0.25f * (0.5f + 0.5f * r.next()), 0.05f + 0.45f * (0.5f + 0.5f * r.next()));
    }
    return out;
}

Buf explosion() {
    const float len = 3.2f;
    Buf out(len);
    Buf crack = noise(0.2f, 91);
    lowPass(crack, 5000);
    decay(crack, 0.03f);
    Buf boom = brown(len, 92);
    lowPass(boom, 250);
    lowPass(boom, 250);
    decay(boom, 0.6f);
    attack(boom, 0.01f);
    Buf sub = tone(60, 24, 1.5f);
    decay(sub, 0.35f);
    Buf roar = noise(len, 93);
    lowPass(roar, 900);
    decay(roar, 0.35f);
    mix(out, crack, 1.2f);
    mix(out, boom, 2.5f);
    mix(out, sub, 1.0f);
    mix(out, roar, 0.6f, 0.01f);
    // Debris pattering down after the blast.
    Rng r(94);
    for (int i = 0; i < 30; ++i) {
        float at = 0.4f + 1.8f * (0.5f + 0.5f * r.next());
        Buf d = noise(0.03f, 95 + static_cast<uint32_t>(i));
        bandPass(d, 1500 + 2000 * (0.5f + 0.5f * r.next()), 2.f);
        decay(d, 0.006f);
        mix(out, d, 0.2f * std::exp(-(at - 0.4f)), at);
    }
    drive(out, 2.5f);
    out.s.resize(static_cast<size_t>(len * kRate));
    return fadeOut(out, 0.4f);
}

Buf rocketLaunch() {
    Buf out(1.6f);
    Buf pop = brown(0.4f, 101);
    lowPass(pop, 400);
    decay(pop, 0.06f);
    Buf hiss = noise(1.6f, 102);
    bandPass(hiss, 2200, 0.7f);
    for (size_t i = 0; i < hiss.n(); ++i) {
        float t = Buf::t(i);
        hiss.s[i] *= std::min(1.f, t / 0.05f) * std::exp(-t / 0.6f);
    }
    mix(out, pop, 1.5f);
    mix(out, hiss, 0.8f, 0.02f);
    return drive(out, 1.5f);
}

Buf emptyClick() { return clack(3300, 0.06f, 111); }

Buf coin() {
    Buf out(0.5f);
    for (auto [f, at] : {std::pair{1975.5f, 0.f}, std::pair{2637.f, 0.07f}}) {
        Buf b = tone(f, f, 0.4f);
        Buf h = tone(f * 2.01f, f * 2.01f, 0.4f);
        mix(b, h, 0.3f);
        decay(b, 0.12f);
        mix(out, b, 1.f, at);
    }
    return out;
}

// The hit marker's tick: a short dry click that cuts through the shot's echo.
Buf hitTick() {
    Buf b = tone(3200, 2600, 0.06f);
    decay(b, 0.012f);
    Buf t = noise(0.03f, 61);
    highPass(t, 4000);
    decay(t, 0.004f);
    return mix(b, t, 0.6f);
}

// The head shot's marker: the tick with a bright ringing ding after it.
Buf hitHead() {
    Buf out = hitTick();
    Buf ding(0.45f);
    for (float f : {1568.f, 2349.f}) {
        Buf b = tone(f, f, 0.45f);
        decay(b, 0.1f);
        mix(ding, b, 0.5f);
    }
    return mix(out, ding, 0.8f, 0.03f);
}

// The countdown's warning in the last seconds: a short square-ish beep.
Buf warningBeep() {
    Buf b = tone(880, 880, 0.12f);
    Buf h = tone(2640, 2640, 0.12f);
    mix(b, h, 0.25f);
    decay(b, 0.08f);
    return b;
}

// --- loops: every component has a whole number of cycles over the loop's length, and the
// noise layers are cross-faded over the seam, so the end runs into the start seamlessly.

void crossfadeSeam(Buf& b, float seconds) {
    // Treat the buffer as circular: blend the last `seconds` into the start and drop them.
    size_t k = std::min(b.n() / 2, static_cast<size_t>(seconds * kRate));
    size_t n = b.n() - k;
    for (size_t i = 0; i < k; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(k);
        b.s[i] = b.s[i] * w + b.s[n + i] * (1.f - w);
    }
    b.s.resize(n);
}

Buf engineLoop() {
    const float len = 2.f;
    // A diesel at idle: 25 firings a second (a whole number over 2 s), each a low pulse.
    Buf out(len + 0.2f);
    const float fire = 25.f;
    for (size_t i = 0; i < out.n(); ++i) {
        float t = Buf::t(i);
        float ph = std::fmod(t * fire, 1.f);
        float pulse = std::exp(-ph * 7.f);
        float v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * fire * static_cast<float>(h) * t) / static_cast<float>(h);
        out.s[i] = v * (0.35f + 0.65f * pulse);
    }
    lowPass(out, 700);
    Buf rumble = brown(len + 0.2f, 121);
    lowPass(rumble, 200);
    mix(out, rumble, 0.6f);
    Buf clatter = noise(len + 0.2f, 122);
    bandPass(clatter, 1800, 1.f);
    for (size_t i = 0; i < clatter.n(); ++i) clatter.s[i] *= std::exp(-std::fmod(Buf::t(i) * fire, 1.f) * 10.f);
    mix(out, clatter, 0.25f);
    drive(out, 1.3f);
    crossfadeSeam(out, 0.2f);
    normalize(out, 0.8f);
    return out;
}

float midiHz(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

Buf musicLoop() {
    // 8 bars of 4/4 at 100 bpm in A minor: Am Am F G / Am Am F E, pad chords, a pulsing bass,
    // a low drum on every beat with a snare on 2 and 4, and muted hi-hats in eighths.
    const float beat = 0.6f, bar = 4 * beat, len = 8 * bar;
    Buf out(len + 0.5f);
    const int roots[8] = {57, 57, 53, 55, 57, 57, 53, 52};  // A A F G A A F E
    const bool minor[8] = {true, true, false, false, true, true, false, false};
    for (int b = 0; b < 8; ++b) {
        float t0 = static_cast<float>(b) * bar;
        int r = roots[b];
        // Pad: root, third, fifth an octave up, soft saws filtered dark.
        for (int iv : {0, minor[b] ? 3 : 4, 7, 12}) {
            float f = midiHz(r + iv);
            Buf pad(bar);
            double ph = 0;
            for (size_t i = 0; i < pad.n(); ++i) {
                float env = std::min(1.f, Buf::t(i) / 0.3f) * std::min(1.f, (bar - Buf::t(i)) / 0.3f);
                float saw = static_cast<float>(2.0 * (ph - std::floor(ph)) - 1.0);
                pad.s[i] = saw * env;
                ph += f * 1.003 / kRate;
            }
            lowPass(pad, 900);
            lowPass(pad, 900);
            mix(out, pad, 0.07f, t0);
        }
        // Bass: eighth notes on the root, two octaves down.
        for (int e = 0; e < 8; ++e) {
            Buf n = tone(midiHz(r - 24), midiHz(r - 24), beat * 0.5f);
            Buf h = tone(midiHz(r - 12), midiHz(r - 12), beat * 0.5f);
            mix(n, h, 0.3f);
            decay(n, 0.12f);
            attack(n, 0.005f);
            fadeOut(n, 0.02f);
            mix(out, n, e % 2 == 0 ? 0.35f : 0.25f, t0 + static_cast<float>(e) * beat * 0.5f);
        }
        for (int q = 0; q < 4; ++q) {
            float tb = t0 + static_cast<float>(q) * beat;
            Buf kick = tone(120, 45, 0.35f);
            decay(kick, 0.08f);
            mix(out, kick, 0.55f, tb);
            if (q % 2 == 1) {
                Buf snare = noise(0.25f, 131 + static_cast<uint32_t>(b * 4 + q));
                bandPass(snare, 1800, 0.8f);
                decay(snare, 0.05f);
                Buf sn = tone(200, 160, 0.1f);
                decay(sn, 0.03f);
                mix(snare, sn, 0.5f);
                mix(out, snare, 0.35f, tb);
            }
            for (int h = 0; h < 2; ++h) {
                Buf hat = noise(0.05f, 171 + static_cast<uint32_t>(b * 8 + q * 2 + h));
                highPass(hat, 7000);
                decay(hat, 0.012f);
                mix(out, hat, h == 0 ? 0.12f : 0.07f, tb + static_cast<float>(h) * beat * 0.5f);
            }
        }
    }
    // Fold what rings past the end back onto the start, so the loop joins without a gap.
    size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = n; i < out.n(); ++i) out.s[i - n] += out.s[i];
    out.s.resize(n);
    normalize(out, 0.75f);
    return out;
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names{
        "rifle_shot", "assault_shot", "bolt_open", "bolt_close", "bolt", "reload", "click", "typing",
        "impact_flesh", "impact_metal", "impact_ground", "explosion", "rocket_launch", "empty_click",
        "coin", "hit_marker", "hit_marker_head", "warning_beep", "engine_loop", "music_loop"};
    return names;
}

AudioClipPtr synthesizeSound(std::string_view name) {
    if (name == "rifle_shot") { Buf b = shot(true); return finish(b, name, 0.95f); }
    if (name == "assault_shot") { Buf b = shot(false); return finish(b, name, 0.9f); }
    if (name == "bolt_open") { Buf b = bolt(true, false); return finish(b, name, 0.8f); }
    if (name == "bolt_close") { Buf b = bolt(false, true); return finish(b, name, 0.8f); }
    if (name == "bolt") { Buf b = bolt(true, true); return finish(b, name, 0.8f); }
    if (name == "reload") { Buf b = reload(); return finish(b, name, 0.8f); }
    if (name == "click") { Buf b = uiClick(); return finish(b, name, 0.7f); }
    if (name == "typing") { Buf b = typingKey(); return finish(b, name, 0.5f); }
    if (name == "impact_flesh") { Buf b = impactFlesh(); return finish(b, name, 0.85f); }
    if (name == "impact_metal") { Buf b = impactMetal(); return finish(b, name, 0.8f); }
    if (name == "impact_ground") { Buf b = impactGround(); return finish(b, name, 0.8f); }
    if (name == "explosion") { Buf b = explosion(); return finish(b, name, 0.95f); }
    if (name == "rocket_launch") { Buf b = rocketLaunch(); return finish(b, name, 0.9f); }
    if (name == "empty_click") { Buf b = emptyClick(); return finish(b, name, 0.6f); }
    if (name == "coin") { Buf b = coin(); return finish(b, name, 0.6f); }
    if (name == "hit_marker") { Buf b = hitTick(); return finish(b, name, 0.6f); }
    if (name == "hit_marker_head") { Buf b = hitHead(); return finish(b, name, 0.7f); }
    if (name == "warning_beep") { Buf b = warningBeep(); return finish(b, name, 0.55f); }
    // Loops keep their ends as they are: a fade would put a dip at the seam.
    if (name == "engine_loop") { Buf b = engineLoop(); return AudioClip::fromFloat("engine_loop", 1, kRate, std::move(b.s)); }
    if (name == "music_loop") { Buf b = musicLoop(); return AudioClip::fromFloat("music_loop", 1, kRate, std::move(b.s)); }
    return nullptr;
}

}  // namespace mk::game
