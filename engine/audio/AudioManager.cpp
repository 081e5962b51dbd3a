#include "engine/audio/AudioManager.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

std::unique_ptr<AudioManager> g_instance;

constexpr int kChannelCount = 16;
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A WAV file image in memory lets the mixer convert our PCM to whatever format the device took.
std::vector<uint8_t> WavImage(const std::vector<int16_t>& samples, int rate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

struct AudioManager::Device {
    std::map<std::string, Mix_Chunk*> chunks;
    // The volume each channel's sound was asked to play at, before master, playlist and mute.
    std::vector<float> requested = std::vector<float>(kChannelCount, 1.0f);

    ~Device() {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Null, with the reason in `error`, when there is no usable device.
    static std::unique_ptr<Device> Open(const SoundBank& bank, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio device (") + SDL_GetError() + "); sound is off";
            return nullptr;
        }
        if (Mix_OpenAudio(bank.SampleRate(), AUDIO_S16SYS, 2, 1024) != 0) {
            error = std::string("cannot open the audio device (") + Mix_GetError() + "); sound is off";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto device = std::make_unique<Device>();
        Mix_AllocateChannels(kChannelCount);
        Mix_ReserveChannels(1);
        Mix_GroupChannels(kMusicChannel + 1, kChannelCount - 1, kEffectsGroup);
        std::string failed;
        for (const std::string& name : bank.Names()) {
            const std::vector<uint8_t> wav =
                WavImage(*bank.Samples(name), bank.SampleRate(), bank.Channels());
            Mix_Chunk* chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (chunk) {
                device->chunks[name] = chunk;
            } else {
                failed += (failed.empty() ? "" : ", ") + name;
            }
        }
        if (!failed.empty()) error = "cannot prepare the sounds " + failed + " (" + Mix_GetError() + ")";
        return device;
    }
};

AudioManager* AudioManager::Instance() {
    return g_instance.get();
}

void AudioManager::Create(bool openDevice) {
    // The old manager must close its device before the new one opens it.
    g_instance.reset();
    g_instance.reset(new AudioManager(openDevice));
}

void AudioManager::Destroy() {
    g_instance.reset();
}

AudioManager::AudioManager(bool openDevice) {
    if (!openDevice) return;
    std::string error;
    device_ = Device::Open(bank_, error);
    if (!error.empty()) Log::Warn(error);
    ApplyVolumes();
}

AudioManager::~AudioManager() = default;

bool AudioManager::IsMusic(const std::string& name) {
    return name == "Background";
}

void AudioManager::Play(const std::string& name, float volume) {
    if (Trace::Active()) Trace::Emit("sound", {{"name", name}});
    if (!bank_.Samples(name)) return;
    ++playCounts_[name];
    if (!device_) return;
    auto it = device_->chunks.find(name);
    if (it == device_->chunks.end()) return;
    int channel = kMusicChannel;
    if (!IsMusic(name)) {
        channel = Mix_GroupAvailable(kEffectsGroup);
        if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
        if (channel < 0) return;
    }
    // The volume is set before the sound starts so its first samples play at the right level.
    device_->requested[static_cast<size_t>(channel)] = std::isnan(volume) ? 1.0f : Clamp01(volume);
    ApplyVolumes();
    Mix_PlayChannel(channel, it->second, 0);
}

void AudioManager::MuteEverything() {
    muted_ = true;
    ApplyVolumes();
}

void AudioManager::UnmuteEverything() {
    muted_ = false;
    ApplyVolumes();
}

void AudioManager::SetMasterVolume(float volume) {
    if (std::isnan(volume)) return;
    masterVolume_ = Clamp01(volume);
    ApplyVolumes();
}

void AudioManager::SetPlaylistMasterVolume(float volume) {
    if (std::isnan(volume)) return;
    playlistVolume_ = Clamp01(volume);
    ApplyVolumes();
}

int AudioManager::PlayCount(const std::string& name) const {
    auto it = playCounts_.find(name);
    return it == playCounts_.end() ? 0 : it->second;
}

void AudioManager::ApplyVolumes() {
    if (!device_) return;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const float group = channel == kMusicChannel ? playlistVolume_ : masterVolume_;
        const float level = muted_ ? 0.0f : device_->requested[static_cast<size_t>(channel)] * group;
        Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    }
}

}  // namespace engine
