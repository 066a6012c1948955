// The main menu's templates. Each builds its subtree under parent and hands its parts to the menu's
// controller.
#pragma once

#include "engine/Object.h"
#include "engine/ui/UiBuilder.h"

class ConsentMonitor;
class ConsentPanelMgr;
class GameMode_Button;
namespace engine {
class Image;
}
class MainScene;

namespace scenes {

// The daily-challenge tile: background, trophy icons with their fills, alert and sign-in marks.
void BuildDCButton(engine::UiNode& parent, MainScene& menu);
// The event tile: background, medal icons, fill, time left, marks and the history button.
void BuildEventButton(engine::UiNode& parent, MainScene& menu);
// The two hidden marks of a calendar tile: the alert dot (top right) and the no-profile mark (top left).
struct TileMarks {
    engine::Image* alert = nullptr;
    engine::Image* noProfile = nullptr;
};
TileMarks BuildTileMarks(engine::UiNode& tile);
// The update dialog; starts hidden.
void BuildAppUpdatePanel(engine::UiNode& parent, MainScene& menu);
// The tutorial prompt with its basics, techniques, play, restore-progress and close buttons; starts hidden.
void BuildTutorialPromptPanel(engine::UiNode& parent, MainScene& menu);

// The menu panels and dialogs below start hidden; each returns its root.
// The settings panel, with its ways to the information and language panels, and the menu's button to it.
engine::Object* BuildSetupPanel(engine::UiNode& parent, MainScene& menu);
engine::Object* BuildSetupButton(engine::UiNode& parent);
// The way-of-play button that opens the game-mode panel, and that panel.
GameMode_Button* BuildGameModeButton(engine::UiNode& parent);
engine::Object* BuildGameModePanel(engine::UiNode& parent, GameMode_Button* gameModeButton);
engine::Object* BuildInformationPanel(engine::UiNode& parent);
engine::Object* BuildLanguagePanel(engine::UiNode& parent);
engine::Object* BuildConfirmationPanel(engine::UiNode& parent);
// The two migration reward dialogs and the anniversary dialog, handed to the menu's controller.
engine::Object* BuildMigrationGoldenLegacyPanel(engine::UiNode& parent, MainScene& menu);
engine::Object* BuildMigrationTransmutationPanel(engine::UiNode& parent, MainScene& menu);
engine::Object* BuildAnniversaryPanel(engine::UiNode& parent, MainScene& menu);
// The app's own consent panel (starts hidden), and the watcher that queues it when asked.
ConsentPanelMgr* BuildConsentPanel(engine::UiNode& parent);
ConsentMonitor* BuildConsentMonitor(engine::Object* consentPanel);
// The background's boats and ship.
engine::Object* BuildMenuAnimation(engine::UiNode& parent);
// The test build's debug strip (shown only in the test build).
engine::Object* BuildDebugPanel(engine::UiNode& parent);

}  // namespace scenes
