// The account header of the main menu.
#include "engine/Template.h"
#include "platform/Localization.h"
#include "progress/AvatarLoader.h"
#include "progress/UserDataViewer.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/IdentityLayout.h"
#include "scenes/main_menu/AccountTemplates.h"
#include "scenes/main_menu/MenuLayout.h"

namespace scenes {

UserDataViewer* BuildUserDataViewer(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    namespace L = identity_layout;
    engine::UiNode header = parent.Child("UserDataViewer");
    // In the top bar, between the settings and daily prize buttons.
    header.Top(menu_layout::kAccountTop, menu_layout::kTopButton)
        .Size(-2 * menu_layout::kAccountInset, menu_layout::kTopButton);
    UserDataViewer* viewer = header.Add<UserDataViewer>();
    header.Children([&](engine::UiNode& h) {
        engine::UiNode signIn = h.Child("SignIn");
        signIn.Stretch();
        viewer->signIn = signIn.Get();
        viewer->signInText = signIn.Child("Text")
                                 .Stretch()
                                 .Text(platform::Localization::Translate("Menu/signIn", "Sign in"),
                                       L::kFontName, L::kAccent, engine::TextAnchor::MiddleLeft)
                                 .NoRaycast()
                                 .Get<engine::Text>();

        engine::UiNode avatarSlot = h.Child("AvatarSlot");
        avatarSlot.Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size(L::kHeaderAvatar, L::kHeaderAvatar);
        AvatarLoader* avatar = BuildAvatarView(avatarSlot, "Avatar", L::kHeaderAvatar, true);
        viewer->avatar = avatar->GetObject();

        // The name fills the rest of the bar beside the avatar.
        const float nameX = L::kHeaderAvatar + L::kMargin / 2;
        const auto beside = [nameX](engine::UiNode& node) {
            node.Anchors({0, 0}, {1, 1}).At(nameX / 2, 0).Size(-nameX, 0);
        };
        engine::UiNode plain = h.Child("Name");
        beside(plain);
        plain.Text("", L::kFontName, L::kInk, engine::TextAnchor::MiddleLeft).NoRaycast();
        plain.Get<engine::Text>()->SetSupportRichText(false);
        viewer->profileDescriptorText = plain.Get<engine::Text>();

        engine::UiNode highlighted = h.Child("NameHighlighted");
        beside(highlighted);
        highlighted.Text("", L::kFontName, L::kAccent, engine::TextAnchor::MiddleLeft).NoRaycast();
        viewer->profileDescriptorHighlightedText = highlighted.Get<engine::Text>();
    });
    return viewer;
}

}  // namespace scenes
