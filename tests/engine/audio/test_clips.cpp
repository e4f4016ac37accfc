// Clips from WAV files and from the synthesiser; bad files are reported once and give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

using namespace mk;

namespace {

// WAV fields are little-endian, so the low byte goes first; bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first: 22050, which is 0x5622, becomes the bytes 22 56 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Exactly four characters are copied, without the terminator, so a shorter id needs padding, as
// the space in "fmt " does.
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A WAV of the given format tag (1 PCM, 3 float) with raw sample bytes.
std::vector<uint8_t> wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         bool withListChunk = false) {
    std::vector<uint8_t> b;
    tag(b, "RIFF");
    put32(b, 0);  // size (readers do not trust it)
    tag(b, "WAVE");
    if (withListChunk) {  // an odd-sized chunk the reader must skip, with its pad byte
        tag(b, "LIST");
        // The size leaves out the pad byte. A reader that moves on by 3 instead of 4 lands on the
        // pad and misreads every chunk after it.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    tag(b, "fmt ");
    // The size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(b, 16);
    put16(b, static_cast<uint32_t>(format));
    put16(b, static_cast<uint32_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz in 16-bit stereo gives 88200.
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<uint32_t>(channels * bits / 8));
    put16(b, static_cast<uint32_t>(bits));
    // This chunk stays last: with no samples its 8-byte header ends the file, and the bad-file
    // test cuts off just that.
    tag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::string writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = std::string(MK_BINARY_DIR) + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a caller opens the path. Removing the file is left to the caller.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(WavLoader, ReadsTheUsualFormats) {
    struct Case {
        const char* what;
        int format, channels, bits;
        std::vector<uint8_t> data;
        int64_t frames;
        int16_t first;  // first sample as 16-bit
    };
    // The frame count is the data size over the frame size: 8 bytes at 4 per stereo frame are 2.
    // Unsigned 8-bit samples centre on 128, so 0xFF is 127, or 0x7F00 when shifted up to 16 bits.
    // Of 24 bits the top 16 are kept: 00 00 80 is 0x800000, the lowest value, and gives -32768.
    const Case cases[] = {
        {"16-bit mono", 1, 1, 16, {0x00, 0x40, 0x00, 0xC0}, 2, 0x4000},
        {"16-bit stereo", 1, 2, 16, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}, 2, 1},
        {"8-bit unsigned", 1, 1, 8, {0xFF, 0x80, 0x00}, 3, 0x7F00},
        {"24-bit", 1, 1, 24, {0x00, 0x00, 0x80}, 1, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto bytes = wav(c.format, c.channels, 22050, c.bits, c.data, true);
        auto clip = AudioClip::parseWav("x", bytes.data(), bytes.size(), &err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), 22050);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_EQ(clip->toPcm16()[0], c.first);
    }
    float half = 0.5f;
    std::vector<uint8_t> fdata(4);
    // Copies the float's own bits, which match the file's byte order on a little-endian machine.
    std::memcpy(fdata.data(), &half, 4);
    auto bytes = wav(3, 1, 48000, 32, fdata);
    auto fclip = AudioClip::parseWav("f", bytes.data(), bytes.size(), nullptr);
    ASSERT_TRUE(fclip);
    EXPECT_EQ(fclip->format(), AudioClip::Format::Float32);
    EXPECT_FLOAT_EQ(fclip->float32()[0], 0.5f);

    // 16000 zero bytes are 8000 frames of 16-bit mono, one second at 8000 Hz.
    const std::string path = writeTemp("mk_test_beep.wav", wav(1, 1, 8000, 16, std::vector<uint8_t>(16000)));
    auto fromFile = AudioClip::loadWav(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->name(), "mk_test_beep");
    EXPECT_FLOAT_EQ(fromFile->length(), 1.f);
    std::remove(path.c_str());
}

TEST(WavLoader, BadFilesAreReportedOnceAndGiveNothing) {
    // The log is reached through static calls, so lines left by earlier tests must go before any
    // are counted.
    Log::clear();
    // Thirteen bytes, one more than the 12 of a RIFF header, so the text is wrong in content and
    // not just too short for one.
    const std::string text = writeTemp("mk_test_not.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'});
    EXPECT_FALSE(AudioClip::loadWav(text));
    EXPECT_FALSE(AudioClip::loadWav(text));
    int lines = 0;
    for (auto& l : Log::all()) lines += l.find("mk_test_not.wav: not a WAV file") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(AudioClip::loadWav("/no/such/dir/boom.wav"));
    EXPECT_TRUE(Log::contains("cannot open"));
    std::remove(text.c_str());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> noData = wav(1, 1, 8000, 16, {});
    // The tag and the size go, 4 bytes each, which leaves a complete fmt chunk with nothing after
    // it.
    noData.resize(noData.size() - 8);  // cut the data chunk header off
    const Case cases[] = {
        {"six channels", wav(1, 6, 8000, 16, {0, 0}), "mono and stereo"},
        {"ADPCM", wav(2, 1, 8000, 4, {0, 0}), "unsupported"},
        {"no data", noData, "no data"},
        {"too short", {'R', 'I', 'F', 'F'}, "not a WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(AudioClip::parseWav("x", c.bytes.data(), c.bytes.size(), &err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

TEST(Synth, OscillatorsNoiseEnvelopesAndFilters) {
    // 100 Hz over 0.5 s: 50 rising zero crossings.
    Synth s = Synth::tone(Waveform::Sine, 100, 100, 0.5f, 8000);
    int rising = 0;
    for (size_t i = 1; i < s.samples().size(); ++i)
        rising += s.samples()[i - 1] < 0.f && s.samples()[i] >= 0.f;
    // A tone that starts at zero has no negative sample before its first cycle, so its 50 cycles
    // may show only 49 crossings; hence the tolerance of 1.
    EXPECT_NEAR(rising, 50, 1);
    EXPECT_NEAR(s.peak(), 1.f, 1e-3f);

    Synth a = Synth::noise(NoiseColor::White, 0.1f, 42);
    Synth b = Synth::noise(NoiseColor::White, 0.1f, 42);
    EXPECT_EQ(a.samples(), b.samples());

    // A low-pass takes most of the energy out of white noise; a decay fades it.
    auto energy = [](const Synth& x) {
        double e = 0;
        for (float v : x.samples()) e += double(v) * v;
        return e;
    };
    // The filter changes the object it is called on, so it works on a copy and leaves the noise
    // whole for the comparison.
    Synth lp = a;
    lp.lowPass(200);
    EXPECT_LT(energy(lp), energy(a) * 0.2);
    Synth d = Synth::tone(Waveform::Square, 200, 200, 1.f).decay(0.1f);
    // The tone lasts ten times the decay's 0.1 s, so its end must be all but silent.
    EXPECT_LT(std::abs(d.samples().back()), 1e-3f);

    // A rifle shot: a cracking noise burst over a falling thump, saturated and normalised.
    Synth crack = Synth::noise(NoiseColor::White, 0.3f, 7).highPass(1500).decay(0.02f);
    Synth thump = Synth::tone(Waveform::Sine, 150, 45, 0.5f).decay(0.09f);
    Synth tail = Synth::noise(NoiseColor::Brown, 0.8f, 8).lowPass(600).decay(0.25f).fadeIn(0.01f);
    // The tail starts 0.02 s late and lasts 0.8 s, longer than the other layers, so the mix grows
    // to the 0.82 s checked below. Normalising comes last because mixing and drive both change the
    // level; only then is the peak exactly 0.9.
    AudioClipPtr shot = crack.mix(thump, 0.9f).mix(tail, 0.6f, 0.02f).drive(2.f).normalize(0.9f)
                            .toClip("RifleShot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->channels(), 1);
    EXPECT_NEAR(shot->length(), 0.82f, 0.01f);
    float peak = 0;
    // Absolute values, as the loudest sample may be a negative one.
    for (float v : shot->float32()) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.9f, 1e-4f);
}
