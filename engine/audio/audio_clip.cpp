/*
 * Makes clips from WAV bytes or ready sample vectors. loadWav reads the whole file, cuts a name
 * from the path and hands both to parseWav, which finds the format and data chunks and converts
 * the samples. Integer input of any accepted width ends up as 16-bit, while 32-bit float stays
 * float. Both paths finish in fromPcm16 or fromFloat, and a failure travels back as null plus a
 * reason that loadWav logs.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace mk {
namespace {

// Built byte by byte, low byte first, so neither the alignment of p nor the host's byte order
// matters.
uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Clamps first because a scaled value beyond the 16-bit range would not survive the cast. 1 gives
// 32767 and -1 gives -32767, so -32768 is not produced.
int16_t floatTo16(float v) {
    v = std::clamp(v, -1.f, 1.f);
    return static_cast<int16_t>(std::lround(v * 32767.f));
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int rate, Format f)
    : name_(std::move(name)), format_(f), channels_(channels), rate_(rate) {}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, int rate,
                                                std::vector<int16_t> samples) {
    if ((channels != 1 && channels != 2) || rate <= 0) return nullptr;
    auto c = std::make_shared<AudioClip>(std::move(name), channels, rate, Format::Pcm16);
    // The division drops an incomplete last frame: 7 stereo samples make 3 frames, and the resize
    // cuts the vector to 6.
    c->frames_ = static_cast<int64_t>(samples.size()) / channels;
    samples.resize(static_cast<size_t>(c->frames_ * channels));
    c->pcm16_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int channels, int rate,
                                                std::vector<float> samples) {
    // Samples outside -1..1 are stored as given; only toPcm16 clamps them.
    if ((channels != 1 && channels != 2) || rate <= 0) return nullptr;
    auto c = std::make_shared<AudioClip>(std::move(name), channels, rate, Format::Float32);
    c->frames_ = static_cast<int64_t>(samples.size()) / channels;
    samples.resize(static_cast<size_t>(c->frames_ * channels));
    c->f32_ = std::move(samples);
    return c;
}

std::vector<int16_t> AudioClip::toPcm16() const {
    if (format_ == Format::Pcm16) return pcm16_;
    std::vector<int16_t> out(f32_.size());
    for (size_t i = 0; i < f32_.size(); ++i) out[i] = floatTo16(f32_[i]);
    return out;
}

std::shared_ptr<AudioClip> AudioClip::parseWav(std::string name, const uint8_t* d, size_t n,
                                               std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    // Each chunk is a 4-byte id, a 4-byte size and a body. The condition guarantees a whole
    // header, so avail cannot underflow.
    for (size_t pos = 12; pos + 8 <= n;) {
        const uint32_t size = rd32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        const size_t avail = n - (pos + 8);
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            // A cut format chunk is fatal, but a cut data chunk is merely shortened to the bytes
            // present.
            if (size > avail) return fail("truncated format chunk");
            fmt = body;
            fmtSize = size;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = static_cast<uint32_t>(std::min<size_t>(size, avail));  // tolerate a short tail
        }
        // Chunks are padded to even length: a body of 5 bytes advances 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    // The fields read below reach up to byte 15 of the chunk.
    if (!fmt || fmtSize < 16) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    uint16_t tag = rd16(fmt);
    const int channels = rd16(fmt + 2);
    const int rate = static_cast<int>(rd32(fmt + 4));
    const int bits = rd16(fmt + 14);
    if (tag == 0xFFFE && fmtSize >= 26) tag = rd16(fmt + 24);  // extensible: the sub-format
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (rate <= 0) return fail("bad sample rate");
    const int bytes = bits / 8;
    // The bits % 8 test catches widths the byte count hides: 12 bits gives bytes = 1. Zero bits is
    // refused too, so the division below is by at least 1.
    if ((tag != 1 && tag != 3) || (tag == 1 && bytes != 1 && bytes != 2 && bytes != 3 && bytes != 4) ||
        (tag == 3 && bits != 32) || bits % 8 != 0)
        return fail("unsupported sample format (PCM 8/16/24/32-bit or 32-bit float only)");
    const size_t count = dataSize / static_cast<size_t>(bytes);
    if (tag == 3) {
        std::vector<float> s(count);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t u = rd32(data + i * 4);
            std::memcpy(&s[i], &u, 4);
            // An infinity or NaN from the file would spread through any mixing, so it becomes
            // silence.
            if (!std::isfinite(s[i])) s[i] = 0.f;
        }
        return fromFloat(std::move(name), channels, rate, std::move(s));
    }
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * static_cast<size_t>(bytes);
        switch (bytes) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            case 1: s[i] = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8); break;
            case 2: s[i] = static_cast<int16_t>(rd16(p)); break;
            // Wider samples keep their top two bytes; the lower bits are cut off, not rounded.
            case 3: s[i] = static_cast<int16_t>(p[1] | (p[2] << 8)); break;
            default: s[i] = static_cast<int16_t>(p[2] | (p[3] << 8)); break;
        }
    }
    return fromPcm16(std::move(name), channels, rate, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (!in) {
        error = "cannot open the file";
    } else {
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = path;
        if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
        // "sounds/shot.wav" is named "shot"; a leading dot is no extension, so ".wav" stays whole.
        if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        clip = parseWav(std::move(name), bytes.data(), bytes.size(), &error);
    }
    if (!clip) logOnce("audio.wav." + path, LogLevel::Error, "Audio clip " + path + ": " + error);
    return clip;
}

}  // namespace mk
