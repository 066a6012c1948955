// The avatar unlock pop-up's queue.
#include "progress/AvatarMonitor.h"

// Queues avatar unlocks from an event and shows them one per pop-up. The enabled monitor appends
// ids to the list, and Update takes the front one once both panels are hidden. Awake registers the
// first monitor as the shared instance and destroys the object of a later one.
AvatarMonitor* AvatarMonitor::Instance() {
    if (AvatarMonitor* live = instance.Get())
        return live;
    if (AvatarMonitor* found = engine::FindObjectOfType<AvatarMonitor>(true))
        return found;
    return engine::Object::Create("AvatarMonitor")->AddComponent<AvatarMonitor>();
}

void AvatarMonitor::Awake() {
    if (AvatarMonitor* other = instance.Get(); other != nullptr && other != this) {
        engine::Destroy(GetObject());
        return;
    }
    instance = this;
}

void AvatarMonitor::Start() {
    if (engine::Object* panel = unlockedPanel.Get())
        panel->SetActive(false);
}

void AvatarMonitor::OnEnable() {
    // Removing first keeps a single listener, so one unlock is not queued twice.
    Avatar::AvatarUnlocked.RemoveOwner(this);
    Avatar::AvatarUnlocked.Add([this](Avatar::ID avatarID) { unlockedList.push_back(avatarID); }, this);
}

void AvatarMonitor::OnDisable() {
    Avatar::AvatarUnlocked.RemoveOwner(this);
}

void AvatarMonitor::Update() {
    engine::Object* panel = unlockedPanel.Get();
    // The id stays queued while its pop-up is open or the panel is missing.
    if (unlockedList.empty() || panel == nullptr || panel->ActiveSelf())
        return;
    const engine::Object* achievementPanel = achievementUnlockedPanel.Get();  // Missing counts as hidden.
    if (achievementPanel != nullptr && achievementPanel->ActiveSelf())
        return;
    if (engine::Image* image = avatarImage.Get())
        image->SetSprite(Avatar::GetSprite(unlockedList.front()));
    unlockedList.pop_front();
    panel->SetActive(true);
}

void AvatarMonitor::OnDestroy() {
    Avatar::AvatarUnlocked.RemoveOwner(this);
    // Only the registered monitor clears the handle; a destroyed duplicate must leave it alone.
    if (instance.Get() == this)
        instance.Reset();
}
