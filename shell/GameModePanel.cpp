// The play-mode chooser.
#include "shell/GameModePanel.h"

#include <stdexcept>
#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "progress/UserMgr.h"

namespace {

// Keeps the chooser's widgets in step with the stored play mode and classic difficulty. Start and
// both mode buttons go through Fill, which reads the managers and redraws; the buttons store the
// choice first and refresh the menu button's icon last. A slider change stores the difficulty and
// shows its name without Fill. Widgets are reached through handles that may be empty: such a
// widget is skipped, and a missing slider reads as 0.
void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

void Tint(const engine::Handle<engine::Image>& image, engine::Color color) {
    if (engine::Image* i = image.Get())
        i->SetColor(color);
}

}  // namespace

void GameModePanel::Fill() {
    const bool classic = GameModeMgr::GetPlayButtonMode() == GameModeMgr::Mode::CLASSIC;
    Show(difficultyMap, !classic);
    Tint(frameMapButton, classic ? inactiveModeColor : activeModeColor);
    Tint(frameClassicButton, classic ? activeModeColor : inactiveModeColor);
    Show(difficultyClassic, classic);
    // In map mode the classic group is hidden, so its slider and texts are left as they were.
    if (!classic)
        return;
    const DifficultyMgr::Difficulty difficulty = DifficultyMgr::GetDifficulty(GameModeMgr::Mode::CLASSIC);
    // Set without notifying, because this only displays the stored value and must not be reported
    // as a change made by the player.
    if (engine::Slider* slider = classicSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(difficulty));
    if (engine::Text* name = classicDifficulty.Get())
        name->SetText(DifficultyMgr::GetDifficultyTranslation(difficulty));
    if (engine::Text* requirement = MasterRequirement.Get())
        requirement->GetObject()->SetActive(!UserMgr::IsMasterUnlocked());
}

void GameModePanel::ModeClassic_OnClick() {
    SFX_Manager::PlayClick();
    try {
        const engine::Slider* slider = classicSlider.Get();
        // The cast cuts off the fraction, so 2.9 gives index 2.
        const int index = slider != nullptr ? static_cast<int>(slider->Value()) : 0;
        // Tested before anything is stored, so a bad index leaves both the mode and the difficulty
        // unchanged.
        if (!DifficultyMgr::IsValidDifficulty(index))
            throw std::out_of_range("Classic difficulty index " + std::to_string(index));
        GameModeMgr::SetPlayButtonMode(GameModeMgr::Mode::CLASSIC);
        DifficultyMgr::SetDifficulty(GameModeMgr::Mode::CLASSIC,
                                     static_cast<DifficultyMgr::Difficulty>(index));
        // Must follow both setters, since it draws what the managers hold.
        Fill();
        if (GameMode_Button* button = gameModeButton.Get())
            button->UpdateGameModeIcon();
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void GameModePanel::ClassicSlider_OnValueChanged(float value) {
    try {
        const int index = static_cast<int>(value);
        if (!DifficultyMgr::IsValidDifficulty(index))
            throw std::out_of_range("Classic difficulty index " + std::to_string(index));
        const auto difficulty = static_cast<DifficultyMgr::Difficulty>(index);
        // Several slider values can fall on one index, such as 2.1 and 2.8 on 2; the comparison
        // avoids storing the same difficulty again.
        if (DifficultyMgr::GetDifficulty(GameModeMgr::Mode::CLASSIC) != difficulty)
            DifficultyMgr::SetDifficulty(GameModeMgr::Mode::CLASSIC, difficulty);
        // Set directly and not through Fill, which would put the slider back on the whole index in
        // the middle of a drag, from 2.7 to 2.
        if (engine::Text* name = classicDifficulty.Get())
            name->SetText(DifficultyMgr::GetDifficultyTranslation(difficulty));
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void GameModePanel::ModeMap_OnClick() {
    SFX_Manager::PlayClick();
    try {
        // Only the mode changes; the stored classic difficulty is not touched.
        GameModeMgr::SetPlayButtonMode(GameModeMgr::Mode::MAP);
        Fill();
        if (GameMode_Button* button = gameModeButton.Get())
            button->UpdateGameModeIcon();
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}
