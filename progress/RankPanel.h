// The dialog that announces a new rank: the title of the highest completed level, a typed description, a
// footer and the rank's picture. The rank monitor opens it; the level map waits for its close event.
// Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/TypewriterEffect.h"

class RankPanel : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> titleText;
    engine::Handle<TypewriterEffect> descriptionTwE;
    engine::Handle<engine::Text> footerText;
    engine::Handle<engine::Image> badgeImage;

    // Raised by the close control; the control's own closing hides the dialog.
    static inline engine::Event<> OnPanelClosed{"RankPanel.OnPanelClosed"};

    void LoadUI();  // Hides the dialog while the player is Unranked.
    void BtnClose_OnClick();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    int languageToken = 0;
    bool languageSubscribed = false;
};
