/*
 * Feeds generated 16-bit samples to the software mixer and inspects the samples it returns, with
 * no audio device involved. Tones serve to measure frequency, length and exact copies, while
 * constant levels make gains and sudden steps easy to see. A test starts voices with Play, pulls
 * output through Mix, and compares it with the input shifted by the limiter's look-ahead. The
 * mixer keeps its position between pulls, so successive outputs join into one continuous signal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/audio/Mixer.hpp"

namespace {

using engine::Mixer;
using Bus = Mixer::Bus;

// Rate of the generated samples. MixFor also turns seconds into frames with it, so a mixer passed
// there must be built at this rate.
constexpr int kRate = 44100;

// Makes a sine that starts at zero, with peak as a fraction of full scale: 0.5 reaches about
// 16384. Peak must not exceed 1, or the samples no longer fit 16 bits.
std::vector<int16_t> Tone(double frequency, double seconds, double peak) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(
            peak * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate)));
    return out;
}

// Makes a flat signal: a level of 0.1 gives samples of 3277.
std::vector<int16_t> Constant(double seconds, double level) {
    return std::vector<int16_t>(static_cast<size_t>(seconds * kRate),
                                static_cast<int16_t>(std::lround(level * 32767.0)));
}

// Pulls the next stretch of output, interleaved when there are several channels. The mixer carries
// on from where the last call stopped.
std::vector<int16_t> MixFor(Mixer& mixer, double seconds, int channels = 1) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * static_cast<size_t>(channels));
    // In device-sized buffers, as the audio callback asks for them.
    const int frames = static_cast<int>(out.size()) / channels;
    // The last buffer may be short: 0.1 s is 4410 frames, pulled as four buffers of 1024 and one
    // of 314. Offsets count samples, hence the factor of channels.
    for (int done = 0; done < frames; done += 1024)
        mixer.Mix(out.data() + static_cast<size_t>(done * channels), std::min(1024, frames - done), channels);
    return out;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Counts sign changes between neighbours within the range, treating zero as positive. A sine gives
// two per period, so callers halve the result to get cycles.
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Rounded up, so a sample that rounding lifts to the next whole step still passes.
const int kCeiling = static_cast<int>(std::ceil(Mixer::kCeiling * 32767.0));

TEST(Mixer, NoPileOfSoundsGoesAboveTheCeiling) {
    const std::vector<int16_t> loud = Tone(440.0, 0.5, 0.95);
    const std::vector<int16_t> low = Tone(55.0, 2.0, 0.95);
    const struct {
        const char* name;
        int count;
        double spacing;  // seconds between starts
    } cases[] = {
        {"two at once", 2, 0.0},           {"eight at once", 8, 0.0},        {"forty at once", 40, 0.0},
        {"a burst every 10 ms", 30, 0.01}, {"a burst every 0.1 s", 12, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        mixer.Play(low, kRate, 1.0f, 1.0f, Bus::Music);
        std::vector<int16_t> all;
        for (int i = 0; i < c.count; ++i) {
            // Pitches cycle through 1.0, 1.1 and 1.2, so the copies are not all identical and
            // their peaks line up differently over time.
            mixer.Play(loud, kRate, 1.0f, 1.0f + 0.1f * static_cast<float>(i % 3), Bus::Effects);
            // With a spacing, output is pulled between starts: 0.01 s is 441 frames. With none,
            // all the sounds start before a single sample is mixed, which is the hardest case for
            // the limiter.
            if (c.spacing > 0.0) {
                const std::vector<int16_t> part = MixFor(mixer, c.spacing);
                all.insert(all.end(), part.begin(), part.end());
            }
        }
        const std::vector<int16_t> rest = MixFor(mixer, 1.0);
        all.insert(all.end(), rest.begin(), rest.end());
        EXPECT_LE(Peak(all), kCeiling);
        // Turned down, not silenced: the pile is still heard near the ceiling.
        EXPECT_GT(Peak(all), kCeiling * 3 / 4);
        // The peak count may pass the voice limit by up to four, while the number sounding
        // afterwards may not pass it at all.
        EXPECT_LE(mixer.PeakEffects(), Mixer::kEffectVoices + 4);
        EXPECT_LE(mixer.Sounding(Bus::Effects), Mixer::kEffectVoices);
    }
}

TEST(Mixer, ASoundUnderTheCeilingComesOutAsItWent) {
    const std::vector<int16_t> tone = Tone(660.0, 0.3, 0.7);
    Mixer mixer(kRate);
    mixer.Play(tone, kRate, 1.0f, 1.0f, Bus::Effects);
    const std::vector<int16_t> out = MixFor(mixer, 0.5);
    // Only the limiter's look-ahead delays it; nothing is turned down or reshaped.
    for (size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(out[i + Mixer::kLookAhead], tone[i]) << i;
    // Compared exactly: the gain must not have dipped even slightly at any point.
    EXPECT_EQ(mixer.LowestLimiterGain(), 1.0f);
    for (size_t i = tone.size() + Mixer::kLookAhead; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(Mixer, PitchAndTheDeviceRateChangeSpeedAndFrequency) {
    const std::vector<int16_t> tone = Tone(500.0, 0.4, 0.5);
    // Expected length is the tone's 0.4 s divided by the pitch, and expected frequency is 500 Hz
    // times it: pitch 1.5 gives 0.267 s at 750 Hz. A device rate of 48000 alone must change
    // neither. The third row is seven semitones up, a factor of about 1.4983.
    const struct {
        float pitch;
        int outputRate;
        double seconds;    // how long it sounds at the device's rate
        double frequency;  // what the device plays
    } cases[] = {
        {1.0f, kRate, 0.4, 500.0},
        {2.0f, kRate, 0.2, 1000.0},
        {std::pow(2.0f, 7.0f / 12.0f), kRate, 0.4 / 1.4983, 749.2},
        {1.0f, 48000, 0.4, 500.0},
        {1.5f, 48000, 0.4 / 1.5, 750.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        SCOPED_TRACE(c.outputRate);
        Mixer mixer(c.outputRate);
        mixer.Play(tone, kRate, 1.0f, c.pitch, Bus::Effects);
        // One second at the device's own rate, longer than any case sounds. MixFor is not used
        // because it counts in kRate.
        std::vector<int16_t> out(static_cast<size_t>(c.outputRate));
        mixer.Mix(out.data(), static_cast<int>(out.size()), 1);
        // The last non-zero sample marks the end; zeros inside the tone do not matter because
        // later samples overwrite the result.
        size_t last = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != 0) last = i;
        EXPECT_NEAR(static_cast<double>(last - Mixer::kLookAhead) / c.outputRate, c.seconds, 0.002);
        const size_t span = static_cast<size_t>(c.seconds * c.outputRate);
        // Two crossings make a cycle: 1000 Hz for 0.2 s gives about 400, and 400 / 2 / 0.2 is 1000
        // again.
        const double measured = Crossings(out, Mixer::kLookAhead, Mixer::kLookAhead + span) / 2.0 / c.seconds;
        EXPECT_NEAR(measured, c.frequency, c.frequency * 0.01);
    }
}

TEST(Mixer, MusicLoopsAndEffectsEnd) {
    const std::vector<int16_t> music = Tone(220.0, 0.25, 0.3);
    const std::vector<int16_t> effect = Tone(880.0, 0.1, 0.3);
    Mixer mixer(kRate);
    mixer.Play(music, kRate, 1.0f, 1.0f, Bus::Music);
    mixer.Play(effect, kRate, 1.0f, 1.0f, Bus::Effects);
    // Four music passes of 0.25 s end at 1.0 s, and the extra 0.1 s leaves room for the look-ahead
    // delay. The effect is long over by the fourth pass, so that pass can be compared with the
    // music alone.
    const std::vector<int16_t> out = MixFor(mixer, 1.1);
    EXPECT_EQ(mixer.Sounding(Bus::Music), 1);
    EXPECT_EQ(mixer.Sounding(Bus::Effects), 0);
    // The fourth pass of the loop is the first one again, sample for sample.
    const size_t pass = music.size();
    for (size_t i = 0; i < pass; ++i) ASSERT_EQ(out[Mixer::kLookAhead + 3 * pass + i], music[i]) << i;
    // New music takes over: one music voice, never two.
    mixer.Play(music, kRate, 1.0f, 1.0f, Bus::Music);
    // Started twice with no mixing in between, so the replaced voice must stop counting at once,
    // not after the next buffer.
    mixer.Play(music, kRate, 1.0f, 1.0f, Bus::Music);
    EXPECT_EQ(mixer.Sounding(Bus::Music), 1);
}

TEST(Mixer, BusGainsScaleTheirOwnBusAndMuteGlides) {
    const std::vector<int16_t> level = Constant(2.0, 0.5);
    Mixer mixer(kRate);
    mixer.Play(level, kRate, 1.0f, 1.0f, Bus::Music);
    mixer.Play(level, kRate, 0.5f, 1.0f, Bus::Effects);
    mixer.SetBusGain(Bus::Music, 0.4f);
    std::vector<int16_t> out = MixFor(mixer, 0.2);
    // Music gives 0.5 * 0.4 and the effect 0.5 * 0.5, together 0.45 of full scale or 14745. The
    // last sample is read so that any glide to the new gain is over.
    EXPECT_NEAR(out.back(), std::lround((0.5 * 0.4 + 0.5 * 0.5) * 32767.0), 2);

    mixer.SetBusGain(Bus::Music, 0.0f);
    mixer.SetBusGain(Bus::Effects, 0.0f);
    out = MixFor(mixer, 0.2);
    EXPECT_EQ(out.back(), 0);
    // A mute fades over milliseconds rather than cutting (which would click).
    int largestStep = 0;
    for (size_t i = 1; i < out.size(); ++i)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
    // A hard cut would be one step of about 14745. Steps below 300 mean the fade takes at least 50
    // samples.
    EXPECT_LT(largestStep, 300);
}

TEST(Mixer, AVoiceThatGivesWayFadesOutInsteadOfStopping) {
    // Steady levels make any cut show up as a step between two samples.
    const std::vector<int16_t> level = Constant(1.0, 0.1);
    Mixer mixer(kRate);
    for (int i = 0; i < Mixer::kEffectVoices; ++i) mixer.Play(level, kRate, 1.0f, 1.0f, Bus::Effects);
    // Mixed before the extra sound starts, so that every voice is at its steady level and the only
    // later change is the one giving way.
    const std::vector<int16_t> before = MixFor(mixer, 0.1);
    const std::vector<int16_t> silent(static_cast<size_t>(kRate), 0);
    // One more starts silent: the oldest must give way, and that is all that changes.
    mixer.Play(silent, kRate, 1.0f, 1.0f, Bus::Effects);
    const std::vector<int16_t> after = MixFor(mixer, 0.1);
    EXPECT_EQ(mixer.Sounding(Bus::Effects), Mixer::kEffectVoices);
    // Begins with the step across the two pulls, where an abrupt cut could otherwise go unseen.
    int largestStep = std::abs(after.front() - before.back());
    for (size_t i = 1; i < after.size(); ++i)
        largestStep = std::max(largestStep, std::abs(after[i] - after[i - 1]));
    // One voice's level of about 3277 spread over kFadeFrames is the steepest step a straight fade
    // needs; the 2 allows for rounding.
    EXPECT_LE(largestStep, static_cast<int>(0.1 * 32767 / Mixer::kFadeFrames) + 2);
    EXPECT_NEAR(after.back(), before.back() * (Mixer::kEffectVoices - 1) / Mixer::kEffectVoices, 20);
}

TEST(Mixer, EveryChannelGetsTheSameMix) {
    const std::vector<int16_t> tone = Tone(300.0, 0.1, 0.5);
    for (int channels : {1, 2, 6}) {
        SCOPED_TRACE(channels);
        Mixer mixer(kRate);
        mixer.Play(tone, kRate, 1.0f, 1.0f, Bus::Effects);
        const std::vector<int16_t> out = MixFor(mixer, 0.1, channels);
        for (size_t frame = 0; frame < out.size() / static_cast<size_t>(channels); ++frame) {
            for (int c = 1; c < channels; ++c)
                ASSERT_EQ(out[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)],
                          out[frame * static_cast<size_t>(channels)]);
        }
        // Channels that are all silent would also match each other, so the tone must be present
        // near its peak of 16384.
        EXPECT_GT(Peak(out), 16000);
    }
}

TEST(Mixer, NonsenseRequestsAreSafe) {
    const std::vector<int16_t> tone = Tone(300.0, 0.1, 0.5);
    const std::vector<int16_t> empty;
    Mixer mixer(kRate);
    // Empty samples and a source rate of zero start no voice at all.
    mixer.Play(empty, kRate, 1.0f, 1.0f, Bus::Effects);
    mixer.Play(tone, 0, 1.0f, 1.0f, Bus::Effects);
    EXPECT_EQ(mixer.Sounding(Bus::Effects), 0);
    // Bad volumes and pitches, by contrast, still start a voice. The three are counted before any
    // mixing, as a pitch of 1e9 could run through its samples at once.
    mixer.Play(tone, kRate, NAN, NAN, Bus::Effects);
    mixer.Play(tone, kRate, 7.0f, -3.0f, Bus::Effects);
    mixer.Play(tone, kRate, 1.0f, 1e9f, Bus::Effects);
    mixer.SetBusGain(Bus::Effects, NAN);
    EXPECT_EQ(mixer.Sounding(Bus::Effects), 3);
    EXPECT_LE(Peak(MixFor(mixer, 0.2)), kCeiling);
}

}  // namespace
