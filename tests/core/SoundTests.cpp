// Sound effects, the music across scene loads, the two switches and the vibrator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Musicbg.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/Sound_On_Off.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/VibrationHelper.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/anim/AudioSource.h"
#include "engine/ui/Resources.h"
#include "platform/AndroidBridge.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"

namespace {

using engine::AudioClip;
using engine::Object;
using engine::SceneManager;
using Playlist = Musicbg::Playlist;

// Each scene number serves both as the key for RegisterScene and as the argument of LoadScene, so
// it is cast from the enum once here.
constexpr int kMenu = static_cast<int>(MyScenes::MAIN_MENU);
constexpr int kGame = static_cast<int>(MyScenes::GAMEPLAY);
constexpr int kEvent = static_cast<int>(MyScenes::EVENT);

// The clip names carry their playlist and position, so a test can tell from the source's clip name
// which list is playing. At 60 seconds a track outlasts the short runs below.
const std::vector<AudioClip> kMenuTracks = {{"menu_0", 60.0f}, {"menu_1", 60.0f}};
const std::vector<AudioClip> kGameTracks = {{"game_0", 60.0f}, {"game_1", 60.0f}, {"game_2", 60.0f}};
// This copy can be changed by a test. AddMusic reads it when a scene is built, so a change made
// after SetUp but before Load reaches the music object.
std::vector<AudioClip> gameTracks = kGameTracks;

// Each scene carries a music copy named as the scenes name it, wanting its own playlist.
void AddMusic(engine::Scene& scene, Playlist wanted) {
    // The playlists are set after the component is added. That is early enough because the live
    // object starts only in the next frame, which Load steps.
    Musicbg* music = scene.CreateObject("MusicMgr")->AddComponent<Musicbg>();
    music->activePlaylist = wanted;
    music->menuPlaylist = kMenuTracks;
    music->gamePlaylist = gameTracks;
}

void RegisterMusicScenes() {
    // The list outlives a single test, so it is refilled here. Otherwise the test that empties it
    // would leave later ones without game tracks.
    gameTracks = kGameTracks;
    SceneManager::RegisterScene(kMenu, "MAIN_MENU", [](engine::Scene& s) { AddMusic(s, Playlist::MENU); });
    SceneManager::RegisterScene(kGame, "GAMEPLAY", [](engine::Scene& s) { AddMusic(s, Playlist::GAME); });
    SceneManager::RegisterScene(kEvent, "EVENT", [](engine::Scene& s) { AddMusic(s, Playlist::GAME); });
}

// Every test gets its own engine and log capture. Both members exist before SetUp runs, so the
// scenes are registered with an engine already in place.
struct SoundFixture : ::testing::Test {
    engine::Headless app;
    pexla_test::LogCapture log;

    void SetUp() override {
        Tavrin::TEST_MODE = true;  // Reports go to the error log, where the tests read them.
        RegisterMusicScenes();
    }
    // The flag is static and would carry over into later tests if it were not put back.
    void TearDown() override { Tavrin::TEST_MODE = false; }
    void Load(int buildIndex) {
        SceneManager::LoadScene(buildIndex);
        app.Step(1);  // The live music object starts in the first frame.
    }
    // Both pointers are dereferenced unchecked, so call this only once a scene with music has been
    // loaded.
    static engine::AudioSource& MusicSource() { return *Musicbg::Instance()->GetAudioSource(); }
    bool Reported(const std::string& fragment) const { return log.Has(platform::LogLevel::Error, fragment); }
};

TEST_F(SoundFixture, EffectObjectIsMadeOnceFromItsTemplateAndKept) {
    SFX_Manager::Bootstrap();
    SFX_Manager* sfx = SFX_Manager::Instance();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->GetObject()->Name(), "SFXManager");
    EXPECT_EQ(sfx->audioClips.size(), 15u);
    engine::AudioSource* source = sfx->GetAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->PlayOnAwake());
    EXPECT_FALSE(source->Loop());

    // The copy has the same name as the real object. Adding the component is what destroys it, at
    // once, since no frame is stepped before the check.
    Object* copy = Object::Create("SFXManager");
    copy->AddComponent<SFX_Manager>();
    EXPECT_TRUE(copy->IsDestroyed());
    Load(kMenu);
    EXPECT_EQ(SFX_Manager::Instance(), sfx);
}

TEST_F(SoundFixture, WithoutTheTemplateABareObjectIsMade) {
    // The clearing must come before the first Instance() call. That call creates the object on
    // demand, and from then on the same one is returned.
    engine::Resources::Clear();
    SFX_Manager* sfx = SFX_Manager::Instance();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->GetObject()->Name(), "SFX_Manager");
    EXPECT_TRUE(sfx->audioClips.empty());
}

TEST_F(SoundFixture, PlayAudioPlaysOnlyClipsThatExist) {
    SFX_Manager* sfx = SFX_Manager::Instance();
    // The middle entry is a clip without a name, so index 1 is inside the list yet has nothing to
    // play.
    sfx->audioClips = {{"click", 0.1f}, {}, {"win", 1.0f}};
    engine::AudioSource& source = *sfx->GetAudioSource();

    struct Case {
        int index;
        const char* heard;  // Null: nothing.
    };
    // With three clips, 3 is the first index past the end, 15 lies far beyond it and -1 before the
    // start. These must be as silent as the nameless clip at 1.
    const Case cases[] = {{0, "click"}, {1, nullptr}, {2, "win"}, {3, nullptr}, {15, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        // The source is shared by the cases, so without this a clip heard in an earlier case would
        // be counted again.
        source.ClearPlayLog();
        sfx->PlayAudio(c.index);
        if (c.heard == nullptr) {
            EXPECT_TRUE(source.PlayLog().empty()) << c.index;
        } else {
            ASSERT_EQ(source.PlayLog().size(), 1u) << c.index;
            EXPECT_EQ(source.PlayLog().front().clip, c.heard);
            EXPECT_TRUE(source.PlayLog().front().oneShot);
        }
    }
    source.ClearPlayLog();
    SFX_Manager::PlayClick();
    sfx->PlayAudio(SFX_Manager::AudioClip::GAME_WIN);  // Index 3: past the end.
    // One entry from two calls shows that the click played and the win effect did not. The error
    // log stays empty too: a missing clip is skipped without a report.
    ASSERT_EQ(source.PlayLog().size(), 1u);
    EXPECT_EQ(source.PlayLog().front().clip, "click");
    EXPECT_TRUE(log.Lines(platform::LogLevel::Error).empty());
}

TEST_F(SoundFixture, MusicRunsOnAcrossScenesThatWantTheSamePlaylist) {
    Load(kMenu);
    Musicbg* live = Musicbg::Instance();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(MusicSource().Clip().name, "menu_0");
    EXPECT_TRUE(MusicSource().IsPlaying());
    EXPECT_TRUE(MusicSource().Loop());

    Load(kGame);
    EXPECT_EQ(Musicbg::Instance(), live);  // The scene's copy handed over its playlist and went.
    EXPECT_EQ(live->ActivePlaylist(), Playlist::GAME);
    // The game track is looked up through ClipIndex rather than by a fixed name, so the test holds
    // whichever of the three tracks was chosen.
    const std::string gameTrack = MusicSource().Clip().name;
    EXPECT_EQ(gameTrack, kGameTracks[static_cast<std::size_t>(live->ClipIndex())].name);
    // Playing for two seconds takes the play time well above zero, so a restart in the next scene
    // would show as a drop.
    app.StepSeconds(2.0);
    const std::size_t plays = MusicSource().PlayLog().size();
    const float playTime = MusicSource().PlayTime();

    Load(kEvent);
    EXPECT_EQ(MusicSource().Clip().name, gameTrack);
    EXPECT_EQ(MusicSource().PlayLog().size(), plays);  // No restart.
    EXPECT_GE(MusicSource().PlayTime(), playTime);

    Load(kMenu);
    EXPECT_EQ(MusicSource().Clip().name, "menu_0");
    // Four scenes have been loaded by now, each building its own music object. Exactly one may
    // remain among the kept objects.
    const std::vector<Object*> kept = SceneManager::KeptScene().RootObjects();
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                            [](Object* o) { return o->GetComponent<Musicbg>() != nullptr; }),
              1);
}

TEST_F(SoundFixture, StoppedMusicChangesTrackButPlaysOnlyAfterResume) {
    Load(kMenu);
    Musicbg* music = Musicbg::Instance();
    music->StopMusic();
    EXPECT_FALSE(MusicSource().IsPlaying());

    // While stopped, the change only records the wanted playlist. The source keeps its old clip
    // until ResumeMusic loads a track from the new list and starts it.
    music->ChangePlaylist(Playlist::GAME);
    EXPECT_EQ(music->ActivePlaylist(), Playlist::GAME);
    EXPECT_FALSE(MusicSource().IsPlaying());
    EXPECT_EQ(MusicSource().Clip().name, "menu_0");

    music->ResumeMusic();
    EXPECT_TRUE(MusicSource().IsPlaying());
    EXPECT_EQ(MusicSource().Clip().name, kGameTracks[static_cast<std::size_t>(music->ClipIndex())].name);
}

TEST_F(SoundFixture, AnEmptyGamePlaylistIsReportedAndStaysSilent) {
    // This has to follow SetUp, which refills the list, and precede Load, which builds the scene
    // from it.
    gameTracks.clear();
    Load(kGame);
    EXPECT_TRUE(Reported("Invalid playlist: GAME at index 0")) << "no report";
    // The music object and its source still exist with an empty list, which is why the source can
    // be asked here.
    EXPECT_FALSE(MusicSource().IsPlaying());
}

// The switches reach both sources through the managers, whatever their objects are called.
struct SwitchCase {
    bool music;
    bool sfx;
    // Expected volumes: music that is on plays at 0.8, effects at 1.0, and either one switched off
    // is at 0.
    float musicVolume;
    float sfxVolume;
};

class SoundSwitches : public SoundFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitches, StoredSwitchesSetTheVolumesWhenTheSwitchesStart) {
    const SwitchCase& c = GetParam();
    // The values are stored before the component is added, because it reads them when it starts,
    // in the step below.
    TavrinPrefs::SetBool(Sound_On_Off::SP_MUSIC, c.music, true);
    TavrinPrefs::SetBool(Sound_On_Off::SP_SOUND_FX, c.sfx, true);
    Load(kMenu);
    SFX_Manager* sfx = SFX_Manager::Instance();
    Object::Create("Settings")->AddComponent<Sound_On_Off>();
    app.Step(1);
    EXPECT_FLOAT_EQ(MusicSource().Volume(), c.musicVolume);
    EXPECT_FLOAT_EQ(sfx->GetAudioSource()->Volume(), c.sfxVolume);
    EXPECT_TRUE(MusicSource().IsPlaying());  // Muting never stops the music.
}

INSTANTIATE_TEST_SUITE_P(Sound_On_Off, SoundSwitches,
                         ::testing::Values(SwitchCase{true, true, 0.8f, 1.0f},
                                           SwitchCase{false, true, 0.0f, 1.0f},
                                           SwitchCase{true, false, 0.8f, 0.0f},
                                           SwitchCase{false, false, 0.0f, 0.0f}),
                         [](const auto& info) {
                             // Each case gets a readable, unique test name: music on with effects
                             // off becomes "MusicOnEffectsOff".
                             return std::string(info.param.music ? "MusicOn" : "MusicOff") +
                                    (info.param.sfx ? "EffectsOn" : "EffectsOff");
                         });

TEST_F(SoundFixture, FlippingASwitchAppliesAndStoresIt) {
    // Only the music switch is stored. The effects switch starts as on, so a single flip below
    // turns it off while the same flip turns music on.
    TavrinPrefs::SetBool(Sound_On_Off::SP_MUSIC, false, true);
    Load(kMenu);
    Sound_On_Off* switches = Object::Create("Settings")->AddComponent<Sound_On_Off>();
    app.Step(1);
    EXPECT_FLOAT_EQ(MusicSource().Volume(), 0.0f);

    switches->Change_Bg_Music_State();
    EXPECT_FLOAT_EQ(MusicSource().Volume(), 0.8f);  // Not full volume.
    EXPECT_TRUE(Sound_On_Off::Get_BG_Music_State());
    switches->Change_SFX_State();
    EXPECT_FLOAT_EQ(SFX_Manager::Instance()->GetAudioSource()->Volume(), 0.0f);
    EXPECT_FALSE(Sound_On_Off::Get_SFX_State());
    // Each fallback is the opposite of the expected value, so a switch that was never stored would
    // fail here instead of passing by default.
    EXPECT_TRUE(TavrinPrefs::GetBool(Sound_On_Off::SP_MUSIC, false));
    EXPECT_FALSE(TavrinPrefs::GetBool(Sound_On_Off::SP_SOUND_FX, true));
}

// A screen without music still applies the effects switch, and says why the music one was not applied.
TEST_F(SoundFixture, AMissingMusicObjectLeavesTheEffectsSwitchWorking) {
    // No scene is loaded in this test, so there is no music object when the switches start.
    TavrinPrefs::SetBool(Sound_On_Off::SP_SOUND_FX, false, true);
    Object::Create("Settings")->AddComponent<Sound_On_Off>();
    app.Step(1);
    EXPECT_FLOAT_EQ(SFX_Manager::Instance()->GetAudioSource()->Volume(), 0.0f);
    EXPECT_TRUE(log.Has(platform::LogLevel::Warning, "No music source"));
}

TEST(VibrationHelper, VibratesThroughTheDeviceVibrator) {
    // Recorded vibrations are static and shared between tests, so the list must be emptied before
    // exact contents are compared.
    platform::AndroidBridge::ResetForTest();
    VibrationHelper::Vibrate(40);
    VibrationHelper::Vibrate(120);
    EXPECT_EQ(platform::AndroidBridge::VibrationsForTest(), (std::vector<std::int64_t>{40, 120}));
}

TEST(VibrationHelper, DoesNothingWithoutAVibrator) {
    platform::AndroidBridge::ResetForTest();
    platform::Settings::SetForTest("device.hasVibrator", "false");
    VibrationHelper::Vibrate(40);
    EXPECT_TRUE(platform::AndroidBridge::VibrationsForTest().empty());
}

}  // namespace
