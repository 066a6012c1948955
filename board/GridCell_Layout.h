// One of the 81 squares of the board. Game state: the digit shown, up to nine pencil notes, the solution
// digit and whether it is a given (saved through the board). UI state: selected, highlighted, wrong
// colouring, rebuilt from the model. It applies the rules of a move to itself and raises the board events
// the controller, the lives and the keypad act on, in this order for a digit: NumberUsage_Change,
// Right_Number or Wrong_Number, Check_Board_Complete, Cell_Changed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

class Grid_Layout;

class GridCell_Layout : public engine::Selectable, public engine::PointerClickHandler {
  public:
    static constexpr float CompletionLiftPixels = 6.0f;
    static constexpr float CompletionPunchScale = 1.045f;
    static constexpr engine::Color CompletionFlashBackgroundColor{1.0f, 0.96f, 0.70f, 1.0f};
    static constexpr engine::Color CompletionFlashTextColor{0.33f, 0.25f, 0.04f, 1.0f};
    static constexpr const char* PerformanceLogTag = "GridPerf";
    static constexpr const char* EMPTY_NOTE = " ";

    // Set on the template.
    std::vector<engine::Handle<engine::Object>> number_notes;  // Slot k shows note digit k + 1.
    engine::Handle<engine::Object> number_text;                // Shows the digit.

    // Read access.
    bool IsSelected() const { return selected; }
    bool Get_Has_Default_Value() const { return has_default_value; }
    bool Has_Wrong_Value() const { return has_wrong_value; }
    bool Is_Correct_Number_Set() const { return _number == correct_number; }
    int Get_Cell_Number() const { return _number; }
    int Get_Correct_Number() const { return correct_number; }
    int Get_Cell_Index() const { return cellIndex; }
    bool HasNumber() const { return _number >= 1 && _number <= 9; }
    bool IsHighlighted() const { return highlighted; }
    bool IsNoteActive() const { return note_active; }
    bool IsPrimaryBackground() const { return isPrimaryBackground; }
    int HighlightedNoteNumber() const { return highlightedNoteNumber; }

    void Set_Cell_Index(int index) { cellIndex = index; }
    void Set_Has_Default_Value(bool value) { has_default_value = value; }
    void SetPrimaryBackground(bool value) { isPrimaryBackground = value; }
    void SetNoteActive(bool value) { note_active = value; }

    void Set_Number(int number);  // Counts the change on the board, stores and redraws.
    void Display_Text();
    void RefreshContentVisibility();
    void Set_Number_Color(engine::Color color);
    void Set_Cell_Color(engine::Color color);          // Normal tint.
    void Set_Cell_SelectedColor(engine::Color color);  // Focus tint.
    engine::Color NumberColor() const;

    void Set_Cell_Number(int number);  // The move rule.
    void On_Set_Number(int number);
    void On_CellSelected(int cellSelectedIndex);
    void On_Clear_Number();
    void On_Notes_Active(bool active) { note_active = active; }
    void Set_Correct_Value_On_Hint(EventCompetitiveIntegrityMgr::CellFillSource fillSource);
    void Set_Correct_Number(int number);  // Stores the solution digit and re-judges the shown one.
    void Set_Correct_Number();            // Shows the solution, clears the notes.

    // Notes; a digit outside 1 to 9 has no slot and throws std::out_of_range.
    void Set_Note_Single_Number_Value(int value, bool force_update);
    void Set_Note_Number_Value(int value);
    void Set_Grid_Notes(const std::vector<int>& notes);
    void Set_Clear_Empty_Notes();
    std::vector<std::string> Get_Cell_Notes() const;
    void EraseNoteNumber(int number);
    void SetNoteNumberInvalid(int value);
    void SetHighlightNoteNumber(int number);
    bool IsNoteInvalid(int value) const;  // The note's slot shows it in red.

    void ApplyTheme();
    void SetHighlighted(bool value);
    // The highlight the board worked out for the cell: lit or not, and the digit whose note stands out
    // (0 for none; a red note never does). Redrawn only when that changes, or when asked to.
    void ShowHighlight(bool value, int noteNumber, bool redraw);
    engine::Color GetHighlightedNumberColor() const;

    // The pose the completion animation returns to.
    void CacheCompletionRestState();
    void RefreshCompletionRestState() { CacheCompletionRestState(); }
    void EnsureCompletionRestState();
    // Lift, punch and flash after the delay; a running wave on this cell restarts from the rest pose.
    void PlayCompletionWave(float delaySeconds, float flashStrength);
    void AnimateCompletionVisuals(float flashStrength);
    int CompletionWavesPlayed() const { return completionWavesPlayed; }  // Waves that reached the cell.

    engine::Image* BackgroundImage() const { return backgroundImage.Get(); }
    // Every redraw reads all nine notes: the slot's text and image are found once and kept, and the kept
    // ones are read here without a call.
    engine::Text* NoteText(int slot) const {
        if (slot >= 0 && slot < static_cast<int>(noteTexts.size()) &&
            slot < static_cast<int>(number_notes.size()) && number_notes[static_cast<std::size_t>(slot)]) {
            if (engine::Text* text = noteTexts[static_cast<std::size_t>(slot)].Get())
                return text;
        }
        return FindNoteText(slot);
    }
    engine::Image* NoteImage(int slot) const {
        if (slot >= 0 && slot < static_cast<int>(noteImages.size()) &&
            slot < static_cast<int>(number_notes.size())) {
            engine::Object* note = number_notes[static_cast<std::size_t>(slot)].Get();
            engine::Image* image = noteImages[static_cast<std::size_t>(slot)].Get();
            if (note != nullptr && image != nullptr && image->GetObject() == note)
                return image;
        }
        return FindNoteImage(slot);
    }

    void OnPointerClick(const engine::PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    Grid_Layout* Board() const;
    engine::Text* DigitText() const;
    void ClearSlot(int slot);
    // The note in slot takes the highlighted text and background colours.
    void PaintHighlightedNote(int slot);
    engine::Text* FindNoteText(int slot) const;
    engine::Image* FindNoteImage(int slot) const;
    int SlotOfNumber(int number) const;  // The first slot whose text is the number, or -1.
    void LogPerf(const char* stage, const std::string& details) const;

    engine::Handle<engine::Text> sudoku_number;
    engine::Handle<engine::Object> notes_container;
    engine::Handle<engine::RectTransform> cellRect;
    engine::Handle<engine::Image> backgroundImage;
    engine::Vector2 completionRestAnchoredPosition;
    engine::Vector3 completionRestScale{1.0f, 1.0f, 1.0f};

    int completionWavesPlayed = 0;
    mutable std::array<engine::Handle<engine::Text>, 9> noteTexts;    // Found once per slot.
    mutable std::array<engine::Handle<engine::Image>, 9> noteImages;  // Likewise.
    int _number = 0;
    int cellIndex = -1;
    int correct_number = 0;
    int highlightedNoteNumber = 0;
    bool selected = false;
    bool has_default_value = false;
    bool has_wrong_value = false;
    bool note_active = false;
    bool highlighted = false;
    bool isPrimaryBackground = false;
    bool highlightSelection = true;
};
