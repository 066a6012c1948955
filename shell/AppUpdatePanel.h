// The update dialog the main menu queues once per launch while an update is known: its texts say whether
// the update is optional, required or a move to a new app, and its button opens the right store page.
// UI state only.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

class AppUpdatePanel : public engine::Component {
  public:
    // The dialog's button.
    void BtnPrimaryAction_OnClick();

    // Where a stored new-app value leads: an https address as it is; a bare package name, percent-encoded,
    // after the install link's folder (or the share folder). Any other scheme is not opened: the install
    // link stands instead.
    std::string ResolveSmartLinkUrl(std::string_view value) const;
    // The address the button opens now (empty when there is none).
    std::string GetActionUrl() const;

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textDescription;
    engine::Handle<engine::Text> textBtnAction;

    // Built-in defaults from the settings; replaced by the catalogue's row when it is known.
    std::string installUrl;
    std::string androidPlayStoreUrl;
    std::string androidAppGalleryUrl;
    std::string androidRuStoreUrl;
    bool useSmartLinkOnly = false;

  protected:
    void Awake() override;
    void OnEnable() override;
};
