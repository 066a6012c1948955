// The achievement unlock pop-up's queue.
#include "progress/AchievementMonitor.h"

#include "platform/Localization.h"

// Turns unlock events into pop-ups shown one by one. While enabled, the component appends each
// raised item to unlockedList, and Update moves the front item into the panel whenever that panel
// is inactive. Awake registers the monitor that Instance returns first.
AchievementMonitor* AchievementMonitor::Instance() {
    if (AchievementMonitor* live = instance.Get())
        return live;
    if (AchievementMonitor* found = engine::FindObjectOfType<AchievementMonitor>(true))
        return found;
    return engine::Object::Create("AchievementMonitor")->AddComponent<AchievementMonitor>();
}

void AchievementMonitor::Awake() {
    // A second monitor destroys its own object and leaves the registered one in place.
    if (AchievementMonitor* other = instance.Get(); other != nullptr && other != this) {
        engine::Destroy(GetObject());
        return;
    }
    instance = this;
}

void AchievementMonitor::Start() {
    if (engine::Object* panel = unlockedPanel.Get())
        panel->SetActive(false);
}

void AchievementMonitor::OnEnable() {
    // Removing first keeps a single subscription, so an unlock is not queued twice.
    AchievementMgr::OnAchievementUnlocked_Callback.RemoveOwner(this);
    // Only queues: the unlock is announced from inside the re-check that found it.
    AchievementMgr::OnAchievementUnlocked_Callback.Add(
        [this](const AchievementMgr::AchievementItem& item) { unlockedList.push_back(item); }, this);
}

void AchievementMonitor::OnDisable() {
    AchievementMgr::OnAchievementUnlocked_Callback.RemoveOwner(this);
}

bool AchievementMonitor::IsShowing() const {
    const engine::Object* panel = unlockedPanel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

void AchievementMonitor::Update() {
    engine::Object* panel = unlockedPanel.Get();
    if (unlockedList.empty() || panel == nullptr || panel->ActiveSelf())
        return;  // Without a pop-up the queue waits.
    if (engine::Image* image = achievementImage.Get())
        image->SetSprite(unlockedList.front().LoadIcon());
    if (engine::Text* name = achievementName.Get()) {
        const AchievementMgr::AchievementItem& item = unlockedList.front();
        name->SetText(platform::Localization::Translate(item.titleLeanPath, item.title));
    }
    // Popped only after picture and title were read, since both come from the front item. With two
    // unlocks queued, the second stays here until the panel is hidden.
    unlockedList.pop_front();
    panel->SetActive(true);
}

void AchievementMonitor::OnDestroy() {
    AchievementMgr::OnAchievementUnlocked_Callback.RemoveOwner(this);
    // A destroyed duplicate must not unregister the live monitor.
    if (instance.Get() == this)
        instance.Reset();
}
