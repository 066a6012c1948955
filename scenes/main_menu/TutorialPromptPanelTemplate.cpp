// The tutorial prompt: learn the basics, learn techniques, play at once, restore progress, or close.
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/KeyShortcut.h"
#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "shell/MainScene.h"
#include "shell/TutorialPromptPanel.h"

namespace scenes {

namespace {

engine::Object* PromptButton(engine::UiNode& parent, const std::string& name, float fromTop,
                             const std::string& label, std::function<void()> onClick) {
    engine::UiNode button = parent.Child(name);
    button.Anchor({0.5f, 1.0f})
        .At(0, -fromTop)
        .Size(theme::kWideButtonWidth, theme::kButtonHeight * 0.8f)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(std::move(onClick));
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
    return button.Get();
}

}  // namespace

void BuildTutorialPromptPanel(engine::UiNode& parent, MainScene& menu) {
    const engine::Handle<MainScene> handle(&menu);
    const auto call = [handle](void (MainScene::*action)()) {
        return [handle, action] {
            if (MainScene* m = handle.Get())
                (m->*action)();
        };
    };
    using L = platform::Localization;
    engine::UiNode root = parent.Child("TutorialPromptPanel");
    root.Stretch().Image(theme::kDimmer);
    auto* prompt = root.Add<TutorialPromptPanel>();
    root.Child("Panel", [&](engine::UiNode& panel) {
        panel.Size(theme::kDialogWidth, theme::kDialogHeight * 1.2f)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        panel.Child("Title")
            .Top(theme::kMargin, 160)
            .Text(L::Translate("Tutorial/prompt/title", "New to Sudoku?"), theme::kFontHeading, theme::kInk)
            .NoRaycast();
        PromptButton(panel, "BasicsButton", 300, L::Translate("Tutorial/prompt/basics", "Learn the basics"),
                     call(&MainScene::ButtonTutorialBasics_OnClick));
        PromptButton(panel, "TechniquesButton", 480,
                     L::Translate("Tutorial/prompt/techniques", "Learn techniques"),
                     call(&MainScene::ButtonTutorialTechniques_OnClick));
        prompt->playButton =
            PromptButton(panel, "PlayButton", 660, L::Translate("Tutorial/prompt/play", "Play now"),
                         call(&MainScene::ButtonPlay_OnClick));
        prompt->restoreProgressLink =
            PromptButton(panel, "RestoreProgressButton", 840,
                         L::Translate("Tutorial/prompt/restore", "Restore my progress"),
                         call(&MainScene::ButtonTutorialRestoreProgress_OnClick));
        prompt->closeButton =
            PromptButton(panel, "CloseButton", 1020, L::Translate("Tutorial/prompt/close", "Close"),
                         call(&MainScene::ButtonTutorialPromptClose_OnClick));
        prompt->closeButton.Get()->AddComponent<engine::KeyShortcut>()->SetKey(engine::KeyCode::Back);
    });
    root.Active(false);
    menu.tutorialPromptPanel = prompt;
}

}  // namespace scenes
