#pragma once
/// A sound asset: interleaved PCM samples, mono or stereo, 16-bit integer or 32-bit float, at
/// any sample rate. Clips are immutable once made and shared through shared_ptr between sources
/// (a playing voice keeps its clip alive).
///
/// Sources of clips: a WAV file (loadWav: PCM 8/16/24/32-bit or IEEE float, 1 or 2 channels),
/// samples made in code (fromPcm16, fromFloat), or the procedural Signal toolkit (synth.h).
/// A file that is not a usable WAV gives nullptr and one error line in the log per path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mk {

class AudioClip {
public:
    enum class Format : uint8_t { Pcm16, Float32 };

    /// Interleaved 16-bit samples (frames × channels values). channels must be 1 or 2.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples);
    /// Interleaved float samples in -1..1.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);
    /// Loads a WAV file; nullptr (logged once per path) when it cannot be read or is not one.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    /// Parses WAV bytes; nullptr with *error set (not logged) when they are not a usable WAV.
    static std::shared_ptr<AudioClip> parseWav(std::string name, const uint8_t* data,
                                               size_t size, std::string* error);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    int channels() const { return channels_; }
    int sampleRate() const { return rate_; }
    /// Sample frames (one value per channel each).
    int64_t frames() const { return frames_; }
    /// Seconds at pitch 1.
    float length() const { return rate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(rate_) : 0.f; }

    const std::vector<int16_t>& pcm16() const { return pcm16_; }
    const std::vector<float>& float32() const { return f32_; }
    /// Samples as 16-bit integers whatever the storage (a float clip is converted).
    std::vector<int16_t> toPcm16() const;

    AudioClip(std::string name, int channels, int rate, Format f);

private:
    std::string name_;
    Format format_;
    int channels_;
    int rate_;
    int64_t frames_ = 0;
    std::vector<int16_t> pcm16_;
    std::vector<float> f32_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace mk
