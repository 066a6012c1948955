// One square of the tutorial board: a copy of the game's cell template whose own behaviour is switched off.
// UI state only: the digit, notes and colours are painted from the tutorial step by the board view.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"

class TutorialCellView : public engine::Component, public engine::PointerClickHandler {
  public:
    enum class TransientState { None = 0, Path = 1, Source = 2, Target = 3 };  // The animation's mark.

    static constexpr engine::Color TutorialHighlightColor{0.43f, 0.73f, 0.98f, 1.0f};
    static constexpr engine::Color TutorialRelatedColor{0.86f, 0.93f, 1.0f, 0.92f};
    static constexpr engine::Color TutorialSelectedColor{1.0f, 0.86f, 0.34f, 1.0f};
    static constexpr engine::Color TutorialAnimationColor{0.86f, 0.93f, 1.0f, 1.0f};
    static constexpr engine::Color GivenCellColor{0.97f, 0.97f, 0.97f, 1.0f};
    static constexpr engine::Color DimmedCellColor{0.93f, 0.93f, 0.93f, 1.0f};
    static constexpr engine::Color PlainCellColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color GivenDigitColor{0.12f, 0.24f, 0.32f, 1.0f};
    static constexpr engine::Color EnteredDigitColor{0.09f, 0.23f, 0.43f, 1.0f};
    static constexpr engine::Color NoteDigitColor{0.4f, 0.52f, 0.68f, 1.0f};

    // Takes the template's parts, switches its own cell behaviour off and clears the notes.
    void Initialize(int cellIndex, std::function<void(int)> onClicked);
    void SetValue(int value, bool isReadOnly);
    void SetNotes(const std::optional<std::vector<int>>& notes);  // Blank slots without a list.
    void SetNumberAlpha(float alpha);                             // Clamped to 0..1, colour kept.
    void RefreshBackground();                                     // First matching state wins.
    engine::Color BackgroundColor() const;                        // What RefreshBackground paints.

    void OnPointerClick(const engine::PointerEventData& data) override;  // Only while interactable.

    int Index() const { return index; }
    int Value = 0;
    bool interactable = false;
    bool selected = false;
    bool highlighted = false;  // The focus cell.
    bool related = false;
    bool readOnly = false;  // A given digit.
    bool dimmed = false;
    TransientState transientState = TransientState::None;

    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Text> numberText;
    engine::Handle<engine::Object> notesContainer;
    std::vector<engine::Handle<engine::Text>> noteTexts;

  private:
    void RefreshContentVisibility();

    std::function<void(int)> clickCallback;
    int index = -1;
};
