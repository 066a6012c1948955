// The game's own pictures and sounds: every SVG source becomes a PNG of the manifest's size, the sprite set
// covers the names the screens load, every effect and track is a WAV that sounds (not silent, no click at
// the start), and the SDL2_mixer output plays sources at their volume, or stays silent with one log line
// when there is no sound device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SFX_Manager.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/anim/AudioSource.h"
#include "engine/audio/AudioOutput.h"
#include "engine/render/ArtCatalog.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/ui/Resources.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/render/RenderSupport.h"

namespace {

// Walks the source folder rather than the catalogue, so a source that never became a picture is
// found. Comparing the two totals afterwards catches the opposite case, a catalogue entry with no
// source.
TEST(Art, EverySourceBecomesAPictureOfItsManifestSize) {
    const std::size_t count = engine::ArtCatalog::Load(PEXLA_ART_DIR);
    std::size_t sources = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PEXLA_ART_SOURCE_DIR)) {
        if (entry.path().extension() != ".svg")
            continue;
        ++sources;
        // The sprite's key is its path below the source folder without the extension:
        // Sprites/keypad/undo.svg becomes "Sprites/keypad/undo".
        const std::string path =
            std::filesystem::relative(entry.path(), PEXLA_ART_SOURCE_DIR).replace_extension().string();
        const engine::Sprite sprite = engine::Resources::LoadSprite(path);
        ASSERT_FALSE(sprite.IsEmpty()) << path;
        SDL_Surface* png = IMG_Load(engine::ArtCatalog::PictureFile(path).c_str());
        ASSERT_NE(png, nullptr) << path;
        // The PNG is decoded from disk apart from the sprite, so a picture drawn at another size
        // than the one the catalogue gives is caught here.
        EXPECT_EQ(static_cast<float>(png->w), sprite.Width()) << path;
        EXPECT_EQ(static_cast<float>(png->h), sprite.Height()) << path;
        SDL_FreeSurface(png);
    }
    EXPECT_EQ(count, sources);
    // What the board, the keypad, the menus and their dialogs load by path.
    std::vector<std::string> needed = {"Sprites/board/board",
                                       "Sprites/board/grid",
                                       "Sprites/board/cell",
                                       "Sprites/panels/panel",
                                       "Sprites/buttons/button",
                                       "Sprites/keypad/key",
                                       "Sprites/keypad/undo",
                                       "Sprites/keypad/eraser",
                                       "Sprites/keypad/note_on",
                                       "Sprites/keypad/note_off",
                                       "Sprites/keypad/hint",
                                       "Sprites/General/star",
                                       "Sprites/General/heart",
                                       "Sprites/General/heart_empty",
                                       "Sprites/General/gem",
                                       "Sprites/buttons/classic",
                                       "Sprites/buttons/map",
                                       "Sprites/buttons/notification_on",
                                       "Sprites/buttons/notification_off",
                                       "Sprites/buttons/backgrounds/menu_square_teal",
                                       "Sprites/buttons/backgrounds/menu_square_teal_cooldown",
                                       "Sprites/buttons/backgrounds/menu_vertical",
                                       "Sprites/buttons/backgrounds/menu_vertical_disabled",
                                       "Sprites/medals/medal_00_disabled",
                                       "Sprites/avatar/avatar00"};
    for (int d = 1; d <= 9; ++d)
        needed.push_back("Sprites/keypad/digit_" + std::to_string(d));
    // Each of the seven days needs two pictures, one per state, which adds 14 names.
    for (int d = 1; d <= 7; ++d) {
        needed.push_back("Sprites/buttons/daily_prize_" + std::to_string(d) + "_on");
        needed.push_back("Sprites/buttons/daily_prize_" + std::to_string(d) + "_off");
    }
    // An expectation and not an assertion, so one run lists all missing names.
    for (const std::string& path : needed)
        EXPECT_TRUE(engine::Resources::HasSprite(path)) << path;
    // The panel is stretched to many sizes; without a border its corners would be stretched along
    // with it.
    EXPECT_FALSE(engine::Resources::LoadSprite("Sprites/panels/panel").Border().IsZero());
}

// The samples of a WAV as -1..1, or nothing.
std::vector<float> ReadWav(const std::filesystem::path& file) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // A file that cannot be read gives an empty list, which the callers' checks turn into a
    // failure.
    if (SDL_LoadWAV(file.c_str(), &spec, &data, &bytes) == nullptr)
        return {};
    std::vector<float> samples;
    // Only signed 16-bit little-endian samples are read. Another format also leaves the list
    // empty, so it fails the test instead of being misread.
    if (spec.format == AUDIO_S16LSB) {
        const auto* s = reinterpret_cast<const Sint16*>(data);
        // The length is in bytes and a sample takes two. Dividing by 32768 maps the lowest value,
        // -32768, to exactly -1, and the highest, 32767, to just under 1.
        for (Uint32 i = 0; i < bytes / 2; ++i)
            samples.push_back(static_cast<float>(s[i]) / 32768.0f);
    }
    SDL_FreeWAV(data);
    return samples;
}

TEST(Sound, EveryEffectAndTrackIsAWavThatSounds) {
    engine::Headless app;
    SFX_Manager* sfx = SFX_Manager::Instance();
    ASSERT_NE(sfx, nullptr);
    std::vector<std::string> names;
    for (const engine::AudioClip& clip : sfx->audioClips)
        names.push_back(clip.name);
    // Fixes the number of effects the manager lists; adding or removing one means changing it
    // here. The two music tracks are not among them and are appended after the count.
    EXPECT_EQ(names.size(), 15u);
    names.push_back("menu_music");
    names.push_back("game_music");
    for (const std::string& name : names) {
        const std::vector<float> samples = ReadWav(std::filesystem::path(PEXLA_SOUND_DIR) / (name + ".wav"));
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0;
        for (float v : samples)
            peak = std::max(peak, std::fabs(v));
        // The loudest sample must pass about a third of full scale, which a silent or nearly
        // silent file cannot do.
        EXPECT_GT(peak, 0.3f) << name;
        if (name.ends_with("_music")) {
            // A loop: its end runs on into its start without a jump.
            EXPECT_LT(std::fabs(samples.front() - samples.back()), 0.05f) << name;
        } else {
            EXPECT_LT(std::fabs(samples.front()), 0.05f) << name;  // No click at the start...
            EXPECT_LT(std::fabs(samples.back()), 0.05f) << name;   // ...nor at the end.
        }
    }
    // Music loops for a while; effects stay short.
    EXPECT_GT(ReadWav(std::filesystem::path(PEXLA_SOUND_DIR) / "menu_music.wav").size(), 44100u * 15);
    // At 44100 samples a second, the limit here is 11025 samples, a quarter of a second of one
    // channel. The music's limit above is 661500 samples, fifteen seconds.
    EXPECT_LT(ReadWav(std::filesystem::path(PEXLA_SOUND_DIR) / "click.wav").size(), 44100u / 4);
}

TEST(Sound, TheMixerPlaysSourcesAtTheirVolume) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Headless app;
    // SDL picks its audio driver when sound is opened, so the variable has to be set before this
    // line. The dummy driver lets the mixer run on a machine without a sound device.
    engine::SdlAudio audio(PEXLA_SOUND_DIR);
    ASSERT_TRUE(audio.IsOpen());
    // From here on the sources play through this mixer, whose channels the test can then inspect.
    engine::AudioOutput::SetCurrent(&audio);
    engine::Object* o = engine::Object::Create("Music");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->SetClip({"menu_music", 20.0f});
    source->Play();
    // Searches all channels, because the test does not rely on which one a source was given. A
    // volume of -1 asks Mix_Volume for the current value without changing it.
    auto playingAt = [](int volume) {
        for (int ch = 0; ch < engine::SdlAudio::kChannels; ++ch) {
            if (Mix_Playing(ch) != 0 && Mix_Volume(ch, -1) == volume)
                return true;
        }
        return false;
    };
    // MIX_MAX_VOLUME is 128, so a source at 0.5 plays at 64.
    EXPECT_TRUE(playingAt(MIX_MAX_VOLUME / 2));
    source->SetMute(true);
    // Muting keeps the channel playing at volume 0, so unmuting resumes the sound rather than
    // starting it again.
    EXPECT_TRUE(playingAt(0));
    source->SetMute(false);
    source->PlayOneShot({"click", 0.08f}, 0.5f);
    // A one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25, which is 32 of 128. It is
    // told from the music, still at 64, by this value.
    EXPECT_TRUE(playingAt(MIX_MAX_VOLUME / 4));
    source->Stop();
    // Stop ends the looping clip and the one-shot alike, so neither volume is found any more.
    EXPECT_FALSE(playingAt(MIX_MAX_VOLUME / 2));
    EXPECT_FALSE(playingAt(MIX_MAX_VOLUME / 4));
    // The mixer is a local object; the global output must let go of it before it is destroyed at
    // the end of the test.
    engine::AudioOutput::SetCurrent(nullptr);
}

TEST(Sound, NoDeviceMeansSilenceAndOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Created before the mixer, so that a line logged while the mixer opens is captured.
    pexla_test::ReportLog log;
    engine::SdlAudio audio(PEXLA_SOUND_DIR);
    EXPECT_FALSE(audio.IsOpen());
    audio.Play(&audio, {"click", 0.08f}, 1.0f, false);  // Ignored.
    // Counted after Play as well, so the test also shows that playing on a closed mixer adds no
    // second line.
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const std::string& l) { return l.find("no sound device") != std::string::npos; }),
        1);
}

}  // namespace

namespace {

// Lays all pictures of the manifest out on one grey sheet, paints once, then looks in each cell
// for pixels that are no longer grey. A picture that loads but is blank is found this way.
TEST(Art, EveryPictureDrawsSomethingVisible) {
    engine::Headless app;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    // At this size a reference unit is exactly one pixel, so the cell positions below serve both
    // for placing and for counting.
    pexla_test::Shot shot(1080, 1920);
    engine::Object* canvas = pexla_test::MakeCanvas();
    // Mid grey, so that black and white pictures both stand out from it.
    pexla_test::Box(canvas, "Background", 0, 0, 1080, 1920, engine::Color(0.5f, 0.5f, 0.5f));
    std::vector<std::string> paths;
    std::ifstream manifest(std::filesystem::path(PEXLA_ART_DIR) / "sprites.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        // The name runs up to the first space; a line without a space is taken whole. Blank lines
        // and those starting with # are skipped.
        if (!line.empty() && line[0] != '#')
            paths.push_back(line.substr(0, line.find(' ')));
    }
    // Ten columns of 108 fill the width of 1080. The height of 1920 takes 17 whole rows, room for
    // 170 pictures.
    constexpr int kColumns = 10;
    constexpr float kCell = 108.0f;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const float x = static_cast<float>(i % kColumns) * kCell;
        // Rows run down from the top while y counts up from the bottom. Picture 0 has its cell's
        // lower edge at 1920 - 108 = 1812, and picture 10 starts the second row at 1704.
        const float y = 1920.0f - static_cast<float>(i / kColumns + 1) * kCell;
        // A margin of 4 on each side leaves 100 x 100 for the picture, so neighbours do not touch.
        // The white tint leaves its colours as they are.
        auto* image =
            pexla_test::Box(canvas, paths[i], x + 4, y + 4, kCell - 8, kCell - 8, engine::Color::White());
        image->SetSprite(engine::Resources::LoadSprite(paths[i]));
        image->SetPreserveAspect(true);
    }
    shot.Paint();
    shot.Save("all_sprites");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const float x = static_cast<float>(i % kColumns) * kCell;
        const float y = 1920.0f - static_cast<float>(i / kColumns + 1) * kCell;
        // A pixel counts as drawn when a channel is more than 6 away from the grey, which absorbs
        // rounding of 0.5. More than 60 of the cell's 11664 pixels must differ, so thin pictures
        // still pass.
        const int drawn = shot.Count(x, y, x + kCell, y + kCell,
                                     [](const pexla_test::Rgba& p) { return !p.Near(128, 128, 128, 6); });
        EXPECT_GT(drawn, 60) << paths[i];
    }
}

}  // namespace
