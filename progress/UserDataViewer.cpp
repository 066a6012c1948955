// The account header's refresh.
#include "progress/UserDataViewer.h"

#include "progress/UserMgr.h"
#include "widgets/RichText.h"

namespace {

// Shows either the sign-in prompt or the avatar with the nickname, depending on whether the
// account id is above 0. Refresh works everything out anew from UserMgr, so it may run at any time
// and repeatedly: at Start and on sign-in or sign-out while enabled. Widgets missing from the
// scene are skipped.
void SetShown(engine::Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

void SetShown(engine::Text* text, bool shown) {
    if (text != nullptr)
        text->GetObject()->SetActive(shown);
}

}  // namespace

std::string UserDataViewer::NicknameFor(const engine::Text& widget, const std::string& nickname) {
    // A nickname is typed by a player (here or on another device): it must never open a tag of its own.
    return widget.SupportRichText() ? RichText::Escape(nickname) : nickname;
}

void UserDataViewer::OnEnable() {
    // The second argument is the owner under which OnDisable removes both handlers.
    UserMgr::On_UserSignedIn.Add([this] { Refresh(); }, this);
    UserMgr::On_UserSignedOut.Add([this] { Refresh(); }, this);
}

void UserDataViewer::Start() {
    Refresh();
}

void UserDataViewer::OnDisable() {
    UserMgr::On_UserSignedIn.RemoveOwner(this);
    UserMgr::On_UserSignedOut.RemoveOwner(this);
}

void UserDataViewer::Refresh() {
    const bool signedIn = UserMgr::GetUserGameID() > 0;
    SetShown(signIn.Get(), !signedIn);
    SetShown(signInText.Get(), !signedIn);
    SetShown(avatar.Get(), signedIn);
    SetShown(profileDescriptorHighlightedText.Get(), signedIn);
    // The plain text stays hidden in both states, though it receives the nickname below too.
    SetShown(profileDescriptorText.Get(), false);
    const std::string nickname = UserMgr::GetProfileDescriptor().value_or("");
    for (engine::Text* text : {profileDescriptorText.Get(), profileDescriptorHighlightedText.Get()}) {
        if (text != nullptr)
            text->SetText(NicknameFor(*text, nickname));
    }
}
