// Highlighting and picking a difficulty.
#include "board/DifficultySelectorMgr.h"

#include <algorithm>

#include "challenges/FortunePanel.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "engine/ui/RectTransform.h"

// Keeps one chosen difficulty and redraws the five items from it. Showing the picker takes the
// choice from the fortune panel when one is set, a click replaces it and passes it on, and both
// paths end in LoadUI, which repaints the items and scrolls to the chosen one. The level ID is
// static, so it outlives the component until the registered reset.
void DifficultySelectorMgr::OnEnable() {
    // Without a wheel beside it the picker keeps the difficulty it was given.
    if (const FortunePanel* panel = fortunePanel.Get())
        difficultyIndex = panel->selectedRewardIndex + 1;
    LoadUI();
}

void DifficultySelectorMgr::LoadUI() {
    if (engine::Object* locked = lockedDifficultyText.Get())
        locked->SetActive(false);
    for (int k = 0; k < ITEM_COUNT; ++k) {
        engine::Image* item = difficultyItem[static_cast<std::size_t>(k)].Get();
        if (item == nullptr)
            continue;
        if (k != difficultyIndex - 1) {
            item->SetColor(colorInactive);
            continue;
        }
        item->SetColor(colorActive);
        const engine::ScrollRect* scroll = scrollView.Get();
        engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
        const engine::RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
        const auto* itemRect = item->GetObject()->GetComponent<engine::RectTransform>();
        if (content != nullptr && viewport != nullptr && itemRect != nullptr) {
            const engine::Vector2 at = itemRect->AnchoredPosition();
            // Moves the content opposite to the item: an item at (300, -40) with the viewport at x
            // 20 puts the content at (-320, 40).
            content->SetAnchoredPosition({-(viewport->AnchoredPosition().x + at.x), -at.y});
        }
    }
}

void DifficultySelectorMgr::DifficultySelector_OnClick(int newValue) {
    SFX_Manager::PlayClick();
    // LoadUI highlights item difficultyIndex - 1, so the index is held in range: 0 becomes 1 and 7
    // becomes 5.
    difficultyIndex = std::clamp(newValue, 1, ITEM_COUNT);
    if (FortunePanel* panel = fortunePanel.Get())
        panel->SetManualDifficulty(newValue);
    LoadUI();
}

void DifficultySelectorMgr::ResetForTest() {
    levelID = 0;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&DifficultySelectorMgr::ResetForTest);
}  // namespace
