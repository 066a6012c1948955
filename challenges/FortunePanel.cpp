// The fortune panel's hand-picked difficulty.
#include "challenges/FortunePanel.h"

#include <stdexcept>
#include <string>

#include "core/DifficultyMgr.h"
#include "core/Tavrin.h"

void FortunePanel::SetManualDifficulty(int difficultyIndex) {
    int index = difficultyIndex - 1;
    if (difficultyIndex < 0 || difficultyIndex > 5) {
        Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("difficulty index")),
                                "Invalid reward Index: " + std::to_string(index));
        index = static_cast<int>(DifficultyMgr::Difficulty::EASY) - 1;
    }
    selectedRewardIndex = index;
}
