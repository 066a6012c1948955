// The play-mode chooser: the map with its difficulty, or classic games with a difficulty slider; and the
// menu's way-of-play button that opens it.
#include "board/GameMode_Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MenuLayout.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/GameModePanel.h"

namespace scenes {

namespace {
// Builds the button that opens the play-mode chooser, and the chooser itself. The button comes
// first, because the chooser is given a pointer to it; the button in turn names the chooser by its
// path. The mode buttons and the slider pass their events to GameModePanel, which holds the
// frames, colours and difficulty parts it needs to show the current mode.
constexpr engine::Color kInactiveFrame{0.80f, 0.82f, 0.86f};
// The slider's values run from 0 to 5, one whole step per difficulty.
constexpr int kDifficultyCount = 6;
}  // namespace

GameMode_Button* BuildGameModeButton(engine::UiNode& parent) {
    engine::UiNode button = parent.Child("GameModeButton");
    button.Anchor(menu_layout::kGameMode)
        .Size(menu_layout::kGameModeSide, menu_layout::kGameModeSide)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(panel::ShowAt("Dialogs/GameModePanel"));
    auto* mode = button.Add<GameMode_Button>();
    mode->buttonIcon = button.Child("Icon")
                           .Stretch(theme::kMargin / 4)
                           .Image(theme::kAccentText)
                           .NoRaycast()
                           .Get<engine::Image>();
    return mode;
}

engine::Object* BuildGameModePanel(engine::UiNode& parent, GameMode_Button* gameModeButton) {
    using L = platform::Localization;
    // The height covers rows 0 to 6: map, map difficulty, classic, two rows for the slider and its
    // name, the master requirement and close. A new row means raising this number and moving the
    // rows below it.
    engine::UiNode root = panel::Modal(parent, "GameModePanel", panel::RowTop(7) + theme::kMargin,
                                       L::Translate("Dialog/GameMode/title", "Game mode"));
    auto* chooser = root.Add<GameModePanel>();
    chooser->activeModeColor = theme::kHighlight;
    chooser->inactiveModeColor = kInactiveFrame;
    chooser->gameModeButton = gameModeButton;
    // The rows go into the child called Panel that the modal must have made; it is used at once,
    // with no null check.
    engine::UiNode box(*root.Get()->FindChild("Panel"));

    engine::UiNode map = panel::Button(box, "MapButton", 0, L::Translate("Dialog/GameMode/map", "Level map"),
                                       panel::Call(chooser, &GameModePanel::ModeMap_OnClick));
    // The button's own image serves as the frame that the two mode colours are for.
    chooser->frameMapButton = map.Get<engine::Image>();
    chooser->difficultyMap =
        panel::Line(box, "MapDifficulty", 1,
                    L::Translate("Dialog/GameMode/mapDifficulty", "Difficulty grows with the map"))
            ->GetObject();

    engine::UiNode classic =
        panel::Button(box, "ClassicButton", 2, L::Translate("Dialog/GameMode/classic", "Classic"),
                      panel::Call(chooser, &GameModePanel::ModeClassic_OnClick));
    chooser->frameClassicButton = classic.Get<engine::Image>();
    engine::UiNode difficulty = box.Child("ClassicDifficulty");
    // The block is placed by its centre, so going one row height down from the top of row 3 makes
    // its two row heights begin exactly there.
    difficulty.Anchor({0.5f, 1.0f})
        .At(0, -(panel::RowTop(3) + panel::kRowHeight))
        .Size(theme::kBarWidth, panel::kRowHeight * 2);
    chooser->difficultyClassic = difficulty.Get();
    engine::Slider* slider = BuildProgressBar(difficulty, "Slider", theme::kBarWidth, theme::kBarHeight);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(static_cast<float>(kDifficultyCount - 1));
    slider->SetWholeNumbers(true);
    // The progress bar is built for display, so input has to be switched on explicitly.
    slider->SetInteractable(true);
    // The player drags this one: its track takes the pointer, and a knob shows where it stands.
    slider->GetComponent<engine::Image>()->SetRaycastTarget(true);
    engine::UiNode knob = engine::UiNode(*slider->GetObject()).Child("Handle");
    knob.Size(theme::kBarHeight * 2.2f, theme::kBarHeight * 2.2f)
        .Image("Sprites/General/knob", theme::kAccent)
        .NoRaycast();
    slider->SetHandleRect(knob.Rect());
    chooser->classicSlider = slider;
    // The listener is added after the range and whole-number setup, so a value change caused by
    // that setup doesn't reach the chooser. The handle yields null once the chooser is gone, and
    // the change is then ignored.
    slider->OnValueChanged().Add([handle = engine::Handle<GameModePanel>(chooser)](float value) {
        if (GameModePanel* p = handle.Get())
            p->ClassicSlider_OnValueChanged(value);
    });
    // The name of the chosen difficulty fills the lower half of the block, under the slider.
    chooser->classicDifficulty = difficulty.Child("Name")
                                     .Bottom(0, panel::kRowHeight)
                                     .Text("", theme::kFontBody, theme::kInk)
                                     .NoRaycast()
                                     .Get<engine::Text>();
    chooser->MasterRequirement = panel::Line(box, "MasterRequirement", 5);
    // This line is hidden separately from the root, so opening the panel doesn't reveal it; it has
    // to be activated on its own.
    chooser->MasterRequirement.Get()->GetObject()->SetActive(false);
    panel::Button(box, "CloseButton", 6, L::Translate("Dialog/close", "Close"), panel::Hide(root.Get()))
        .BackKey();
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
