// The chooser of what the main menu's play button starts: the level map at its difficulty, or a classic
// game at the difficulty picked on the slider. Holds UI state only; the choice is stored by the mode and
// difficulty managers.
#pragma once

#include "board/GameMode_Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GameModePanel : public engine::Component {
  public:
    void ModeClassic_OnClick();  // The slider's value (truncated) is the classic difficulty.
    void ModeMap_OnClick();
    // A drag of the classic slider: its value is the choice, stored at once and named under it, so that
    // Play starts what the slider shows.
    void ClassicSlider_OnValueChanged(float value);
    void Fill();

    engine::Handle<engine::Object> difficultyMap;
    engine::Handle<engine::Object> difficultyClassic;
    engine::Handle<engine::Image> frameMapButton;
    engine::Handle<engine::Image> frameClassicButton;
    engine::Color activeModeColor = engine::Color::White();
    engine::Color inactiveModeColor = engine::Color::White();
    engine::Handle<engine::Slider> classicSlider;  // Over the difficulty indices 0 to 5.
    engine::Handle<engine::Text> classicDifficulty;
    engine::Handle<engine::Text> MasterRequirement;  // Stays hidden: the master difficulty is open to all.
    engine::Handle<GameMode_Button> gameModeButton;

  protected:
    void Start() override { Fill(); }
};
