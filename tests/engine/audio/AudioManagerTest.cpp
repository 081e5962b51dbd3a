/*
 * Checks the audio manager by what can be observed without listening: the trace line of each play
 * request, the play counts, the volumes and what is written to stderr. Most tests create it
 * without a device; the last two ask for one and run frames, since the device opens from the
 * runtime's frames and not in Create. A trace recorder is made before the plays it has to hear.
 * The manager is a single global instance, so the fixture destroys it after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/audio/AudioManager.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"

namespace {

using engine::AudioManager;

class AudioManagerTest : public ::testing::Test {
protected:
    engine::Runtime rt;  // the manager is the runtime's
    // Runs even when an assertion has ended the test early, and before rt is destroyed. The driver
    // variable belongs to the whole process, so the name of a missing driver must not leak into a
    // later test.
    void TearDown() override {
        AudioManager::Destroy();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// Counts newline characters, so a last line without one is not counted.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST_F(AudioManagerTest, ExistsOnlyBetweenCreateAndDestroy) {
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_FALSE(audio->IsMuted());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->PlaylistMasterVolume(), 1.0f);
    // Headless means no audio subsystem at all.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    AudioManager::Destroy();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    // Destroying when there is no manager does nothing, which TearDown relies on after tests that
    // have already destroyed theirs.
    AudioManager::Destroy();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, CreateAgainStartsAFreshManager) {
    AudioManager::Create(false);
    AudioManager::Instance()->Play("Bomb");
    AudioManager::Instance()->MuteEverything();
    AudioManager::Instance()->SetMasterVolume(0.2f);
    // No Destroy comes first: Create itself replaces the old manager along with its counts, mute
    // and volumes. The instance is fetched again because a pointer to the old one would be stale.
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->PlayCount("Bomb"), 0);
    EXPECT_FALSE(audio->IsMuted());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
}

TEST_F(AudioManagerTest, EveryPlayRequestIsTracedAndKnownSoundsAreCounted) {
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    struct Case {
        std::string name;
        float volume;
        int counted;
    };
    // The last number is the running count for that name, so the second Bomb expects 2. An odd
    // volume, even NaN, still counts for a known sound. Unknown names stay at 0, and "bomb" shows
    // that case matters.
    const Case cases[] = {
        {"Background", 1.0f, 1},
        {"ScoreRecord", 1.0f, 1},
        {"Bomb", 0.5f, 1},
        {"Death", 1.0f, 1},
        {"Bomb", 2.0f, 2},
        {"NoSuchSound", 1.0f, 0},
        {"", 1.0f, 0},
        {"bomb", -1.0f, 0},
        {"Death", std::numeric_limits<float>::quiet_NaN(), 2},
    };
    engine::TraceRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio->Play(c.name, c.volume);
        const auto events = recorder.Events("sound");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["name"], c.name);
        EXPECT_EQ(audio->PlayCount(c.name), c.counted);
    }
    // Nine requests give nine trace lines, the unknown and empty names included.
    EXPECT_EQ(recorder.Count("sound"), static_cast<int>(std::size(cases)));
}

TEST_F(AudioManagerTest, APitchOtherThanOneIsTracedWithTheSound) {
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    // Zero can stand for "no field" because a pitch of zero is itself refused and never traced.
    const struct {
        float pitch;
        double traced;  // 0: no pitch field
    } cases[] = {{1.0f, 0.0},
                 {1.5f, 1.5},
                 {1.0594631f, 1.059},
                 {2.0f, 2.0},
                 // Nonsense plays at the sound's own pitch.
                 {0.0f, 0.0},
                 {-2.0f, 0.0},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0},
                 {std::numeric_limits<float>::infinity(), 0.0}};
    engine::TraceRecorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        audio->Play("ScoreRecord", 1.0f, c.pitch);
        const nlohmann::json e = recorder.Events("sound").back();
        EXPECT_EQ(e["name"], "ScoreRecord");
        if (c.traced == 0.0) {
            EXPECT_FALSE(e.contains("pitch"));
        } else {
            // An exact comparison works because the trace holds the pitch rounded to three
            // decimals: 1.0594631 is written as 1.059.
            EXPECT_EQ(e["pitch"].get<double>(), c.traced);
        }
    }
}

TEST_F(AudioManagerTest, MutedPlaysAreStillTraced) {
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    audio->MuteEverything();
    engine::TraceRecorder recorder;
    audio->Play("ScoreRecord");
    ASSERT_EQ(recorder.Count("sound"), 1);
    EXPECT_EQ(recorder.Events("sound")[0]["name"], "ScoreRecord");
    // Muting silences a sound but changes neither its trace line nor its count, so scripts and
    // tests see the same events either way.
    EXPECT_EQ(audio->PlayCount("ScoreRecord"), 1);
}

TEST_F(AudioManagerTest, MuteKeepsTheVolumesToReturnTo) {
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    audio->SetMasterVolume(0.3f);
    audio->SetPlaylistMasterVolume(0.6f);
    audio->MuteEverything();
    // Muting twice must not store the muted state as the volumes to return to.
    audio->MuteEverything();
    EXPECT_TRUE(audio->IsMuted());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->PlaylistMasterVolume(), 0.6f);
    // A volume set while muted is the one heard after unmuting.
    audio->SetMasterVolume(0.4f);
    EXPECT_TRUE(audio->IsMuted());
    audio->UnmuteEverything();
    EXPECT_FALSE(audio->IsMuted());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio->PlaylistMasterVolume(), 0.6f);
    // Unmuting when not muted is harmless and leaves the manager unmuted.
    audio->UnmuteEverything();
    EXPECT_FALSE(audio->IsMuted());
}

TEST_F(AudioManagerTest, VolumesAreClampedAndNaNIsIgnored) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float set;
        float expected;
    } cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
                 {7.0f, 1.0f},   {kInf, 1.0f}, {-kInf, 0.0f}};
    AudioManager::Create(false);
    AudioManager* audio = AudioManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        audio->SetMasterVolume(c.set);
        // The playlist gets the mirrored value so that the two volumes cannot be mixed up: for
        // 0.25 it is set to 0.75, and for 7 it is set to -6, which clamps to 0.
        audio->SetPlaylistMasterVolume(1.0f - c.set);
        EXPECT_FLOAT_EQ(audio->MasterVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->PlaylistMasterVolume(), std::clamp(1.0f - c.set, 0.0f, 1.0f));
    }
    audio->SetMasterVolume(0.7f);
    audio->SetPlaylistMasterVolume(0.8f);
    // NaN compares false with everything, so a plain clamp would let it through. The volumes set
    // just before have to survive it.
    audio->SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
    audio->SetPlaylistMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->PlaylistMasterVolume(), 0.8f);
}

TEST_F(AudioManagerTest, PlaysThroughADeviceAndReleasesIt) {
    // SDL's dummy driver opens like a real device but needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The second round shows that the first released the device fully enough for it to open again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Capturing lasts until after Destroy, so a warning from opening, playing or closing fails
        // the round.
        testing::internal::CaptureStderr();
        AudioManager::Create(true);
        AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        // The device opens in the second frame, once the first has been shown.
        EXPECT_FALSE(audio->HasDevice());
        rt.RunFrame(engine::Runtime::kFixedDelta);
        EXPECT_FALSE(audio->HasDevice());
        rt.RunFrame(engine::Runtime::kFixedDelta);
        EXPECT_TRUE(audio->HasDevice());
        engine::TraceRecorder recorder;
        audio->Play("Background");
        // More effects than there are channels: the oldest give way.
        for (int i = 0; i < 20; ++i) audio->Play(i % 2 ? "Bomb" : "ScoreRecord", 0.05f * i);
        audio->MuteEverything();
        audio->Play("Death");
        audio->SetMasterVolume(0.5f);
        audio->SetPlaylistMasterVolume(0.25f);
        audio->UnmuteEverything();
        audio->Play("Background", std::numeric_limits<float>::quiet_NaN());
        audio->Play("NoSuchSound");
        // One Background, 20 effects, Death, Background again and NoSuchSound make 24. The
        // recorder is new in each round, so the first round's lines are not added.
        EXPECT_EQ(recorder.Count("sound"), 24);
        // The odd values of i from 1 to 19 are the Bombs. Running out of channels does not lower
        // the count.
        EXPECT_EQ(audio->PlayCount("Bomb"), 10);
        AudioManager::Destroy();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

TEST_F(AudioManagerTest, AMissingDeviceLeavesASilentManagerAndOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    AudioManager::Create(true);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // The device is tried in the second frame; the third would show a warning that repeats.
    for (int frame = 0; frame < 3; ++frame) rt.RunFrame(engine::Runtime::kFixedDelta);
    EXPECT_FALSE(audio->HasDevice());
    engine::TraceRecorder recorder;
    audio->Play("Death");
    audio->MuteEverything();
    audio->SetMasterVolume(0.5f);
    EXPECT_EQ(recorder.Count("sound"), 1);
    EXPECT_EQ(audio->PlayCount("Death"), 1);
    AudioManager::Destroy();
    // One failed opening gives one line, and the later calls on the silent manager add none.
    EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
