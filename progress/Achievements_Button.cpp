// The achievements button's marks.
#include "progress/Achievements_Button.h"

#include "engine/Object.h"
#include "progress/AchievementMgr.h"
#include "progress/UserMgr.h"

// Shows or hides two marks from current state: one while the user id is 0, the other while unlocks
// are unseen.
void Achievements_Button::LoadUI() {
    if (engine::Image* image = noProfileImage.Get())
        image->GetObject()->SetActive(UserMgr::GetUserGameID() == 0);
    if (engine::Image* image = newsImage.Get())
        image->GetObject()->SetActive(AchievementMgr::AreUnlockedNews());
}
