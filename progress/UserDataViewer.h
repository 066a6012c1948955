// The account header of a menu: a sign-in prompt without an account, else the avatar and the nickname.
// Follows sign-ins and sign-outs while enabled. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class UserDataViewer : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Object> signIn;  // The sign-in prompt.
    engine::Handle<engine::Text> signInText;
    engine::Handle<engine::Text> profileDescriptorText;             // The plain nickname.
    engine::Handle<engine::Text> profileDescriptorHighlightedText;  // The highlighted nickname.
    engine::Handle<engine::Object> avatar;

    void Refresh();

    // What a text widget shows of a nickname: its markup escaped where the widget reads rich text.
    static std::string NicknameFor(const engine::Text& widget, const std::string& nickname);

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
