// The keypad's keys: a digit key, the notes toggle, the eraser and the input-mode switch. Each sits on a
// button and acts when pressed; their colours follow the theme, the input mode, notes mode and (for a
// digit) how often it stands on the board. UI state only, except the notes mode kept in GameData.
#pragma once

#include <optional>
#include <string>

#include "board/InputModeMgr.h"
#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class Number_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    static constexpr const char* PerformanceLogTag = "GridPerf";

    int value = 1;                                 // Set in the scene.
    engine::Handle<engine::Text> numberUsageText;  // Optional.

    void LoadTheme(const Theme& theme);
    void UpdateNumberUsage(int n);
    void SetNumberUsage(bool on);
    void RefreshVisualState();
    void OnPointerClick(const engine::PointerEventData& data) override;
    void Press();

    int CurrentUsage() const { return currentUsage; }
    engine::Color CurrentBackgroundColor() const { return currentBackgroundColor; }
    engine::Color CurrentTextColor() const { return currentTextColor; }

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Text* NumberText() const;
    std::optional<Theme> localTheme;
    engine::Color currentTextColor = engine::Color::White();
    engine::Color currentBackgroundColor = engine::Color::White();
    int currentUsage = 0;
    bool showNumberUsage = false;
    bool notesActive = false;
};

class Note_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    engine::Sprite on_image, off_image;  // Set in the scene.
    engine::Color note_color = engine::Color::White();
    engine::Handle<engine::Text> notes_text;
    engine::Handle<engine::Image> note_image;

    void LoadTheme(const Theme& theme);
    void OnPointerClick(const engine::PointerEventData& data) override;
    void Press();
    void On_Note_Active(bool value);
    bool IsActive() const { return active; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplyVisualState();
    std::optional<Theme> activeTheme;
    bool active = false;
};

class Rubber_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    void LoadTheme(const Theme& theme);
    void OnPointerClick(const engine::PointerEventData& data) override;
    void Press();
    void RefreshVisualState();
    engine::Color CurrentBackgroundColor() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::optional<Theme> activeTheme;
    bool notesActive = false;
};

class InputMode_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    engine::Sprite image_number_selection, image_cell_selection;  // Set in the scene.
    engine::Handle<engine::Text> textModeName;
    engine::Handle<engine::Image> imageModeIcon;

    void OnPointerClick(const engine::PointerEventData& data) override;
    void ChangeInputMethod();
    void LoadActiveInputMode();

  protected:
    void Start() override { LoadActiveInputMode(); }
};
