// Building the avatar grid and handling a cell's press.
#include "progress/AvatarPanel.h"

#include <string>

#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/ui/Button.h"
#include "platform/Format.h"
#include "progress/AvatarLoader.h"
#include "progress/UserMgr.h"

// Rebuilds a grid with one cell per avatar whenever the panel is enabled and reacts to presses on
// the cells. LoadUI draws each cell through its AvatarLoader and binds the button to
// OnAvatarClicked, which either explains the lock or stores the choice and closes the panel.
void AvatarPanel::OnEnable() {
    LoadUI();
}

void AvatarPanel::LoadUI() {
    engine::Object* grid = gridParent.Get();
    if (avatarPrefab.IsEmpty() || grid == nullptr) {
        Tavrin::LogE(TAG, "avatarPrefab o gridParent no asignados.");
        return;
    }
    for (engine::Object* child : grid->Children())
        engine::Destroy(child);
    const Avatar::ID selected = UserMgr::GetAvatarID();
    // The listeners hold a handle instead of this, so a press that outlives the panel does
    // nothing.
    const engine::Handle<AvatarPanel> self(this);
    // Ids are made by casting 0 to COUNT - 1, so the enum's values must stay contiguous from zero.
    for (int value = 0; value < Avatar::COUNT; ++value) {
        const auto id = static_cast<Avatar::ID>(value);
        engine::Object* cell = avatarPrefab.Instantiate(grid);
        cell->SetName("Avatar" + Avatar::GetName(id));
        cell->SetActive(true);
        if (AvatarLoader* view = cell->GetComponentInChildren<AvatarLoader>(true))
            view->SetAvatar(id, id == selected, true, Avatar::IsLocked(id));
        auto* button = cell->GetComponentInChildren<engine::Button>(true);
        if (button == nullptr) {
            Tavrin::LogW(TAG, "La plantilla de avatar no tiene Button.");
            // The cell stays visible in the grid but cannot be pressed.
            continue;
        }
        button->OnClick().Add([self, id] {
            if (AvatarPanel* panel = self.Get())
                panel->OnAvatarClicked(id);
        });
    }
    Tavrin::LogD(TAG, "Panel de avatares generado con " + std::to_string(Avatar::COUNT) + " items");
}

void AvatarPanel::OnAvatarClicked(Avatar::ID id) {
    // The lock is checked again at the press, so an avatar unlocked since the grid was built can
    // be chosen.
    if (Avatar::IsLocked(id)) {
        if (SFX_Manager* sfx = SFX_Manager::Instance())
            sfx->PlayAudio(SFX_Manager::AudioClip::CLICK_LOCKED);
        if (ToastMgr* toast = ToastMgr::Instance())
            toast->ShowMessage(Avatar::GetUnlockRequirement(id), ToastMgr::MessageSeverity::NORMAL);
        return;
    }
    SFX_Manager::PlayClick();
    UserMgr::SetAvatarID(id);
    Tavrin::LogD(TAG, platform::Format("Avatar seleccionado: {0}", Avatar::GetName(id)));
    HidePanel();
}

void AvatarPanel::HidePanel() {
    GetObject()->SetActive(false);
}
