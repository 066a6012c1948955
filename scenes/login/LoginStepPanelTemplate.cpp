// The pieces every account screen is made of: the screen with its title and description, wide buttons,
// text fields and labelled toggles.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using engine::UiNode;

// Supplies the building blocks the login panels share and records finished panels in the manager.
// BuildStepPanel makes an inactive full-size panel and returns its title and description through
// the out pointers. The other builders hang a button, field or toggle on a given parent, at a
// distance measured down from its top, and leave the listeners to the caller. AssignStep then
// enters the result in the manager's tables, one slot per step.
UiNode BuildStepPanel(engine::Object* parent, const std::string& name, engine::Text** title,
                      engine::Text** description) {
    UiNode panel(parent, name);
    panel.Stretch().Active(false);
    UiNode titleNode = panel.Child("Title");
    titleNode.Top(0, layout::kTitleHeight).Text("", theme::kFontHeading, theme::kInk).NoRaycast();
    UiNode descriptionNode = panel.Child("Description");
    descriptionNode.Top(layout::kTitleHeight + 20, layout::kDescriptionHeight)
        .Text("", theme::kFontBody, theme::kInkSoft, engine::TextAnchor::UpperCenter)
        .NoRaycast();
    // Narrows the text by one margin on each side and repeats the height, because the whole delta
    // is replaced.
    descriptionNode.Rect()->SetSizeDelta({-2 * theme::kMargin, layout::kDescriptionHeight});
    descriptionNode.Get<engine::Text>()->SetSupportRichText(true);
    // The code screens' texts are long and carry the player's address: they shrink rather than be cut.
    descriptionNode.Get<engine::Text>()->SetResizeTextForBestFit(true);
    // Multiplying first matters in whole numbers: 30 * 3 / 5 gives 18, while 3 / 5 worked out
    // first would give 0.
    descriptionNode.Get<engine::Text>()->SetBestFitRange(theme::kFontBody * 3 / 5, theme::kFontBody);
    // Either out pointer may be null when the caller does not need that text.
    if (title != nullptr)
        *title = titleNode.Get<engine::Text>();
    if (description != nullptr)
        *description = descriptionNode.Get<engine::Text>();
    return panel;
}

// The offset is negated because y grows upwards from the top anchor. The label lets touches
// through, so the whole button surface reacts.
UiNode BuildWideButton(UiNode& parent, const std::string& name, const std::string& label, float fromTop,
                       engine::Color colour) {
    UiNode button = parent.Child(name);
    button.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -fromTop)
        .Size(theme::kWideButtonWidth, theme::kButtonHeight)
        .Image(theme::kButtonSprite, colour)
        .Sliced()
        .Button();
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
    return button;
}

// The hint and the typed text fill the same area, 16 in from the edges. Both must exist before the
// input component can be given them. An empty hint is allowed, as the code fields use.
engine::InputField* BuildInputField(UiNode& parent, const std::string& name, const std::string& hint,
                                    float fromTop, float width, float height) {
    UiNode field = parent.Child(name);
    field.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -fromTop)
        .Size(width, height)
        .Image(theme::kButtonSprite, layout::kFieldColour)
        .Sliced();
    UiNode placeholder = field.Child("Placeholder");
    placeholder.Stretch(16).Text(hint, theme::kFontBody, theme::kInkSoft).NoRaycast();
    UiNode text = field.Child("Text");
    text.Stretch(16).Text("", theme::kFontBody, theme::kInk).NoRaycast();
    auto* input = field.Add<engine::InputField>();
    input->SetTextComponent(text.Get<engine::Text>());
    input->SetPlaceholder(placeholder.Get<engine::Text>());
    return input;
}

// The toggle sits on the 90 by 90 box, not on the row, and the label takes no touches, so only the
// box switches it. Callers needing the row must go up from the returned toggle.
engine::Toggle* BuildLabelledToggle(UiNode& parent, const std::string& name, const std::string& label,
                                    float fromTop) {
    UiNode row = parent.Child(name);
    row.Anchor({0.5f, 1.0f}).Pivot({0.5f, 1.0f}).At(0, -fromTop).Size(layout::kFieldWidth, 110);
    UiNode box = row.Child("Box");
    box.Anchor({0.0f, 0.5f})
        .Pivot({0.0f, 0.5f})
        .At(0, 0)
        .Size(90, 90)
        .Image(theme::kButtonSprite, layout::kToggleBoxColour)
        .Sliced();
    UiNode check = box.Child("Checkmark");
    check.Stretch(10).Image("Sprites/General/check", engine::Color::White()).PreserveAspect().NoRaycast();
    // With a centred pivot, being 120 narrower and shifted by 60 puts the label's left edge at 120
    // and its right edge at the row's end, 30 clear of the box.
    row.Child("Label")
        .Anchors({0.0f, 0.0f}, {1.0f, 1.0f})
        .At(60, 0)
        .Size(-120, 0)
        .Text(label, theme::kFontSmall, theme::kInk, engine::TextAnchor::MiddleLeft)
        .NoRaycast();
    auto* toggle = box.Add<engine::Toggle>();
    toggle->SetCheckGraphic(check.Get<engine::Image>());
    return toggle;
}

// The step's numeric value is the index into all four tables and is not checked, so each LoginStep
// needs a slot there. A second call for the same step replaces the first.
void AssignStep(TavrinLoginMgr& mgr, std::initializer_list<LoginStep> steps, engine::Object* panel,
                engine::Text* title, engine::Text* description, engine::Button* submit) {
    for (LoginStep step : steps) {
        const auto i = static_cast<std::size_t>(step);
        mgr.stepsPanels[i] = panel;
        mgr.stepsTitles[i] = title;
        mgr.stepsDescriptions[i] = description;
        mgr.stepsBtnSubmit[i] = submit;
    }
}

}  // namespace login_templates
