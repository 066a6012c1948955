// The music the scenes carry, as the sound device hears it: the menu loop under the main menu, the game
// loop under the board and back, without a restart between two loads of one scene, at the stored music
// switch's volume.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/Musicbg.h"
#include "core/MyScenes.h"
#include "core/Sound_On_Off.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioOutput.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// Hears the looping tracks and the volume each source is left at.
class MusicRecorder : public engine::AudioOutput {
  public:
    void Play(const void* source, const engine::AudioClip& clip, float v, bool loop) override {
        if (loop)
            tracks.push_back(clip.name);
        volume[source] = v;
    }
    void PlayOneShot(const void*, const engine::AudioClip&, float) override {}
    void Stop(const void*) override {}
    void SetVolume(const void* source, float v) override { volume[source] = v; }
    void SetPaused(bool) override {}

    std::vector<std::string> tracks;
    std::map<const void*, float> volume;
};

struct SceneMusic : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    MusicRecorder sound;

    void SetUp() override {
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No prompt.
        InputModeMgr::ResetForTest();
        engine::AudioOutput::SetCurrent(&sound);
    }
    void TearDown() override { engine::AudioOutput::SetCurrent(nullptr); }

    void Load(MyScenes scene) {
        engine::SceneManager::LoadScene(static_cast<int>(scene));
        app.Step(3);
    }
    void LoadBoard() {
        ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
        GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
        Load(MyScenes::GAMEPLAY);
    }
    float MusicVolume() {
        Musicbg* music = Musicbg::Instance();
        EXPECT_NE(music, nullptr);
        return music != nullptr ? sound.volume[music->GetAudioSource()] : -1.0f;
    }
};

TEST_F(SceneMusic, MenuAndBoardPlayTheirOwnLoops) {
    Load(MyScenes::MAIN_MENU);
    ASSERT_NE(Musicbg::Instance(), nullptr);
    EXPECT_EQ(sound.tracks, std::vector<std::string>{"menu_music"});
    EXPECT_FLOAT_EQ(MusicVolume(), Sound_On_Off::MUSIC_ON_VOLUME);

    LoadBoard();
    EXPECT_EQ(sound.tracks, (std::vector<std::string>{"menu_music", "game_music"}));
    EXPECT_EQ(Musicbg::Instance()->ActivePlaylist(), Musicbg::Playlist::GAME);
    LoadBoard();  // The next board: the game loop runs on.
    EXPECT_EQ(sound.tracks.size(), 2u);

    Load(MyScenes::MAIN_MENU);
    EXPECT_EQ(sound.tracks, (std::vector<std::string>{"menu_music", "game_music", "menu_music"}));
    EXPECT_TRUE(Musicbg::Instance()->GetAudioSource()->IsPlaying());
}

TEST_F(SceneMusic, StoredSwitchOffSilencesTheMusicOnEveryScene) {
    TavrinPrefs::SetBool(Sound_On_Off::SP_MUSIC, false, true);
    Load(MyScenes::MAIN_MENU);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    LoadBoard();
    EXPECT_EQ(sound.tracks.back(), "game_music");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);

    TavrinPrefs::SetBool(Sound_On_Off::SP_MUSIC, true, true);
    Load(MyScenes::MAIN_MENU);
    EXPECT_FLOAT_EQ(MusicVolume(), Sound_On_Off::MUSIC_ON_VOLUME);
}

}  // namespace
