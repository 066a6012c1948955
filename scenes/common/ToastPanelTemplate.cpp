// The toast panel: one line at the bottom of the screen, hidden between messages.
#include "core/ToastMgr.h"
#include "engine/ui/Canvas.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

// Builds the toast canvas and wires a ToastMgr to its panel, its text and one colour per kind of
// message. The component sits on the canvas root and not on the panel, so hiding the panel between
// messages leaves the manager's own object active.
engine::Object* BuildToastPanel() {
    engine::UiNode root = engine::UiNode::Canvas(nullptr, "ToastMgr", theme::kSortToasts);
    engine::UiNode panel = root.Child("ToastPanel");
    // Neither panel nor text takes raycasts, so a visible toast doesn't block touches beneath it.
    panel.Bottom(theme::kMargin * 3, theme::kToastHeight).Image(theme::kInk).NoRaycast().Active(false);
    engine::UiNode text = panel.Child("ToastText");
    text.Stretch(theme::kMargin / 2).Text("", theme::kFontBody, theme::kAccentText).NoRaycast();
    auto* toasts = root.Add<ToastMgr>();
    toasts->toastPanel = panel.Get();
    toasts->toastText = text.Get<engine::Text>();
    toasts->normalColor = theme::kInk;
    toasts->highlightColor = theme::kHighlight;
    toasts->warningColor = theme::kWarning;
    toasts->errorColor = theme::kError;
    return root.Get();
}

}  // namespace scenes
