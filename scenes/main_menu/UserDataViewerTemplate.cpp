// The account header of the main menu.
#include "engine/Template.h"
#include "platform/Localization.h"
#include "progress/AvatarLoader.h"
#include "progress/UserDataViewer.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/IdentityLayout.h"
#include "scenes/main_menu/AccountTemplates.h"

namespace scenes {

UserDataViewer* BuildUserDataViewer(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    namespace L = identity_layout;
    engine::UiNode header = parent.Child("UserDataViewer");
    header.Top(L::kMargin, L::kHeaderHeight);
    UserDataViewer* viewer = header.Add<UserDataViewer>();
    header.Children([&](engine::UiNode& h) {
        engine::UiNode signIn = h.Child("SignIn");
        signIn.Anchor({0, 0.5f})
            .Pivot({0, 0.5f})
            .At(L::kMargin, 0)
            .Size(L::kHeaderNameWidth, L::kHeaderAvatar);
        viewer->signIn = signIn.Get();
        viewer->signInText = signIn.Child("Text")
                                 .Stretch()
                                 .Text(platform::Localization::Translate("Menu/signIn", "Sign in"),
                                       L::kFontName, L::kAccent, engine::TextAnchor::MiddleLeft)
                                 .NoRaycast()
                                 .Get<engine::Text>();

        engine::UiNode avatarSlot = h.Child("AvatarSlot");
        avatarSlot.Anchor({0, 0.5f})
            .Pivot({0, 0.5f})
            .At(L::kMargin, 0)
            .Size(L::kHeaderAvatar, L::kHeaderAvatar);
        AvatarLoader* avatar = BuildAvatarView(avatarSlot, "Avatar", L::kHeaderAvatar, true);
        viewer->avatar = avatar->GetObject();

        const float nameX = L::kMargin * 2 + L::kHeaderAvatar;
        engine::UiNode plain = h.Child("Name");
        plain.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At(nameX, 0).Size(L::kHeaderNameWidth, L::kHeaderAvatar);
        plain.Text("", L::kFontName, L::kInk, engine::TextAnchor::MiddleLeft).NoRaycast();
        plain.Get<engine::Text>()->SetSupportRichText(false);
        viewer->profileDescriptorText = plain.Get<engine::Text>();

        engine::UiNode highlighted = h.Child("NameHighlighted");
        highlighted.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At(nameX, 0).Size(L::kHeaderNameWidth,
                                                                         L::kHeaderAvatar);
        highlighted.Text("", L::kFontName, L::kAccent, engine::TextAnchor::MiddleLeft).NoRaycast();
        viewer->profileDescriptorHighlightedText = highlighted.Get<engine::Text>();
    });
    return viewer;
}

}  // namespace scenes
