/*
 * Judges the synthesized sounds by measuring their samples. Root mean square stands for loudness
 * and the rate of zero crossings for pitch, and comparing quarters of a sound shows how either
 * changes over time. Most tests share one bank; those on repeatability and threads build their
 * own, so that its sounds have to be made anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundBank.hpp"

namespace {

using engine::SoundBank;
using Samples = std::span<const int16_t>;

// Summed as double because the squares of 16-bit samples would overflow an int after a few loud
// ones. Empty input gives 0 and avoids dividing by zero.
double Rms(Samples s) {
    double sum = 0.0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Sign changes per second: for a tone, twice its dominant frequency.
double ZeroCrossingRate(Samples s) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        // Zero counts as positive, so a wave that only touches zero from above makes no crossing.
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    return s.empty() ? 0.0 : crossings * static_cast<double>(SoundBank::kSampleRate) / s.size();
}

// A view into the bank's samples, not a copy; index runs from 0 to 3. The division drops up to
// three samples at the end: 10 samples give quarters of 2, starting at 0, 2, 4 and 6.
Samples Quarter(const std::vector<int16_t>& samples, int index) {
    const size_t size = samples.size() / 4;
    return Samples(samples).subspan(size * static_cast<size_t>(index), size);
}

const SoundBank& Bank() {
    // Built on first use and kept until the program ends, so pointers and views into its samples
    // stay valid across tests.
    static const SoundBank bank;
    return bank;
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

const SoundCase kSounds[] = {
    {"Background", 2.0, 8.0},
    {"ScoreRecord", 0.35, 0.7},
    {"Bomb", 0.25, 0.6},
    {"Death", 0.6, 1.0},
    // A button's tick is over before the finger lifts.
    {"Click", 0.01, 0.05},
};

TEST(SoundBank, EverySoundIsAudibleCleanAndOfItsLength) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t>* samples = Bank().Samples(c.name);
        ASSERT_NE(samples, nullptr);
        const double seconds = static_cast<double>(samples->size()) / Bank().SampleRate();
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_GT(Rms(*samples), 1500.0);
        int peak = 0;
        // Widened to int first, so -32768 becomes 32768 and fails the limit below.
        for (int16_t v : *samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Full scale would mean the synthesis saturated.
        EXPECT_LT(peak, 32767);
        // Envelopes bring both ends to silence, so starting or stopping does not click.
        EXPECT_LT(std::abs(samples->front()), 100);
        EXPECT_LT(std::abs(samples->back()), 100);
    }
}

TEST(SoundBank, NamesItsSoundsAndNothingElse) {
    EXPECT_EQ(Bank().Names(),
              (std::vector<std::string>{"Background", "Bomb", "Click", "Death", "ScoreRecord", "Sting"}));
    EXPECT_EQ(Bank().Samples("Explosion"), nullptr);
    EXPECT_EQ(Bank().Samples(""), nullptr);
    EXPECT_EQ(Bank().SampleRate(), 44100);
}

TEST(SoundBank, BackgroundIsTheLongest) {
    const size_t background = Bank().Samples("Background")->size();
    for (const std::string& name : Bank().Names()) {
        if (name != "Background") {
            // More than three times the length of each other sound, not merely longer.
            EXPECT_GT(background, Bank().Samples(name)->size() * 3) << name;
        }
    }
}

TEST(SoundBank, SynthesisIsDeterministic) {
    const SoundBank other;
    for (const std::string& name : Bank().Names())
        EXPECT_EQ(*Bank().Samples(name), *other.Samples(name)) << name;
}

// Sounds are made on first use, maybe by the audio manager's thread while the game asks for one:
// threads asking at once, in another order, get one copy each and the same samples.
TEST(SoundBank, SoundsMadeByThreadsAtOnceAreTheSame) {
    // The shared bank may already hold its sounds from earlier tests, which would leave the
    // threads nothing to make.
    const SoundBank fresh;
    std::vector<std::string> names = fresh.Names();
    // Sized before the threads start and never resized after, and each thread appends only to its
    // own inner vector, so the test needs no lock.
    std::vector<std::vector<const std::vector<int16_t>*>> got(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < names.size(); ++i) {
                // Each thread starts one name further on and wraps round: with six names, thread 3
                // asks for 3, 4, 5, 0, 1, 2. The check below uses the same formula to find which
                // name got[t][i] belongs to.
                const std::string& name = names[(i + t) % names.size()];
                got[t].push_back(fresh.Samples(name));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < got.size(); ++t) {
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[(i + t) % names.size()];
            EXPECT_TRUE(fresh.Has(name));
            ASSERT_NE(got[t][i], nullptr) << name;
            // Compares pointers: all threads must have been given the one stored copy. The next
            // check compares the samples themselves with another bank's.
            EXPECT_EQ(got[t][i], fresh.Samples(name)) << name;
            EXPECT_EQ(*got[t][i], *Bank().Samples(name)) << name;
        }
    }
    EXPECT_FALSE(fresh.Has("Explosion"));
}

TEST(SoundBank, DeathFallsInPitch) {
    const auto& death = *Bank().Samples("Death");
    // The first quarter has to cross zero over 1.5 times as often as the last: against 600
    // crossings a second it needs more than 900.
    EXPECT_GT(ZeroCrossingRate(Quarter(death, 0)), 1.5 * ZeroCrossingRate(Quarter(death, 3)));
}

TEST(SoundBank, ScoreRecordRisesInPitch) {
    const auto& chime = *Bank().Samples("ScoreRecord");
    EXPECT_GT(ZeroCrossingRate(Quarter(chime, 3)), 1.5 * ZeroCrossingRate(Quarter(chime, 0)));
}

TEST(SoundBank, BombIsANoiseBurstThatDiesAway) {
    const auto& bomb = *Bank().Samples("Bomb");
    EXPECT_GT(Rms(Quarter(bomb, 0)), 5.0 * Rms(Quarter(bomb, 3)));
    EXPECT_GT(Rms(Quarter(bomb, 1)), Rms(Quarter(bomb, 3)));
    // Noise crosses zero far more often than any of the tones.
    EXPECT_GT(ZeroCrossingRate(Quarter(bomb, 0)), 6000.0);
}

TEST(SoundBank, TonesStayInAMusicalRange) {
    for (const char* name : {"Background", "ScoreRecord", "Death"}) {
        // A tone crosses zero twice a cycle, so 150 to 5000 crossings a second means about 75 to
        // 2500 Hz.
        const double rate = ZeroCrossingRate(*Bank().Samples(name));
        EXPECT_GT(rate, 150.0) << name;
        EXPECT_LT(rate, 5000.0) << name;
    }
}

}  // namespace
