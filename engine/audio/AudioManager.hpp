#pragma once
// The running game's sound player (the runtime's). Every play request is traced as a "sound"
// event, with or without a device.
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/SoundBank.hpp"

namespace engine {

class AudioManager {
public:
    // The manager, or null while none exists (the game skips its sound settings then).
    static AudioManager* Instance();
    // Replaces any existing manager. With `openDevice` it opens the audio device in the second frame,
    // once the first has been shown; when that fails (or without it) the manager still exists,
    // traces every play and stays silent.
    static void Create(bool openDevice);
    // Closes the device and releases the sounds; safe when none exists.
    static void Destroy();

    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Plays `name` once at `volume` (0 to 1, scaled by the master or, for music, the playlist volume),
    // `pitch` times higher (and faster); music loops until other music replaces it. An unknown name
    // is traced and otherwise ignored; a pitch other than 1 is traced with it.
    void Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f);

    // While the window is unfocused or minimised nothing is heard, music included, and what was
    // sounding stands still until the window is back (game time stops meanwhile too).
    void SetWindowAway(bool away);
    bool WindowAway() const { return away_; }

    // Muting silences what plays and what is played later; the volumes stay as they are to return to.
    void MuteEverything();
    void UnmuteEverything();
    bool IsMuted() const { return muted_; }

    // Sound-effect volume, 0 to 1 (clamped; NaN is ignored). Applies to sounds already playing too.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }
    // Music volume, 0 to 1 (clamped; NaN is ignored).
    void SetPlaylistMasterVolume(float volume);
    float PlaylistMasterVolume() const { return playlistVolume_; }

    // How many times the known sound `name` was requested since the manager was created.
    int PlayCount(const std::string& name) const;
    // Whether sound actually reaches an audio device.
    bool HasDevice() const { return device_ != nullptr; }
    // "Background" is the music: it loops under the playlist volume, quieter than the effects.
    static bool IsMusic(const std::string& name);

private:
    struct Device;

    explicit AudioManager(bool openDevice);
    void OpenDevice();
    // Makes every sound of the bank on a thread of its own (with a device, where there are threads).
    void StartSynthesis();
    void ApplyVolumes();

    SoundBank bank_;
    std::unique_ptr<Device> device_;
    std::thread synthesis_;  // makes the bank's sounds once the device is open
    // False once the manager is gone: the frame job that opens the device (and, where there are no
    // threads, makes the sounds) then ends.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<std::string, int> playCounts_;
    bool muted_ = false;
    bool away_ = false;
    float masterVolume_ = 1.0f;
    float playlistVolume_ = 1.0f;
};

}  // namespace engine
