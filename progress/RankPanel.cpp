// Drawing the rank-up dialog.
#include "progress/RankPanel.h"

#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/Rank.h"
#include "progress/UserMgr.h"

// Fills the dialog from the player's current rank on each enabling and again when the language
// changes. The listener holds a handle, so it does nothing once the panel is gone. Typing begins
// in Start at the first opening and in LoadUI after that.
void RankPanel::OnEnable() {
    const engine::Handle<RankPanel> self(this);
    languageToken = platform::Localization::AddLanguageChangedListener([self] {
        if (RankPanel* panel = self.Get())
            panel->LoadUI();
    });
    // Set before LoadUI, which may switch the dialog off, so that OnDisable then finds a
    // subscription to remove.
    languageSubscribed = true;
    LoadUI();
}

void RankPanel::Start() {
    if (TypewriterEffect* typed = descriptionTwE.Get())
        typed->Play();
}

void RankPanel::OnDisable() {
    if (languageSubscribed)
        platform::Localization::RemoveLanguageChangedListener(languageToken);
    languageSubscribed = false;
}

void RankPanel::LoadUI() {
    const Rank::Name rank = UserMgr::GetRank();
    // RankMonitor also activates its panel for a new player's first code, so an Unranked player
    // has to be turned away here.
    if (rank == Rank::Name::Unranked) {
        GetObject()->SetActive(false);
        return;
    }
    // Two digits, so index 4 gives "04" and the key ends in "rank04".
    const std::string nn = platform::Format("{0:02}", Rank::GetRankIndex(rank));
    if (engine::Text* title = titleText.Get())
        title->SetText(Rank::GetRankTitle(UserMgr::GetMaxLevelCompleted()));
    if (TypewriterEffect* typed = descriptionTwE.Get()) {
        typed->SetText(
            platform::Localization::Translate("Ranks/Description/rank" + nn, "You advanced to a new rank!"));
        // A dialog opened again later types its new text; the first opening types when it starts.
        if (HasStarted())
            typed->Play();
    }
    if (engine::Text* footer = footerText.Get())
        footer->SetText(platform::Localization::Translate("Ranks/Footer/rank" + nn,
                                                          "Keep going, greater challenges await!"));
    if (engine::Image* badge = badgeImage.Get())
        badge->SetSprite(Rank::GetRankSprite(rank));
}

void RankPanel::BtnClose_OnClick() {
    OnPanelClosed.Raise();
}
