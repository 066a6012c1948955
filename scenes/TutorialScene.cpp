// The tutorial scene (build index 7, "TUTORIAL"): the scene loader and toasts, the exit button, the step
// message, the board built from the game's cell template, the game's keypad, the completion overlay and
// the controller that runs the flow. The game's own theme, cell and key behaviour stay off here.
#include "board/GridThemeMgr.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "core/MyScenes.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/tutorial/TutorialTemplates.h"
#include "shell/TutorialSceneMgr.h"
#include "widgets/Safe_Area.h"

namespace {

namespace layout = tutorial_layout;
using engine::UiNode;

void BuildTutorialScene(engine::Scene& scene) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();

    UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
    canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
    UiNode safe = canvas.Child("SafeArea");
    safe.Stretch().Add<Safe_Area>();

    UiNode exit = safe.Child("ExitButton");
    exit.Anchor({0.0f, 1.0f})
        .Pivot({0.0f, 1.0f})
        .At(layout::kScreenMargin, -layout::kScreenMargin)
        .Size(layout::kExitButtonSize, layout::kExitButtonSize)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button();
    // The board's back icon: leaving the tutorial is leaving a board.
    exit.Child("Icon")
        .Stretch(layout::kExitButtonSize / 5)
        .Image("Sprites/General/back", theme::kAccentText)
        .PreserveAspect()
        .NoRaycast();
    safe.Child("Title")
        .Top(layout::kScreenMargin, layout::kTopBarHeight)
        .Text(platform::Localization::Translate("Tutorial/title", "How to play"), theme::kFontHeading,
              theme::kInk)
        .NoRaycast();
    UiNode status = safe.Child("StatusText");
    status.Top(layout::kStatusTop, layout::kStatusHeight)
        .Text("", layout::kStatusFontSize, layout::kStatusText)
        .NoRaycast();

    UiNode frame = safe.Child("Board");
    frame.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -layout::kBoardTop)
        .Size(layout::kBoardFrame, layout::kBoardFrame)
        .Image(layout::kBoardFrameColour)
        .NoRaycast();
    UiNode grid = frame.Child("GridRoot");
    grid.Size(layout::kGridSide, layout::kGridSide);
    grid.Add<GridThemeMgr>();  // The game's theme holder, switched off by the controller.

    // The game's keypad as a demo (it listens to no board); the tutorial keeps only its digits and eraser.
    engine::Object* keypad = gameplay_templates::BuildKeypad(
        safe.Get(), static_cast<int>(KeypadMgr::KeypadID::CLASSIC), nullptr, nullptr, true);
    keypad->SetName("Keypad");
    for (const char* key : {"Notes", "InputMode", "Hint"})
        keypad->FindChild(key)->SetActive(false);
    // The demo keypad takes no keys of its own; a desktop player's digits press the tutorial's keys.
    for (Number_Button* key : keypad->GetComponentsInChildren<Number_Button>(true))
        key->GetObject()->AddComponent<engine::KeyShortcut>()->SetKey(
            static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + key->value - 1));
    engine::Object* eraser = keypad->FindChild("Eraser");
    auto* eraserRect = eraser->GetComponent<engine::RectTransform>();
    const float halfWidth = (eraserRect->AnchorMax().x - eraserRect->AnchorMin().x) / 2.0f;
    eraserRect->SetAnchors({0.5f - halfWidth, eraserRect->AnchorMin().y},
                           {0.5f + halfWidth, eraserRect->AnchorMax().y});  // Alone in its row.
    const scenes::TutorialCompletedParts completed = scenes::BuildTutorialCompleted(canvas);

    auto* mgr = scene.CreateObject("TutorialSceneMgr")->AddComponent<TutorialSceneMgr>();
    mgr->statusText = status.Get<engine::Text>();
    mgr->exitButton = exit.Get<engine::Button>();
    mgr->eraseButton = eraser->GetComponent<engine::Button>();
    mgr->gridRoot = grid.Rect();
    mgr->keypadRoot = keypad;
    mgr->baseGridCell = engine::Resources::LoadTemplate(gameplay_templates::kGridCellPath);
    mgr->legacyGridTheme = grid.Get<GridThemeMgr>();
    mgr->tutorialCompleted = completed.root;
    mgr->continueButton = completed.continueButton;
    mgr->cellGap = 2.0f;
    mgr->regionGap = 3.0f;
}

const engine::SceneRegistration kTutorial(static_cast<int>(MyScenes::TUTORIAL), "TUTORIAL",
                                          &BuildTutorialScene);

}  // namespace
