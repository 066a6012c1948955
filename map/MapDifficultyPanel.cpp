// The map difficulty dialog.
#include "map/MapDifficultyPanel.h"

#include <stdexcept>
#include <string>

#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"

// Opens the dialog when the player record asks for it and clears that request once the buttons are
// drawn. Start fixes the difficulty the choice is centred on; a click stores a new difficulty and
// LoadUI redraws from the stored value. The centre stays put through the clicks, so the offered
// buttons do not shift while the player tries them.
void MapDifficultyPanel::Start() {
    engine::Object* dialog = mapDifficultyPanel.Get();
    if (!UserMgr::GetShowDifficultyDialog()) {
        if (dialog != nullptr)
            dialog->SetActive(false);
        return;
    }
    if (dialog != nullptr)
        dialog->SetActive(true);
    initialDifficultyValue = static_cast<int>(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::MAP));
    LoadUI();
    UserMgr::ClearShowDifficultyDialog();
}

void MapDifficultyPanel::LoadUI() {
    // Positions in difficulties are compared with the enum's numeric values, so the list must
    // follow the enum's order, starting from value 0.
    const int current = static_cast<int>(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::MAP));
    for (std::size_t b = 0; b < difficulties.size(); ++b) {
        const int index = static_cast<int>(b);
        // With a centre of 2, positions 1, 2 and 3 are shown; with 0, only 0 and 1, as there is no
        // position below.
        const bool shown = index >= initialDifficultyValue - 1 && index <= initialDifficultyValue + 1;
        // The lists are filled separately in the scene, so each is checked against its own length.
        if (b < difficultyButtons.size()) {
            if (engine::Object* button = difficultyButtons[b].Get())
                button->SetActive(shown);
        }
        if (!shown)
            continue;
        const bool selected = index == current;
        if (b < difficultiesIconImage.size()) {
            if (engine::Image* image = difficultiesIconImage[b].Get())
                image->SetColor(selected ? iconSelected : icon);
        }
        if (b < difficultiesBackgroundImage.size()) {
            if (engine::Image* image = difficultiesBackgroundImage[b].Get())
                image->SetColor(selected ? backgroundSelected : background);
        }
    }
}

void MapDifficultyPanel::Difficulty_OnClick(int difficultyValue) {
    try {
        // The negative test comes first, since the cast would turn -1 into a huge index.
        if (difficultyValue < 0 || static_cast<std::size_t>(difficultyValue) >= difficulties.size())
            throw std::out_of_range("Difficulty position " + std::to_string(difficultyValue));
        const DifficultyMgr::Difficulty difficulty = difficulties[static_cast<std::size_t>(difficultyValue)];
        SFX_Manager::PlayClick();
        DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, difficulty);
        if (difficultyValue != initialDifficultyValue)
            UserMgr::SetMapDifficultyChanged();
    } catch (const std::exception& e) {
        if (ToastMgr* toasts = ToastMgr::Instance())
            toasts->ShowMessage(platform::Localization::Translate("Error/invalidData", "Invalid data"),
                                ToastMgr::MessageSeverity::ERROR);
        Tavrin::HandleException(e);
    }
    // Redraws after a failure too, so the highlight matches what is stored.
    LoadUI();
}
