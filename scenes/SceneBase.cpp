/*
 * Copies the stored mute flag and volume to the audio manager, and does nothing if there is none.
 * A missing volume counts as full.
 */
#include "scenes/SceneBase.hpp"

#include "engine/audio/AudioManager.hpp"
#include "engine/settings/Settings.hpp"

namespace Tarvel {

void SceneBase::Start() {
    engine::AudioManager* audio = engine::AudioManager::Instance();
    if (!audio) return;
    engine::Settings& settings = engine::Settings::Current();
    // Nonzero means muted. On a first run the key is written as 0 and the current mute state is
    // left alone.
    if (!settings.HasKey("soundplay")) {
        settings.SetInt("soundplay", 0);
    } else if (settings.GetInt("soundplay") != 0) {
        audio->MuteEverything();
    } else {
        audio->UnmuteEverything();
    }
    if (settings.HasKey("soundvolume")) {
        audio->SetMasterVolume(settings.GetFloat("soundvolume"));
        audio->SetPlaylistMasterVolume(settings.GetFloat("soundvolume"));
    } else {
        audio->SetMasterVolume(1.0f);
        audio->SetPlaylistMasterVolume(1.0f);
    }
}

}  // namespace Tarvel
