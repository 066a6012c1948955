// The profile's high-score pop-up: five sections named after the difficulties, each with a counted
// number that the pop-up finds by the section's name.
#include <string>

#include "engine/Template.h"
#include "platform/Localization.h"
#include "progress/HighScoreDetailPanel.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

// Builds the pop-up hidden, with one section per entry of SECTION_NAMES stacked from top to
// bottom. Each section object bears the untranslated name, which is what the score lookup relies
// on, while the label shows the translated one. The language can therefore change without
// affecting the lookup.
HighScoreDetailPanel* BuildHighScoreDetailPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;
    namespace L = profile_layout;
    using T = platform::Localization;
    engine::UiNode root = parent.Child("HighScoreDetailPanel");
    root.At(0, L::kPopupCentreY).Size(L::kPopupWidth, L::kPopupHeight).Image(L::kPopup);
    auto* panel = root.Add<HighScoreDetailPanel>();
    // These run parallel to SECTION_NAMES, so the order must match and there must be at least as
    // many labels as names, or the loop reads past the end.
    const std::string labels[] = {T::Translate("Common/Difficulty/easy", "Easy"),
                                  T::Translate("Common/Difficulty/normal", "Normal"),
                                  T::Translate("Common/Difficulty/hard", "Hard"),
                                  T::Translate("Common/Difficulty/veryHard", "Very hard"),
                                  T::Translate("Common/Difficulty/master", "Master")};
    // Five equal rows fill the height between the margins. With a height of 1000 and a margin of
    // 50, for example, a row is 180 high and the rows start at 50, 230, 410, 590 and 770, ending
    // at 950.
    const float rowHeight = (L::kPopupHeight - 2 * L::kMargin) / 5.0f;
    for (std::size_t row = 0; row < HighScoreDetailPanel::SECTION_NAMES.size(); ++row) {
        engine::UiNode section = root.Child(HighScoreDetailPanel::SECTION_NAMES[row]);
        section.Top(L::kMargin + static_cast<float>(row) * rowHeight, rowHeight);
        section.Child("Label")
            .Anchor({0.3f, 0.5f})
            .Size(420, rowHeight)
            .Text(labels[row], L::kFontBody, L::kInkSoft)
            .NoRaycast();
        engine::UiNode score = section.Child("Score");
        score.Anchor({0.75f, 0.5f}).Size(300, rowHeight).Text("0", L::kFontBody, L::kInk).NoRaycast();
        score.Add<NumberCounter>();  // Found by the section's name when the pop-up first shows.
    }
    root.Active(false);
    return panel;
}

}  // namespace scenes
