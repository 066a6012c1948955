// A board cell: the move rule, notes, erasing and its colours.
#include "board/GridCell_Layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "board/Game_Events.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "engine/Time.h"
#include "engine/anim/Tweens.h"

namespace {

using engine::Color;
using Palette = GridThemeMgr;

// Runs one cell of the board from hub events. A digit event reaches all cells but acts on the
// selected one, where Set_Cell_Number writes a digit or toggles a note and then announces the
// outcome. The digit, the wrong flag, the selection and the highlights are plain state that
// ApplyTheme turns into colours, so a change to them needs a repaint. A note's red text is itself
// the record that the note is invalid. The completion wave moves the cell away from a stored rest
// position and back to it.
bool IsRed(Color c) {
    const float dr = c.r - 1.0f, dg = c.g, db = c.b, da = c.a - 1.0f;
    // Squared distance to opaque red, so a colour within about 0.00001 of it still counts despite
    // rounding.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool IsSet(Color c) {
    return GridThemeMgr::IsSet(c);
}

// A number's decimal text as std::to_string writes it, without making a string: the note slots are looked
// up by their text for every cell of every highlight.
class NumberText {
  public:
    explicit NumberText(int number)
        : size_(
              static_cast<std::size_t>(std::to_chars(chars_, chars_ + sizeof chars_, number).ptr - chars_)) {}
    // Compared in place: a note's text is one character, and a call to compare it costs more than that.
    bool Matches(const std::string& text) const {
        // to_chars writes no terminator, so the length is kept and compared first; 1 therefore
        // does not match "12".
        if (text.size() != size_)
            return false;
        for (std::size_t i = 0; i < size_; ++i) {
            if (text[i] != chars_[i])
                return false;
        }
        return true;
    }

  private:
    // The longest int, -2147483648, needs 11 characters, so the conversion fits. Declared before
    // size_, whose initializer fills it.
    char chars_[12];
    std::size_t size_;
};

}  // namespace

// Caches what later calls need. The notes' container is taken to be the parent of the first note
// slot, so the slots must share one parent for RefreshContentVisibility to hide them together.
void GridCell_Layout::Awake() {
    cellRect = GetComponent<engine::RectTransform>();
    backgroundImage = dynamic_cast<engine::Image*>(TargetGraphic());
    if (!number_notes.empty() && number_notes.front())
        notes_container = number_notes.front()->Parent();
    if (number_text)
        sudoku_number = number_text->GetComponentInChildren<engine::Text>(true);
}

void GridCell_Layout::OnEnable() {
    engine::Selectable::OnEnable();
    Game_Events::On_Update_Cell_Number.Add([this](int n) { On_Set_Number(n); }, this);
    Game_Events::On_Cell_Selected.Add([this](int i) { On_CellSelected(i); }, this);
    Game_Events::On_Note_Active.Add([this](bool a) { On_Notes_Active(a); }, this);
    Game_Events::On_Clear_Number.Add([this] { On_Clear_Number(); }, this);
}

// Undoes OnEnable in reverse order; the callbacks capture this cell and must not stay in the hub
// without it.
void GridCell_Layout::OnDisable() {
    Game_Events::On_Update_Cell_Number.RemoveOwner(this);
    Game_Events::On_Cell_Selected.RemoveOwner(this);
    Game_Events::On_Note_Active.RemoveOwner(this);
    Game_Events::On_Clear_Number.RemoveOwner(this);
    engine::Selectable::OnDisable();
}

// A continued game already carries its notes, so just the "0" placeholders are removed; a new game
// empties all slots.
void GridCell_Layout::Start() {
    ApplyTheme();
    if (GameData::Instance().continue_previous_game)
        Set_Clear_Empty_Notes();
    else
        Set_Note_Number_Value(0);
}

Grid_Layout* GridCell_Layout::Board() const {
    engine::Object* parent = GetObject()->Parent();
    return parent != nullptr ? parent->GetComponent<Grid_Layout>() : nullptr;
}

// Falls back to a lookup while the cached handle is empty, so the digit can be set before Awake
// has run.
engine::Text* GridCell_Layout::DigitText() const {
    if (sudoku_number)
        return sudoku_number.Get();
    return number_text ? number_text->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Gives null for a slot out of range or without an object. The cache is filled on first use and
// again once its text is gone; slots beyond the cache's size are looked up on each call.
engine::Text* GridCell_Layout::FindNoteText(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(number_notes.size()))
        return nullptr;
    engine::Object* note = number_notes[static_cast<std::size_t>(slot)].Get();
    if (note == nullptr)
        return nullptr;
    if (slot >= static_cast<int>(noteTexts.size()))
        return note->GetComponentInChildren<engine::Text>(true);
    auto& cached = noteTexts[static_cast<std::size_t>(slot)];
    engine::Text* text = cached.Get();
    if (text == nullptr) {
        text = note->GetComponentInChildren<engine::Text>(true);
        cached = text;
    }
    return text;
}

engine::Image* GridCell_Layout::FindNoteImage(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(number_notes.size()))
        return nullptr;
    engine::Object* note = number_notes[static_cast<std::size_t>(slot)].Get();
    if (note == nullptr)
        return nullptr;
    if (slot >= static_cast<int>(noteImages.size()))
        return note->GetComponent<engine::Image>();
    auto& cached = noteImages[static_cast<std::size_t>(slot)];
    engine::Image* image = cached.Get();
    // The image sits on the note object itself, so a cached one belonging to a different object
    // shows that the slot was reassigned, and it is fetched again.
    if (image == nullptr || image->GetObject() != note) {
        image = note->GetComponent<engine::Image>();
        cached = image;
    }
    return image;
}

// Callers on the path of every move (and of every cell of a wave) test TEST_MODE before they format the
// details, so a build without the log formats nothing there.
void GridCell_Layout::LogPerf(const char* stage, const std::string& details) const {
    if (!Tavrin::TEST_MODE)
        return;
    Tavrin::LogD(PerformanceLogTag,
                 fmt::format("t:{0:.3f} frame:{1} stage:{2} {3}", engine::Time::RealtimeSinceStartup(),
                             engine::Time::FrameCount(), stage, details));
}

void GridCell_Layout::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (Tavrin::TEST_MODE)
        LogPerf("cell_click",
                fmt::format("cell:{0} value:{1} default:{2}", cellIndex, _number, has_default_value));
    Game_Events::Cell_Selected_Method(cellIndex);
}

// The board needs both the old and the new digit, so it is told before _number is overwritten:
// replacing 4 with 7 reports (4, 7), and erasing the 7 reports (7, 0).
void GridCell_Layout::Set_Number(int number) {
    if (Grid_Layout* board = Board())
        board->NumberUsageUpdate(_number, number);
    _number = number;
    Display_Text();
}

void GridCell_Layout::Display_Text() {
    if (engine::Text* text = DigitText())
        text->SetText(_number > 0 ? std::to_string(_number) : EMPTY_NOTE);
    RefreshContentVisibility();
}

// The two conditions are opposites, so digit and notes do not show together. Notes under a digit
// are hidden, not deleted, and reappear when the digit is erased.
void GridCell_Layout::RefreshContentVisibility() {
    if (number_text)
        number_text->SetActive(_number > 0);
    if (notes_container)
        notes_container->SetActive(_number <= 0);
}

void GridCell_Layout::Set_Number_Color(Color color) {
    if (engine::Text* text = DigitText())
        text->SetColor(color);
}

Color GridCell_Layout::NumberColor() const {
    engine::Text* text = DigitText();
    return text != nullptr ? text->GetColor() : Color::Clear();
}

void GridCell_Layout::Set_Cell_Color(Color color) {
    engine::ColorBlock block = Colors();
    block.normalColor = color;
    SetColors(block);
}

void GridCell_Layout::Set_Cell_SelectedColor(Color color) {
    engine::ColorBlock block = Colors();
    block.selectedColor = color;
    SetColors(block);
}

// Applies one move without checking the selection, which On_Set_Number does and a hint skips. With
// solution 5, entering 3 marks the cell wrong, entering 5 then clears the mark, and after that any
// digit is ignored. correct_number must be set beforehand.
void GridCell_Layout::Set_Cell_Number(int number) {
    if (_number == correct_number)
        return;  // Shows its solution: final.
    const auto started = std::chrono::steady_clock::now();
    if (!note_active) {
        // The digit is stored before the events below are raised, so their listeners read the new
        // value.
        Set_Number(number);
        if (number == correct_number) {
            has_wrong_value = false;
            EventCompetitiveIntegrityMgr::RecordCorrectCellFilled();
            Game_Events::On_Right_Number_Method(cellIndex);
        } else {
            has_wrong_value = true;
            Set_Number_Color(Palette::gridTextColorWrong);
            if (SFX_Manager* sfx = SFX_Manager::Instance())
                sfx->PlayAudio(SFX_Manager::AudioClip::WRONG);
            Game_Events::On_Wrong_Number_Method();
        }
    } else if (!has_wrong_value) {
        Set_Note_Single_Number_Value(number, false);
    }
    // Raised for digits and notes alike, the completion check ahead of the change.
    Game_Events::On_Check_Board_Complete_Method();
    Game_Events::Cell_Changed_Method(cellIndex);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (Tavrin::TEST_MODE)
        LogPerf("cell_set_number_end",
                fmt::format("cell:{0} final:{1} correct:{2} wrong:{3} elapsed_ms:{4:.2f}", cellIndex, _number,
                            correct_number, has_wrong_value, ms));
}

// Given cells and repeated digits are refused here, so pressing the same wrong digit twice raises
// one wrong-number event, not two.
void GridCell_Layout::On_Set_Number(int number) {
    if (!selected || has_default_value || number == _number)
        return;
    if (Tavrin::TEST_MODE)
        LogPerf("cell_set_number_start", fmt::format("cell:{0} previous:{1} new:{2} note_active:{3}",
                                                     cellIndex, _number, number, note_active));
    Set_Cell_Number(number);
    // The cell now holds another digit, so the board handles its selection again.
    if (Grid_Layout* board = Board())
        board->On_Cell_Selected(cellIndex);
}

// Updates the selection and, when a digit is chosen before the cell, makes the move as well. Cells
// that are given or already solved are selected without being written to.
void GridCell_Layout::On_CellSelected(int cellSelectedIndex) {
    const bool wasSelected = selected;
    if (cellSelectedIndex == cellIndex) {
        // Must be set before the calls below, because On_Set_Number and On_Clear_Number act on a
        // selected cell alone.
        selected = true;
        InputModeMgr& input = InputModeMgr::GetInstance();
        if (!input.IsInCellSelectionMode() && !has_default_value && !Is_Correct_Number_Set()) {
            const int active = input.GetActiveNumber();
            // An active number outside 1 to 9 works as the eraser.
            if (active <= 0 || active >= 10) {
                Game_Events::On_Clear_Number_Method();
                Game_Events::Cell_Changed_Method(cellIndex);
            } else {
                On_Set_Number(active);
            }
        }
    } else {
        selected = false;
    }
    // A selection event reaches all cells; those whose state did not change skip the repaint.
    if (wasSelected != selected)
        ApplyTheme();
}

// Erases according to the note mode: with notes on it empties the slots and keeps the digit, with
// notes off it removes the digit and its wrong mark. A solved or given cell is left alone, though
// it still repaints.
void GridCell_Layout::On_Clear_Number() {
    if (selected && !has_default_value && !Is_Correct_Number_Set()) {
        if (note_active) {
            Set_Note_Number_Value(0);
        } else {
            Set_Number(0);
            has_wrong_value = false;
            Display_Text();
        }
        Game_Events::Cell_Changed_Method(cellIndex);
    }
    ApplyTheme();
}

// Fills in the solution through the normal move, so its events and the completion check still
// happen. The fill source is set around the call because the correct fill is recorded inside it. A
// cell already solved passes through unchanged.
void GridCell_Layout::Set_Correct_Value_On_Hint(EventCompetitiveIntegrityMgr::CellFillSource fillSource) {
    EventCompetitiveIntegrityMgr::BeginTrackedCellFill(fillSource);
    const bool notes = note_active;
    // With notes on, the move would toggle a note instead of writing the digit.
    note_active = false;
    try {
        Set_Cell_Number(correct_number);
    } catch (...) {
        note_active = notes;
        EventCompetitiveIntegrityMgr::EndTrackedCellFill();
        throw;
    }
    note_active = notes;
    EventCompetitiveIntegrityMgr::EndTrackedCellFill();
}

// Derives the wrong mark from the digit already in the cell, so that digit has to be set first: 3
// against solution 5 is wrong, while an empty cell is not.
void GridCell_Layout::Set_Correct_Number(int number) {
    correct_number = number;
    has_wrong_value = false;
    if (_number != 0 && _number != number) {
        has_wrong_value = true;
        Set_Number_Color(Palette::gridTextColorWrong);
    }
}

// Writes the solution directly and empties the notes, without the sound, right-number event or
// completion check of a move.
void GridCell_Layout::Set_Correct_Number() {
    Set_Number(correct_number);
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot)
        ClearSlot(slot);
    Display_Text();
}

void GridCell_Layout::ClearSlot(int slot) {
    if (engine::Text* text = NoteText(slot)) {
        text->SetText(EMPTY_NOTE);
        // A red marking belongs to the note that was there, not to the next one in the slot.
        text->SetColor(IsSet(Palette::gridTextColorNote) ? Palette::gridTextColorNote : Color::Black());
    }
    // The image backs both highlighted and invalid notes, so an emptied slot must not leave it
    // showing.
    if (engine::Image* image = NoteImage(slot))
        image->SetEnabled(false);
}

// Searches by shown text, so -1 means the note is not set, even though its slot exists.
int GridCell_Layout::SlotOfNumber(int number) const {
    const NumberText wanted(number);
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot) {
        engine::Text* t = NoteText(slot);
        if (t != nullptr && wanted.Matches(t->GetText()))
            return slot;
    }
    return -1;
}

// Digit 4 uses slot 3: the first call writes "4" and the second clears it. With force_update the
// note is written whatever the note mode or the slot's content, so repeating the call does not
// remove it.
void GridCell_Layout::Set_Note_Single_Number_Value(int value, bool force_update) {
    if (!note_active && !force_update)
        return;
    // Checked against the slot count too, because the digit is used as an index.
    if (value < 1 || value > 9 || value > static_cast<int>(number_notes.size()))
        throw std::out_of_range(fmt::format("No note slot for {0}", value));
    const int slot = value - 1;
    engine::Text* text = NoteText(slot);
    if (text != nullptr) {
        if (text->GetText() != EMPTY_NOTE && !force_update)
            ClearSlot(slot);
        else
            text->SetText(std::to_string(value));
    }
    RefreshContentVisibility();
    Game_Events::On_Notes_Change_Method(cellIndex, value);
}

// Zero or less empties all slots; a positive value is written into each of them. Listeners receive
// the value once, not once per slot.
void GridCell_Layout::Set_Note_Number_Value(int value) {
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot) {
        if (value <= 0) {
            ClearSlot(slot);
        } else if (engine::Text* text = NoteText(slot)) {
            text->SetText(std::to_string(value));
        }
    }
    RefreshContentVisibility();
    Game_Events::On_Notes_Change_Method(cellIndex, value);
}

// Forced writes make a repeated digit harmless and work with note mode off. A digit outside 1 to 9
// throws, leaving the ones after it unset.
void GridCell_Layout::Set_Grid_Notes(const std::vector<int>& notes) {
    for (int digit : notes)
        Set_Note_Single_Number_Value(digit, true);
}

void GridCell_Layout::Set_Clear_Empty_Notes() {
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot) {
        engine::Text* text = NoteText(slot);
        if (text != nullptr && text->GetText() == "0")
            ClearSlot(slot);
    }
}

// Returns one entry per slot, empty ones included, so position 3 always belongs to digit 4.
std::vector<std::string> GridCell_Layout::Get_Cell_Notes() const {
    std::vector<std::string> texts;
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot) {
        engine::Text* text = NoteText(slot);
        texts.push_back(text != nullptr ? text->GetText() : std::string(EMPTY_NOTE));
    }
    return texts;
}

void GridCell_Layout::EraseNoteNumber(int number) {
    const int slot = SlotOfNumber(number);
    if (slot >= 0)
        ClearSlot(slot);
}

// The red set here is what IsNoteInvalid reads and what repaints leave alone; it lasts until
// ClearSlot recolours the slot. A note that is not set is ignored.
void GridCell_Layout::SetNoteNumberInvalid(int value) {
    const int slot = SlotOfNumber(value);
    if (slot < 0)
        return;
    NoteText(slot)->SetColor(Color::Red());
    if (engine::Image* image = NoteImage(slot)) {
        image->SetEnabled(true);
        image->SetColor(Color::White());
    }
}

bool GridCell_Layout::IsNoteInvalid(int value) const {
    const int slot = SlotOfNumber(value);
    return slot >= 0 && IsRed(NoteText(slot)->GetColor());
}

// A missing or red note does not become the highlighted one, and an earlier highlighted number
// then stays in force and is repainted.
void GridCell_Layout::SetHighlightNoteNumber(int number) {
    const int slot = SlotOfNumber(number);
    if (slot >= 0 && !IsRed(NoteText(slot)->GetColor())) {
        highlightedNoteNumber = number;
        PaintHighlightedNote(slot);
    }
    if (highlightedNoteNumber != 0)
        ApplyTheme();
}

void GridCell_Layout::SetHighlighted(bool value) {
    if (value != highlighted) {
        highlighted = value;
        ApplyTheme();
    }
    // Dropping the highlight also drops the highlighted note. The repaint above still saw its
    // number, so another is needed once it is 0.
    if (!value && highlightedNoteNumber != 0) {
        highlightedNoteNumber = 0;
        ApplyTheme();
    }
}

// Sets both kinds of highlight together with at most one full repaint. A note that is absent or
// red counts as 0, so asking for note 4 in a cell without it clears any earlier note highlight.
void GridCell_Layout::ShowHighlight(bool value, int noteNumber, bool redraw) {
    const int slot = noteNumber > 0 ? SlotOfNumber(noteNumber) : -1;
    const int note = slot >= 0 && !IsRed(NoteText(slot)->GetColor()) ? noteNumber : 0;
    // Compared before the fields are overwritten. redraw forces a repaint when the highlight is
    // the same but something else about the look has changed.
    const bool changed = value != highlighted || note != highlightedNoteNumber;
    highlighted = value;
    highlightedNoteNumber = note;
    if (!changed && !redraw)
        return;
    if (note != 0)
        PaintHighlightedNote(slot);
    ApplyTheme();
}

// The slot must come from SlotOfNumber, which guarantees that its text exists.
void GridCell_Layout::PaintHighlightedNote(int slot) {
    if (IsSet(GetHighlightedNumberColor()))
        NoteText(slot)->SetColor(GetHighlightedNumberColor());
    if (IsSet(Palette::gridBackgroundColorHighlighted)) {
        if (engine::Image* image = NoteImage(slot)) {
            image->SetEnabled(true);
            image->SetColor(Palette::gridBackgroundColorHighlighted);
        }
    }
}

Color GridCell_Layout::GetHighlightedNumberColor() const {
    return has_default_value ? Palette::gridTextColorHighlightedReadOnly
                             : Palette::gridTextColorHighlightedUser;
}

// Later assignments win: the base colours, then the secondary background, then those of a given
// cell, and finally one state, with wrong ahead of selected and selected ahead of highlighted. A
// palette colour that is not set leaves the earlier choice, or the present colour, in place.
void GridCell_Layout::ApplyTheme() {
    // The cell's colours are gathered and handed over once: each hand-over refreshes the tint, which asks
    // every group above the cell whether it may be pressed, and a redraw used to do that up to six times.
    std::optional<engine::ColorBlock> colors;
    const auto cellColor = [&](Color color) {
        // The block is copied at the first colour change; when the palette sets none, nothing is
        // handed over.
        if (!colors)
            colors = Colors();
        colors->normalColor = color;
    };
    const auto selectedColor = [&](Color color) {
        if (!colors)
            colors = Colors();
        colors->selectedColor = color;
    };
    if (IsSet(Palette::gridTextColor))
        Set_Number_Color(Palette::gridTextColor);
    if (IsSet(Palette::gridBackgroundColor))
        cellColor(Palette::gridBackgroundColor);
    if (IsSet(Palette::gridBackgroundColorSelected))
        selectedColor(Palette::gridBackgroundColorSelected);
    if (!isPrimaryBackground && IsSet(Palette::gridBackgroundColorSecondary))
        cellColor(Palette::gridBackgroundColorSecondary);
    if (has_default_value) {
        if (IsSet(Palette::gridTextColorReadOnly))
            Set_Number_Color(Palette::gridTextColorReadOnly);
        if (IsSet(Palette::gridBackgroundColorReadOnly))
            cellColor(Palette::gridBackgroundColorReadOnly);
    }

    if (has_wrong_value && (selected || highlighted)) {
        Set_Number_Color(Palette::gridTextColorWrongSelected);
        cellColor(Palette::gridBackgroundColorWrongSelected);
        // The selected tint is replaced as well, since a selected cell would otherwise show the
        // ordinary selection colour and hide the mistake.
        selectedColor(Palette::gridBackgroundColorWrongSelected);
    } else if (has_wrong_value) {
        Set_Number_Color(Palette::gridTextColorWrong);
        cellColor(Palette::gridBackgroundColorWrong);
    } else if (selected) {
        if (IsSet(Palette::gridTextColorSelected))
            Set_Number_Color(Palette::gridTextColorSelected);
        if (IsSet(Palette::gridBackgroundColorSelected))
            cellColor(Palette::gridBackgroundColorSelected);
    } else if (highlighted && highlightSelection) {
        if (IsSet(GetHighlightedNumberColor()))
            Set_Number_Color(GetHighlightedNumberColor());
        if (IsSet(Palette::gridBackgroundColorHighlighted))
            cellColor(Palette::gridBackgroundColorHighlighted);
    }
    if (colors)
        SetColors(*colors);

    // The notes' colours: each slot's text takes its final colour once, and what the palette says is read
    // once per redraw, not per slot.
    const NumberText highlightedNote(highlightedNoteNumber);
    // Kept in a local for the whole loop because color may point to it.
    const Color highlightedText = GetHighlightedNumberColor();
    const bool noteColorSet = IsSet(Palette::gridTextColorNote);
    const bool selectedColorSet = selected && IsSet(Palette::gridTextColorSelected);
    const bool highlightedTextSet = IsSet(highlightedText);
    const bool highlightedBackgroundSet = IsSet(Palette::gridBackgroundColorHighlighted);
    for (int slot = 0; slot < static_cast<int>(number_notes.size()); ++slot) {
        engine::Text* text = NoteText(slot);
        // Leaves before the image is switched off, so an invalid note keeps its backing as well as
        // its red text.
        if (text == nullptr || IsRed(text->GetColor()))
            continue;  // Red notes keep their marking.
        const Color* color = noteColorSet ? &Palette::gridTextColorNote : nullptr;
        engine::Image* image = NoteImage(slot);
        if (image != nullptr)
            image->SetEnabled(false);
        if (selectedColorSet) {
            color = &Palette::gridTextColorSelected;
        } else if (highlightSelection) {
            // A highlighted cell colours the text of all its notes; otherwise only the note with
            // the highlighted digit gets the colour and the backing.
            if (highlighted) {
                if (highlightedTextSet)
                    color = &highlightedText;
            } else if (highlightedNoteNumber != 0 && highlightedNote.Matches(text->GetText())) {
                if (highlightedTextSet)
                    color = &highlightedText;
                if (image != nullptr && highlightedBackgroundSet) {
                    image->SetEnabled(true);
                    image->SetColor(Palette::gridBackgroundColorHighlighted);
                }
            }
        }
        if (color != nullptr)
            text->SetColor(*color);
    }
}

// Call this while the cell is at rest: during a wave it would store the lifted position, and later
// waves would return the cell there.
void GridCell_Layout::CacheCompletionRestState() {
    if (engine::RectTransform* rect = cellRect.Get()) {
        completionRestScale = rect->LocalScale();
        completionRestAnchoredPosition = rect->AnchoredPosition();
    }
}

void GridCell_Layout::EnsureCompletionRestState() {
    // A scale of zero on all axes is taken as not stored yet; a wave using it would shrink the
    // cell to nothing.
    if (completionRestScale.x == 0.0f && completionRestScale.y == 0.0f && completionRestScale.z == 0.0f) {
        if (engine::RectTransform* rect = cellRect.Get())
            completionRestScale = rect->LocalScale();
    }
}

// Starts the wave over from rest, so calls that overlap do not add up their movement. The strength
// is limited to 0 to 1, and the animation itself begins after the delay.
void GridCell_Layout::PlayCompletionWave(float delaySeconds, float flashStrength) {
    if (Tavrin::TEST_MODE)
        LogPerf("completion_wave_schedule", fmt::format("cell:{0} delay:{1:.3f} strength:{2:.2f}", cellIndex,
                                                        delaySeconds, flashStrength));
    EnsureCompletionRestState();
    // The delayed start and the colour flash have the cell as their target, so this also cancels a
    // wave that is still waiting.
    engine::Tweens::KillByTarget(this);
    if (engine::RectTransform* rect = cellRect.Get()) {
        engine::Tweens::KillByTarget(rect);
        // A tween stopped midway leaves the cell raised and enlarged, so the rest values are
        // written back.
        rect->SetAnchoredPosition(completionRestAnchoredPosition);
        rect->SetLocalScale(completionRestScale);
    }
    // A flash stopped midway leaves its mixed colours behind, and the next flash would take them
    // as its base.
    ApplyTheme();
    const float s = std::clamp(flashStrength, 0.0f, 1.0f);
    // Even strength 0 lifts the cell by 70 percent of the full height; 0.5 gives 85 percent and 1
    // the whole.
    const float lift = (0.7f + 0.3f * s) * CompletionLiftPixels;
    // Strength 0 keeps the scale at 1, and 0.5 goes halfway to CompletionPunchScale.
    const float punch = 1.0f + (CompletionPunchScale - 1.0f) * s;
    // The cell may be destroyed during the delay, so the callback holds a handle and checks it
    // instead of using this.
    engine::Handle<GridCell_Layout> self(this);
    engine::Tweens::DelayedCall(delaySeconds, [self, s, lift, punch] {
        GridCell_Layout* cell = self.Get();
        if (cell == nullptr || !cell->IsActiveAndEnabled())
            return;
        ++cell->completionWavesPlayed;
        cell->AnimateCompletionVisuals(s);
        engine::RectTransform* rect = cell->cellRect.Get();
        if (rect == nullptr)
            return;
        const engine::Vector2 rest = cell->completionRestAnchoredPosition;
        const engine::Vector3 scale = cell->completionRestScale;
        engine::Handle<engine::RectTransform> rectHandle(rect);
        // Up in 0.08 seconds and back in 0.14, passing the rest position slightly before settling.
        // The return goes to the stored rest value, not to wherever the rectangle was when the
        // tween began.
        engine::Tweens::AnchorPos(rect, {rest.x, rest.y + lift}, 0.08f)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([rectHandle, rest] {
                if (engine::RectTransform* r = rectHandle.Get())
                    engine::Tweens::AnchorPos(r, rest, 0.14f).SetEase(engine::Ease::OutBack);
            });
        // Runs beside the lift and ends a little later, after 0.24 seconds against 0.22.
        engine::Tweens::Scale(rect, scale * punch, 0.08f)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([rectHandle, scale] {
                if (engine::RectTransform* r = rectHandle.Get())
                    engine::Tweens::Scale(r, scale, 0.16f).SetEase(engine::Ease::OutBack);
            });
    }).SetTarget(this);
}

// Jumps to the flash colours at once and fades back over 0.18 seconds. Without a background or a
// digit text there is no flash, while the movement still plays.
void GridCell_Layout::AnimateCompletionVisuals(float flashStrength) {
    engine::Image* background = backgroundImage.Get();
    engine::Text* text = DigitText();
    if (background == nullptr || text == nullptr)
        return;
    // Both base colours must be read before the flash overwrites them, as the fade returns to
    // them.
    const engine::Color baseBackground = background->GetColor();
    const engine::Color baseText = text->GetColor();
    auto lerp = [](engine::Color a, engine::Color b, float t) {
        return engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t};
    };
    // The strength sets how far the colour moves: a channel at 0.2 with a flash value of 1.0 and
    // strength 0.5 becomes 0.6.
    const engine::Color flashBackground = lerp(baseBackground, CompletionFlashBackgroundColor, flashStrength);
    const engine::Color flashText = lerp(baseText, CompletionFlashTextColor, flashStrength);
    background->SetColor(flashBackground);
    text->SetColor(flashText);
    engine::Handle<GridCell_Layout> self(this);
    engine::Tweens::Float(0.0f, 1.0f, 0.18f,
                          [self, lerp, flashBackground, flashText, baseBackground, baseText](float v) {
                              GridCell_Layout* cell = self.Get();
                              if (cell == nullptr)
                                  return;
                              const float t = std::clamp(v, 0.0f, 1.0f);
                              if (engine::Image* bg = cell->backgroundImage.Get())
                                  bg->SetColor(lerp(flashBackground, baseBackground, t));
                              if (engine::Text* digit = cell->DigitText())
                                  digit->SetColor(lerp(flashText, baseText, t));
                          })
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(this)
        .OnComplete([self] {
            // The fade ends on the colours from before the flash; if the cell was selected or
            // highlighted meanwhile, they are out of date, so the current state is painted again.
            if (GridCell_Layout* cell = self.Get())
                cell->ApplyTheme();
        });
}
