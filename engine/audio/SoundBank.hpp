#pragma once
// The game's sounds, synthesised once into 16-bit mono PCM so there are no asset files to lose.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SoundBank {
public:
    // Synthesises every sound; deterministic (the noise generator has a fixed seed).
    SoundBank();

    // The samples of `name` (mono, SampleRate() per second), or null for an unknown name.
    // The pointer lives as long as the bank.
    const std::vector<int16_t>* Samples(const std::string& name) const;
    int SampleRate() const { return kSampleRate; }
    int Channels() const { return 1; }
    // Every sound's name, sorted.
    std::vector<std::string> Names() const;

    static constexpr int kSampleRate = 44100;

private:
    std::map<std::string, std::vector<int16_t>> sounds_;
};

}  // namespace engine
