#pragma once
// The game's sounds, synthesised into 16-bit mono PCM so there are no asset files to lose. Each is
// made the first time its samples are asked for: a run without an audio device (headless) never
// pays for sounds nobody hears, and a game with one can make them off its start-up's path.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SoundBank {
public:
    // Knows every sound's name; synthesises none yet. Synthesis is deterministic (the noise
    // generator has a fixed seed), whatever the order the sounds are made in.
    SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The samples of `name` (mono, SampleRate() per second), synthesised on the first call; null for
    // an unknown name. Safe from several threads at once. The pointer lives as long as the bank.
    const std::vector<int16_t>* Samples(const std::string& name) const;
    // Whether `name` is a sound of the bank, without making it.
    bool Has(const std::string& name) const { return sounds_.count(name) != 0; }
    int SampleRate() const { return kSampleRate; }
    int Channels() const { return 1; }
    // Every sound's name, sorted.
    std::vector<std::string> Names() const;

    static constexpr int kSampleRate = 44100;

private:
    struct Sound {
        explicit Sound(std::vector<int16_t> (*make)()) : make(make) {}
        std::vector<int16_t> (*make)();
        mutable std::once_flag made;
        mutable std::vector<int16_t> samples;
    };
    std::map<std::string, Sound> sounds_;
};

}  // namespace engine
