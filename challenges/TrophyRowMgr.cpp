// One month cell of the history.
#include "challenges/TrophyRowMgr.h"

#include <string>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/DailyChallenge_Events.h"
#include "challenges/TrophyMgr.h"
#include "core/TavrinTools.h"
#include "platform/Localization.h"

// Fills one month cell of a history row and wires its button. The month picks the cell, and each
// widget that is not set is skipped. The stars decide the trophy's kind, while the unlocked flag
// alone decides between full colour and grey.
void TrophyRowMgr::LoadMonthData(int year, int month112, int unlocked, int stars) {
    const auto cell = static_cast<std::size_t>(CellOf(month112));
    if (engine::Object* month = months[cell].Get())
        month->SetActive(true);
    if (engine::Image* image = trophyImage[cell].Get()) {
        engine::Sprite picture =
            TrophyMgr::GetTrophy(DailyChallengeMgr::GetTrophyType(year, month112, stars), month112, false);
        if (unlocked != 1)
            picture = TavrinTools::ConvertToBlackAndWhite(picture);
        image->SetSprite(picture);
        image->SetColor(unlocked == 1 ? engine::Color::White() : lockedMaterial);
    }
    if (engine::Text* name = nameText[cell].Get()) {
        const std::string number = std::to_string(month112);
        name->SetText(platform::Localization::Translate("Common/Month/month" + number, "Month " + number));
    }
    if (engine::Text* text = starsText[cell].Get())
        text->SetText(std::to_string(stars));
    if (engine::Image* star = starsImage[cell].Get()) {
        // The star follows its own rule: it is grey at zero stars, whatever the unlocked flag
        // says.
        star->SetSprite(stars == 0 ? TavrinTools::ConvertToBlackAndWhite(starSprite) : starSprite);
        star->SetColor(stars == 0 ? lockedMaterial : engine::Color::White());
    }
    if (engine::Button* button = trophyButton[cell].Get()) {
        // A cell can be filled again with another month; without the removal one click would run
        // the handlers of both.
        button->OnClick().RemoveOwner(this);
        button->OnClick().Add(
            [year, month112] { DailyChallenge_Events::TrophyButton_OnClick_Method(year, month112); }, this);
    }
}
