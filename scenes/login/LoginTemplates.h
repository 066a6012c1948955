// The account scene's screens, one template each, with the sizes and colours they share. Each template
// builds its screen under the scene's screen area and fills in the controller's references to it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "online/TavrinLoginMgr.h"
#include "scenes/common/Theme.h"

namespace login_layout {

inline constexpr float kScreenTop = 420.0f;  // Below the header (title or icons).
inline constexpr float kScreenBottom = 260.0f;
inline constexpr float kTitleHeight = 120.0f;
inline constexpr float kDescriptionHeight = 520.0f;
inline constexpr float kFieldWidth = 900.0f;
inline constexpr float kFieldHeight = 150.0f;
inline constexpr float kCodeFieldSize = 130.0f;
inline constexpr float kCodeFieldGap = 24.0f;
inline constexpr float kIconSize = 150.0f;
inline constexpr float kRowGap = 40.0f;
inline constexpr float kSmallButtonWidth = 440.0f;

inline constexpr engine::Color kFieldColour{0.92f, 0.93f, 0.96f};
// Darker than the fields, so that an unticked box still reads as one on the page.
inline constexpr engine::Color kToggleBoxColour{0.78f, 0.81f, 0.88f};
inline constexpr engine::Color kSecondaryButton{0.55f, 0.60f, 0.70f};
inline constexpr engine::Color kDangerButton = theme::kError;

}  // namespace login_layout

namespace login_templates {

using LoginStep = TavrinLoginMgr::LoginStep;

// A button's press calling one of the controller's handlers, while the controller exists.
inline std::function<void()> Call(TavrinLoginMgr& mgr, void (TavrinLoginMgr::*handler)()) {
    engine::Handle<TavrinLoginMgr> target(&mgr);
    return [target, handler] {
        if (TavrinLoginMgr* m = target.Get())
            (m->*handler)();
    };
}

// A step's screen: hidden, with its title and description texts. Returns its root.
engine::UiNode BuildStepPanel(engine::Object* parent, const std::string& name, engine::Text** title,
                              engine::Text** description);
// A wide button with a label at `fromTop` below its parent's top.
engine::UiNode BuildWideButton(engine::UiNode& parent, const std::string& name, const std::string& label,
                               float fromTop, engine::Color colour);
// A one-line text field with its placeholder.
engine::InputField* BuildInputField(engine::UiNode& parent, const std::string& name, const std::string& hint,
                                    float fromTop, float width, float height);
// A toggle with its label.
engine::Toggle* BuildLabelledToggle(engine::UiNode& parent, const std::string& name, const std::string& label,
                                    float fromTop);
// Sets the step's screen, title, description and submit button at each listed index.
void AssignStep(TavrinLoginMgr& mgr, std::initializer_list<LoginStep> steps, engine::Object* panel,
                engine::Text* title, engine::Text* description, engine::Button* submit);

void BuildDisclaimerPanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildCollectEmailPanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildWaitPanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildEnterCodePanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildConfirmPanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildFinishedPanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildChangeNicknamePanel(engine::Object* parent, TavrinLoginMgr& mgr);
void BuildDeleteAccountPanel(engine::Object* parent, TavrinLoginMgr& mgr);

}  // namespace login_templates
