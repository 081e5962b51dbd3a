#pragma once
// Mixes the playing sounds into the device's buffer. A fixed set of voices bounds the work and the
// number of sounds heard at once; a look-ahead limiter keeps their sum under the ceiling, so however
// many sounds overlap the output never clips. Plain code with no SDL: the device calls Mix.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Mixer {
public:
    enum class Bus { Music, Effects };

    // Effects heard at once; a further one makes the oldest fade out.
    static constexpr int kEffectVoices = 8;
    // The mix never goes above this (about -1.5 dBFS, leaving room for rounding under -1 dBFS).
    static constexpr float kCeiling = 0.84f;
    // How far the limiter looks ahead: it turns down before a peak instead of after it.
    static constexpr int kLookAhead = 64;
    // How long a voice that gives way (or music that is replaced) takes to fade out.
    static constexpr int kFadeFrames = 256;

    explicit Mixer(int outputRate);

    // Starts `samples` (mono at `sampleRate`; they must outlive the voice) at `gain`, `pitch` times
    // faster (and higher). Music loops on one voice, taking over from the music before it.
    void Play(const std::vector<int16_t>& samples, int sampleRate, float gain, float pitch, Bus bus);
    // Scales a whole bus (volume and mute); the change glides over a few milliseconds.
    void SetBusGain(Bus bus, float gain);
    // Writes `frames` frames of `channels` interleaved samples, the same mix in every channel.
    void Mix(int16_t* out, int frames, int channels);

    // Voices sounding on `bus`, not counting those fading out.
    int Sounding(Bus bus) const;
    // The most effects that sounded at once, fading ones included.
    int PeakEffects() const { return peakEffects_; }
    // The limiter's lowest gain so far (1 when it never had to act).
    float LowestLimiterGain() const { return lowestGain_; }

private:
    struct Voice {
        const std::vector<int16_t>* samples = nullptr;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        Bus bus = Bus::Effects;
        int fadeLeft = -1;  // frames left of its fade-out; -1 while not fading
        uint64_t order = 0;
    };
    // A fading voice may still hold a slot while the next ones start.
    static constexpr int kSlots = kEffectVoices + 1 + 4;

    float Next(Voice& v);
    Voice* FreeSlot();
    float Limit(float x);

    int outputRate_;
    std::array<Voice, kSlots> voices_{};
    uint64_t played_ = 0;
    std::array<float, 2> busTarget_{1.0f, 1.0f};
    std::array<float, 2> busGain_{1.0f, 1.0f};
    float busGlide_;

    // The limiter: the delayed mix, and the gain each sample in the window would need.
    std::array<float, kLookAhead + 1> delayed_{};
    std::array<float, kLookAhead + 1> need_{};
    int head_ = 0;
    float gain_ = 1.0f;
    float release_;
    float attack_;
    float lowestGain_ = 1.0f;
    int peakEffects_ = 0;
};

}  // namespace engine
