// Painting one tutorial cell.
#include "shell/TutorialCellView.h"

#include <algorithm>
#include <string>

#include "board/GridCell_Layout.h"

// Takes over the digit, note and background parts of a copied game cell and paints them from its
// own state. Initialize has to run first, since the other methods work through the handles it
// finds and skip those that are empty. SetValue and SetNotes change the texts at once, but a
// change to a state field such as selected, related or readOnly shows only after
// RefreshBackground. Digit and notes exclude each other: the stored value decides which of the two
// is active.
void TutorialCellView::Initialize(int cellIndex, std::function<void(int)> onClicked) {
    index = cellIndex;
    clickCallback = std::move(onClicked);
    engine::Object* root = GetObject();
    noteTexts.clear();
    GridCell_Layout* legacy = root->GetComponent<GridCell_Layout>();
    if (legacy != nullptr) {
        for (const auto& slot : legacy->number_notes) {
            if (engine::Object* o = slot.Get())
                noteTexts.emplace_back(o->GetComponentInChildren<engine::Text>(true));
        }
        // The game's cell would answer presses and board events itself.
        legacy->SetEnabled(false);
    }
    // The game's template paints its background on the cell itself and names its digit "Number"; a
    // template with the "Image" and "Text" children is read the same way.
    engine::Object* image = root->FindChild("Image");
    backgroundImage =
        image != nullptr ? image->GetComponent<engine::Image>() : root->GetComponent<engine::Image>();
    engine::Object* text = root->FindChild("Text");
    if (text == nullptr && legacy != nullptr)
        text = legacy->number_text.Get();
    numberText = text != nullptr ? text->GetComponentInChildren<engine::Text>(true) : nullptr;
    // A switched-off selectable leaves its disabled tint on the graphic; the tutorial paints plain colours.
    if (engine::Image* image = backgroundImage.Get())
        image->SetTintColor(engine::Color::White());
    notesContainer = root->FindChild("Notes");
    // Comes last because it needs the note texts and the container found above.
    SetNotes(std::nullopt);
}

void TutorialCellView::SetValue(int value, bool isReadOnly) {
    Value = value;
    readOnly = isReadOnly;
    if (engine::Text* text = numberText.Get()) {
        text->SetText(value > 0 ? std::to_string(value) : std::string());
        // The current alpha is carried over, so a repaint during a fade does not make the digit
        // jump to opaque.
        const float alpha = text->GetColor().a;
        text->SetColor((isReadOnly ? GivenDigitColor : EnteredDigitColor).WithAlpha(alpha));
    }
    RefreshContentVisibility();
}

void TutorialCellView::SetNotes(const std::optional<std::vector<int>>& notes) {
    for (std::size_t k = 0; k < noteTexts.size() && k < 9; ++k) {
        engine::Text* text = noteTexts[k].Get();
        if (text == nullptr)
            continue;
        // Slot k stands for digit k + 1: notes {2, 5} fill slots 1 and 4, and the others get a
        // space.
        const int digit = static_cast<int>(k) + 1;
        const bool shown = notes && std::find(notes->begin(), notes->end(), digit) != notes->end();
        text->SetText(shown ? std::to_string(digit) : std::string(" "));
        text->SetColor(NoteDigitColor);
    }
    RefreshContentVisibility();
}

void TutorialCellView::SetNumberAlpha(float alpha) {
    if (engine::Text* text = numberText.Get())
        text->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

engine::Color TutorialCellView::BackgroundColor() const {
    // The order of the checks is the priority: selection, animation mark, focus, related, given,
    // dimmed. A selected cell that is also a Path mark therefore shows the selected colour.
    if (selected)
        return TutorialSelectedColor;
    switch (transientState) {
        case TransientState::Path:
            return TutorialAnimationColor.WithAlpha(0.92f);
        case TransientState::Source:
            return TutorialAnimationColor;
        case TransientState::Target:
            return TutorialSelectedColor;
        // Without a mark, control leaves the switch and the lasting states below decide.
        case TransientState::None:
            break;
    }
    if (highlighted)
        return TutorialHighlightColor.WithAlpha(0.95f);
    if (related)
        return TutorialRelatedColor;
    if (readOnly)
        return GivenCellColor;
    if (dimmed)
        return DimmedCellColor;
    return PlainCellColor;
}

void TutorialCellView::RefreshBackground() {
    if (engine::Image* image = backgroundImage.Get())
        image->SetColor(BackgroundColor());
}

void TutorialCellView::OnPointerClick(const engine::PointerEventData& /*data*/) {
    // The callback is tested too, because calling an empty std::function throws.
    if (interactable && clickCallback)
        clickCallback(index);
}

void TutorialCellView::RefreshContentVisibility() {
    // Switches the whole text object, so a value of 0 or less hides the digit and shows the notes
    // instead.
    if (engine::Text* text = numberText.Get())
        text->GetObject()->SetActive(Value > 0);
    if (engine::Object* notes = notesContainer.Get())
        notes->SetActive(Value <= 0);
}
