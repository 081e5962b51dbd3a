/*
 * Checks how stored sound settings reach the audio manager when a scene's controller starts. Each
 * test prepares the audio manager and the in-memory settings first, then calls StartController,
 * whose single frame lets the component apply them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioManager.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "scenes/SceneBase.hpp"

using namespace engine;

namespace {

class SceneBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::OpenInMemory();
        rt.Scenes().Register("S", [](Scene&) {});
        rt.Scenes().LoadScene("S");
    }
    // The audio manager is reached through a static Instance, not owned by the fixture, so it is
    // removed here to keep it out of the next test.
    void TearDown() override { AudioManager::Destroy(); }
    void StartController() {
        rt.CreateObject("Controller")->AddComponent<Tarvel::SceneBase>();
        rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
    // Bound before SetUp opens the settings, so it relies on OpenInMemory keeping the same object.
    Settings& settings = Settings::Current();
};

TEST_F(SceneBaseTest, FirstLaunchWritesSoundOnAndLeavesMuteAlone) {
    AudioManager::Create(false);
    AudioManager::Instance()->MuteEverything();  // neither mute nor unmute is applied
    AudioManager::Instance()->SetMasterVolume(0.3f);
    StartController();
    // The default of -1 tells a missing key from a stored 0, so this holds only if 0 was written.
    EXPECT_EQ(settings.GetInt("soundplay", -1), 0);
    EXPECT_TRUE(AudioManager::Instance()->IsMuted());
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->PlaylistMasterVolume(), 1.0f);
}

TEST_F(SceneBaseTest, StoredSoundSettingsApplyAtEveryStart) {
    struct Case {
        int soundplay;
        bool muted;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{-5, true}}) {
        AudioManager::Create(false);
        // Muting first makes the start lift the mute itself. The -5 case shows that 1 is not the
        // only value that mutes.
        if (!c.muted) AudioManager::Instance()->MuteEverything();
        settings.SetInt("soundplay", c.soundplay);
        settings.SetFloat("soundvolume", 0.25f);
        StartController();
        EXPECT_EQ(AudioManager::Instance()->IsMuted(), c.muted) << c.soundplay;
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MasterVolume(), 0.25f);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->PlaylistMasterVolume(), 0.25f);
    }
}

TEST_F(SceneBaseTest, WithoutAnAudioManagerNothingIsReadOrWritten) {
    AudioManager::Destroy();
    TraceRecorder trace;
    StartController();
    EXPECT_FALSE(settings.HasKey("soundplay"));
    EXPECT_EQ(trace.Count("settings_write"), 0);
}

}  // namespace
