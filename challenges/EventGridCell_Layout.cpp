// A tile applies its status on its own first frame, so a rebuild costs no extra pass over the grid.
#include "challenges/EventGridCell_Layout.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void EventGridCell_Layout::Start() {
    if (auto* label = GetObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(std::to_string(_id));
    if (_status == CellStatus::HIDDEN) {
        GetObject()->SetActive(false);
        return;
    }
    engine::Button* press = button.Get();
    if (press == nullptr)
        press = GetObject()->GetComponentInChildren<engine::Button>(true);
    const bool interactable = _status == CellStatus::SELECTED || _status == CellStatus::REPLAYABLE;
    if (press != nullptr)
        press->SetInteractable(interactable);
    const float alpha = _status == CellStatus::REPLAYABLE ? 0.5f : 1.0f;
    for (engine::Graphic* graphic : GetObject()->GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetAlpha(alpha);
}
