// The test build's debug buttons in a strip at the screen's bottom; hidden outside the test build.
#include "core/DebugMgr.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"

namespace scenes {

namespace {
// Builds a row of debug buttons from a small table that pairs an object name and a caption with a
// DebugMgr method. The DebugMgr component sits on the strip's root, and the buttons sit in a child
// it knows as debugOptions. A new button needs a new table row and a new starting offset.
constexpr float kStripHeight = theme::kButtonHeight * 0.6f;
constexpr float kDebugButtonWidth = 240.0f;
}  // namespace

engine::Object* BuildDebugPanel(engine::UiNode& parent) {
    engine::UiNode root = parent.Child("DebugMgr");
    root.Bottom(theme::kMargin, kStripHeight);
    auto* debug = root.Add<DebugMgr>();
    engine::UiNode options = root.Child("DebugOptions");
    options.Stretch();
    // Hiding this child removes the buttons while the root with the component stays active.
    debug->debugOptions = options.Get();
    const struct {
        const char* name;
        const char* label;
        void (DebugMgr::*action)();
    } kButtons[] = {{"AddGemsButton", "+5 gems", &DebugMgr::AddGems},
                    {"AdInspectorButton", "Ad inspector", &DebugMgr::AdInspector},
                    {"AdInspectorMaxButton", "Mediation", &DebugMgr::AdInspectorMax},
                    {"ExecCustomCodeButton", "Migrate 247", &DebugMgr::ExecCustomCode}};
    // Centres four buttons around 0 at -1.5, -0.5, 0.5 and 1.5 steps. With a gap of 20 the step
    // would be 260 and the centres -390, -130, 130 and 390. Five buttons would have to start at -2
    // steps.
    float x = -1.5f * (kDebugButtonWidth + panel::kRowGap);
    for (const auto& b : kButtons) {
        engine::UiNode button = options.Child(b.name);
        button.Anchor({0.5f, 0.5f})
            .At(x, 0)
            .Size(kDebugButtonWidth, kStripHeight)
            .Image(theme::kInkSoft)
            .Button(panel::Call(debug, b.action));
        button.Child("Label").Stretch().Text(b.label, theme::kFontSmall, theme::kAccentText).NoRaycast();
        x += kDebugButtonWidth + panel::kRowGap;
    }
    return root.Get();
}

}  // namespace scenes
