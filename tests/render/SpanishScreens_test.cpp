// The main menu and the board drawn in Spanish: no text on screen is English, and the labels a player
// reads first are in Spanish. The shots are kept for a look.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/BoardScreenSupport.h"

namespace {

using engine::UiDriver;

// Reads a language's file into a map from key to text. A file that can't be read gives an empty
// map, and values that are not strings are left out.
std::map<std::string, std::string> Table(const char* language) {
    std::map<std::string, std::string> table;
    const auto text = platform::Files::ReadAll(platform::ResourceFolder::Resolve("localization") /
                                               (std::string(language) + ".json"));
    if (!text)
        return table;
    // With exceptions turned off, bad JSON gives a discarded value. That is not an object, so the
    // loop below ends at once.
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    for (auto it = root.begin(); root.is_object() && it != root.end(); ++it) {
        if (it.value().is_string())
            table[it.key()] = it.value().get<std::string>();
    }
    return table;
}

// Every text shown that is an English table text with another Spanish one.
void ExpectNoEnglishShown() {
    const auto en = Table("en");
    const auto es = Table("es");
    int shown = 0;
    // The false leaves out inactive objects, so texts of closed panels are not judged.
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(false)) {
        const std::string& value = text->GetText();
        if (value.empty())
            continue;
        ++shown;
        for (const auto& [key, english] : en) {
            const auto spanish = es.find(key);
            // Whole texts are compared. A word that is the same in both languages passes, as does
            // a key with no Spanish entry. The failure is not fatal, so one run lists every
            // English text with its path.
            if (english == value && spanish != es.end() && spanish->second != english)
                ADD_FAILURE() << text->GetObject()->Path() << " shows the English \"" << value << "\"";
        }
    }
    // Keeps a blank screen, which has no English either, from passing.
    EXPECT_GT(shown, 5);
}

// Looks for the exact text on any active object, wherever it sits in the tree.
bool Shown(const std::string& value) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(false)) {
        if (text->GetText() == value)
            return true;
    }
    return false;
}

struct SpanishScreens : pexla_test::BoardScreenFixture {
    // Only the language is set here. Each test opens its scene afterwards, so the texts are
    // created with Spanish already chosen.
    void SetUp() override { platform::Localization::SetLanguage("ES"); }
};

TEST_F(SpanishScreens, TheMenuInSpanishShowsNoEnglish) {
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    // Loads the menu directly, without the splash and the terms gate.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(3);
    shot.Paint();
    shot.Save("menu_es");
    EXPECT_EQ(UiDriver::ReadText("Canvas/PlayButton/Label"), "Jugar");
    ExpectNoEnglishShown();

    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton")) << UiDriver::LastFailure();
    app.Step(2);
    shot.Paint();
    shot.Save("menu_settings_es");
    // Checked again because the settings opened over the menu bring texts that the first pass did
    // not see.
    ExpectNoEnglishShown();
}

TEST_F(SpanishScreens, TheBoardInSpanishShowsNoEnglish) {
    ASSERT_NO_FATAL_FAILURE(OpenBoard(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY, 5));
    app.Step(2);
    shot.Paint();
    shot.Save("board_es");
    // The last label is the name of the EASY difficulty the board was opened with.
    for (const char* label : {"Pista", "Borrar", "Fácil"})
        EXPECT_TRUE(Shown(label)) << label;
    ExpectNoEnglishShown();

    engine::Object* pause = engine::Object::Find("Dialogs/PausePanel", true);
    ASSERT_NE(pause, nullptr);
    // Shown directly, without pressing the pause button, since only its texts matter here.
    pause->SetActive(true);
    app.Step(2);
    shot.Paint();
    shot.Save("board_pause_es");
    EXPECT_TRUE(Shown("En pausa"));
    ExpectNoEnglishShown();
}

}  // namespace
