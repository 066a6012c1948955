// The level map's overwrite dialog.
#include "map/MapOverwriteLevelPanel.h"

#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/ToastMgr.h"
#include "map/Map_Events.h"
#include "platform/Format.h"
#include "platform/Localization.h"

void MapOverwriteLevelPanel::OnEnable() {
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
    Map_Events::On_OverwriteLevel.Add(
        [this](int unfinished, int level, int difficulty) {
            On_OverwriteLevel(unfinished, level, difficulty);
        },
        this);
}

void MapOverwriteLevelPanel::OnDisable() {
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
}

void MapOverwriteLevelPanel::On_OverwriteLevel(int unifinishedLevelID, int newLevelID,
                                               int /*difficultyValue*/) {
    levelID = newLevelID;
    if (engine::Text* text = descriptionText.Get()) {
        const std::string format = platform::Localization::Translate(
            "Dialog/Map/OverwriteDescription",
            "If you start a new level the progress in level <color=\"yellow\">{0}</color> will be "
            "overwritten.\r\nAre you sure?");
        std::string shown = platform::Format(format, unifinishedLevelID);
        // The text's line break is "\r\n"; the text widget breaks lines at "\n" and would draw the "\r".
        std::erase(shown, '\r');
        text->SetText(shown);
    }
    if (engine::Object* dialog = overwritePanel.Get())
        dialog->SetActive(true);
}

void MapOverwriteLevelPanel::Yes_OnClick() {
    using Mode = GameModeMgr::Mode;
    SFX_Manager::PlayClick();
    const DifficultyMgr::Difficulty difficulty = DifficultyMgr::GetDifficulty(Mode::MAP);
    // The new board is written over the saved one in one step, without reading it: when it cannot be
    // built the saved board stays as it was.
    if (LevelData::TryCreateLevelData(Mode::MAP, difficulty, levelID)) {
        GameData::Instance().SetData(Mode::MAP, difficulty, levelID);
        if (SceneMgr* loader = SceneMgr::Instance())
            loader->LoadScene(MyScenes::GAMEPLAY);
        return;
    }
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate("Error/invalidData", "Invalid data"),
                            ToastMgr::MessageSeverity::ERROR);
}
