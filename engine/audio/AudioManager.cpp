#include "engine/audio/AudioManager.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundNames.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

namespace {

// The manager of the current runtime: a device opened for one run is closed with it.
struct Held {
    std::unique_ptr<AudioManager> instance;
};

// The music sits well under the effects: a quiet loop behind the play, not a tune to listen to.
constexpr float kMusicLevel = 0.35f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// SDL_mixer opens the device (on every platform, the browser included) and hands its buffer to our
// mixer through the music hook; the mixer does all the mixing, so nothing is summed outside its limiter.
struct AudioManager::Device {
    std::mutex lock;  // the device's callback mixes while the game starts sounds
    Mixer mixer;
    int channels;
    // While the window is away the device gets silence and the mix stands still, to go on from
    // where it was.
    std::atomic<bool> away{false};

    Device(int rate, int outputChannels) : mixer(rate), channels(outputChannels) {}

    ~Device() {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        auto* device = static_cast<Device*>(self);
        if (device->away.load(std::memory_order_relaxed)) {
            std::memset(stream, 0, static_cast<size_t>(bytes));
            return;
        }
        const int frames = bytes / (2 * device->channels);
        std::lock_guard<std::mutex> guard(device->lock);
        device->mixer.Mix(reinterpret_cast<int16_t*>(stream), frames, device->channels);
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
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        // The rate and channel count may differ from what was asked (a browser picks its own rate);
        // the sample format may not.
        if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
            error = "the audio device took an unusable format; sound is off";
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_AllocateChannels(0);
        auto device = std::make_unique<Device>(rate, channels);
        Mix_HookMusic(&Device::Fill, device.get());
        return device;
    }
};

AudioManager* AudioManager::Instance() {
    return HasRuntime() ? Services::Get<Held>().instance.get() : nullptr;
}

void AudioManager::Create(bool openDevice) {
    std::unique_ptr<AudioManager>& held = Services::Get<Held>().instance;
    // The old manager must close its device before the new one opens it.
    held.reset();
    held.reset(new AudioManager(openDevice));
}

void AudioManager::Destroy() {
    if (HasRuntime()) Services::Get<Held>().instance.reset();
}

AudioManager::AudioManager(bool openDevice) {
    // Every name counted from the start: a sound's first play in a frame of play allocates nothing.
    for (const std::string& name : bank_.Names()) playCounts_.emplace(name, 0);
    if (!openDevice) return;
    if (!HasRuntime()) {
        OpenDevice();
        StartSynthesis();
        return;
    }
    // The device is opened in the second frame, once the first has been shown: opening it (a sound
    // server's connection, the page's audio context) is a good part of the start-up, and nothing
    // can be heard before the player's first touch anyway. Then the sounds are made, all of them
    // ahead of their first play: on a thread of their own where there are threads (a play that
    // comes first waits for its own sound only), else one a frame, so no single frame holds the
    // page up for all of them.
    std::shared_ptr<bool> alive = alive_;
    auto names = std::make_shared<std::vector<std::string>>(bank_.Names());
    Application::AddFrameJob([this, alive, names, shown = false, next = std::size_t{0}]() mutable {
        if (!*alive) return false;
        if (!shown) {
            shown = true;
            return true;
        }
        if (!device_) {
            OpenDevice();
            if (!device_) return false;  // no device: no sounds to make
            if (!platform::HasThreads()) return true;
            StartSynthesis();
            return false;
        }
        if (next >= names->size()) return false;
        bank_.Samples((*names)[next++]);
        return next < names->size();
    });
}

void AudioManager::StartSynthesis() {
    if (!device_ || !platform::HasThreads() || synthesis_.joinable()) return;
    synthesis_ = std::thread([this] {
        for (const std::string& name : bank_.Names()) bank_.Samples(name);
    });
}

void AudioManager::OpenDevice() {
    std::string error;
    device_ = Device::Open(bank_, error);
    if (!error.empty()) Log::Warn(error);
    if (device_) device_->away.store(away_, std::memory_order_relaxed);
    ApplyVolumes();
}

AudioManager::~AudioManager() {
    *alive_ = false;
    if (synthesis_.joinable()) synthesis_.join();
}

bool AudioManager::IsMusic(const std::string& name) {
    return name == sound::kBackground;
}

void AudioManager::Play(const std::string& name, float volume, float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    if (Trace::Active()) {
        if (pitch != 1.0f)
            Trace::Emit("sound", {{"name", name},
                                  {"pitch", std::round(static_cast<double>(pitch) * 1000.0) / 1000.0}});
        else
            Trace::Emit("sound", {{"name", name}});
    }
    if (!bank_.Has(name)) return;
    ++playCounts_[name];
    // Without a device nothing is heard, so the sound need not be made.
    if (!device_) return;
    const std::vector<int16_t>* samples = bank_.Samples(name);
    const Mixer::Bus bus = IsMusic(name) ? Mixer::Bus::Music : Mixer::Bus::Effects;
    std::lock_guard<std::mutex> guard(device_->lock);
    device_->mixer.Play(*samples, bank_.SampleRate(), std::isnan(volume) ? 1.0f : Clamp01(volume), pitch,
                        bus);
}

void AudioManager::SetWindowAway(bool away) {
    away_ = away;
    if (device_) device_->away.store(away, std::memory_order_relaxed);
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
    std::lock_guard<std::mutex> guard(device_->lock);
    device_->mixer.SetBusGain(Mixer::Bus::Music, muted_ ? 0.0f : playlistVolume_ * kMusicLevel);
    device_->mixer.SetBusGain(Mixer::Bus::Effects, muted_ ? 0.0f : masterVolume_);
}

}  // namespace engine
