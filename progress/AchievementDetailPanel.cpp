// The achievement detail dialog.
#include "progress/AchievementDetailPanel.h"

#include <cmath>
#include <string>

#include "engine/Object.h"
#include "platform/Culture.h"
#include "platform/Format.h"
#include "platform/Localization.h"

namespace {

// Switches the image's whole object, so children go with it; a handle that yields null is skipped.
void Show(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get())
        i->GetObject()->SetActive(shown);
}

std::string Translate(const char* key, const char* fallback) {
    return platform::Localization::Translate(key, fallback);
}

}  // namespace

// The id is kept even while the dialog is hidden; OnEnable then draws it through LoadUI.
void AchievementDetailPanel::SetAchievementId(int id) {
    achievementId = id;
    if (IsActiveAndEnabled())
        LoadUI();
}

void AchievementDetailPanel::LoadUI() {
    AchievementMgr::AchievementListItem item;
    // With no id yet (-1) or an id outside the catalogue, the widgets keep what they last showed.
    if (achievementId < 0 || !AchievementMgr::TryGetAchievementListItem(achievementId, item))
        return;
    if (engine::Text* t = TitleText.Get())
        t->SetText(item.title);
    if (engine::Text* t = DescriptionText.Get())
        t->SetText(item.description);
    ApplyRarity(item.rarity);
    ApplyStatus(item);
    // Each of the three outcomes sets all three icons, because the dialog is reused and may still
    // show those of the previous achievement.
    if (item.completed) {
        Show(IconUnfinished, false);
        Show(IconIncremental, false);
        Show(IconFinished, true);
        if (engine::Image* i = IconFinished.Get())
            i->SetSprite(item.icon);
        return;
    }
    Show(IconFinished, false);
    if (!item.incremental) {
        Show(IconUnfinished, true);
        Show(IconIncremental, false);
        return;
    }
    Show(IconIncremental, true);
    Show(IconUnfinished, false);
    // The bar gets its final value first, so it is right even where no counter is set; with one,
    // the count below drives it.
    if (ProgressBar* bar = IconIncrementalPB.Get())
        bar->current = item.completedPercentage;
    if (NumberCounter* counter = incrementalPercentageNC.Get()) {
        // The callback holds a handle, not a bare this, and looks the panel up at each report: the
        // counter may report after LoadUI has returned.
        const engine::Handle<AchievementDetailPanel> self(this);
        counter->SetCallback({});
        counter->SetCallbackFloat([self](float value) {
            if (AchievementDetailPanel* panel = self.Get())
                panel->OnIncrementalCounterUpdated(value);
        });
        // Values go in after the callback is set, so that reports of the count from 0 up to the
        // percentage reach the bar.
        counter->InitValue(0);
        counter->SetValue(item.completedPercentage);
    }
}

void AchievementDetailPanel::ApplyRarity(AchievementMgr::AchievementRarity rarity) {
    engine::Text* t = RarityText.Get();
    if (t == nullptr)
        return;
    t->SetColor(AchievementMgr::GetRarityColor(rarity));
    // A rarity outside the known ones has no label; the empty text then replaces that of the
    // achievement shown before.
    t->SetText(AchievementMgr::GetRarityLabel(rarity).value_or(""));
}

// Chosen in order: completed, then the id, then progress. An id with its own line keeps it at any
// percentage while locked.
std::string AchievementDetailPanel::StatusLine(const AchievementMgr::AchievementListItem& item) {
    if (item.completed) {
        if (!item.completedDate)
            return "";  // Unlocked on no day that can be shown.
        const std::string day = platform::Culture::Current().FormatDate(item.completedDate->ToUnixMs(), "d");
        const std::string pattern = Translate("Achievements/Status/obtained", "Obtained on {0}");
        // A translated pattern that does not format is shown as it stands rather than leaving the
        // line empty.
        return platform::TryFormat(pattern, day).value_or(pattern);
    }
    switch (item.id) {
        case 6:
            return Translate("Achievements/Status/gemsSpend", "A master invests.");
        case 7:
        case 8:
            return Translate("Achievements/Status/gemsSave", "Every gem counts.");
        case 19:
            return Translate("Achievements/Status/monthlyComplete", "Stay consistent.");
        case 22:
            return Translate("Achievements/Status/firstEvent", "Your first event awaits.");
        default:
            break;
    }
    if (!item.incremental)
        return "";
    if (item.completedPercentage <= 0)
        return Translate("Achievements/Status/progressZero", "Ready to begin.");
    // Whole percentages split as 1 to 32, 33 to 66 and 67 up; 0 was taken above.
    if (item.completedPercentage <= 32)
        return Translate("Achievements/Status/progressStart", "A good start.");
    if (item.completedPercentage <= 66)
        return Translate("Achievements/Status/progressMid", "You're on track.");
    return Translate("Achievements/Status/progressHigh", "Nearly there.");
}

void AchievementDetailPanel::ApplyStatus(const AchievementMgr::AchievementListItem& item) {
    if (engine::Text* t = StatusText.Get())
        t->SetText(StatusLine(item));
}

void AchievementDetailPanel::OnIncrementalCounterUpdated(float value) {
    // The counter reports fractions and the bar holds whole numbers. Under the default rounding
    // mode a half goes to the even side: 32.5 gives 32, 33.5 gives 34.
    if (ProgressBar* bar = IconIncrementalPB.Get())
        bar->current = static_cast<int>(std::nearbyint(value));
}
