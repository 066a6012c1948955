// The pop-up queue: ordered insertion, showing the next live panel, and withdrawal of panels that go away.
#include "core/PopupQueueMgr.h"

#include <algorithm>
#include <utility>

#include "core/PopupQueueHandle.h"
#include "engine/SceneManager.h"

PopupQueueMgr* PopupQueueMgr::Instance() {
    if (PopupQueueMgr* live = instance.Get())
        return live;
    if (PopupQueueMgr* placed = engine::FindObjectOfType<PopupQueueMgr>()) {
        instance = placed;
        return placed;
    }
    engine::Object* object = engine::Object::Create("PopupQueueMgr");
    engine::DontDestroyOnLoad(object);
    PopupQueueMgr* made = object->AddComponent<PopupQueueMgr>();
    instance = made;
    return made;
}

bool PopupQueueMgr::IsPending(const engine::Object* panel) const {
    if (panel == nullptr)
        return false;
    return std::any_of(pendingPanels.begin(), pendingPanels.end(),
                       [panel](const engine::Handle<engine::Object>& p) { return p.Get() == panel; });
}

void PopupQueueMgr::Enqueue(engine::Object* panel, PopupCategory category, int priority) {
    if (panel == nullptr || panel->IsDestroyed() || panel == activePanel.Get() || IsPending(panel))
        return;
    if (panel->ActiveInHierarchy() && activePanel.Get() == nullptr) {
        activePanel = panel;  // Already on screen while nothing queued shows: it is the shown one.
        AttachHandle(*panel);
        return;
    }
    pendingPanels.emplace_back(panel);
    PopupRequest request{panel, priority, sequenceCounter++, category};
    Insert(category == PopupCategory::System ? systemQueue : userQueue, std::move(request));
    // Attached now rather than when shown, so that hiding or destroying a waiting panel withdraws it.
    AttachHandle(*panel);
    TryShowNext();
}

void PopupQueueMgr::Insert(std::vector<PopupRequest>& queue, PopupRequest request) {
    const auto place = std::find_if(queue.begin(), queue.end(), [&request](const PopupRequest& queued) {
        return queued.Priority > request.Priority ||
               (queued.Priority == request.Priority && queued.Sequence > request.Sequence);
    });
    queue.insert(place, std::move(request));
}

void PopupQueueMgr::TryShowNext() {
    // A panel destroyed while it waited is skipped, so that the panels behind it are not held up; so is
    // one being destroyed now (its parent going with the shown panel), which would otherwise hold the
    // screen until it is freed.
    while (activePanel.Get() == nullptr) {
        std::vector<PopupRequest>* queue = !systemQueue.empty() ? &systemQueue
                                           : !userQueue.empty() ? &userQueue
                                                                : nullptr;
        if (queue == nullptr)
            return;
        engine::Object* panel = queue->front().Panel.Get();
        queue->erase(queue->begin());
        std::erase_if(pendingPanels, [panel](const engine::Handle<engine::Object>& p) {
            engine::Object* waiting = p.Get();
            return waiting == nullptr || waiting == panel;
        });
        if (panel == nullptr || panel->IsDestroyed())
            continue;
        activePanel = panel;
        AttachHandle(*panel);
        if (!panel->ActiveSelf())
            panel->SetActive(true);  // May close it again at once, which shows the next one.
        return;
    }
}

void PopupQueueMgr::NotifyPanelClosed(engine::Object* panel) {
    if (panel == nullptr)
        return;
    if (panel == activePanel.Get()) {
        activePanel.Reset();
        TryShowNext();
        return;
    }
    Withdraw(panel);
}

void PopupQueueMgr::Withdraw(const engine::Object* panel) {
    std::erase_if(pendingPanels,
                  [panel](const engine::Handle<engine::Object>& p) { return p.Get() == panel; });
    const auto forPanel = [panel](const PopupRequest& r) { return r.Panel.Get() == panel; };
    std::erase_if(systemQueue, forPanel);
    std::erase_if(userQueue, forPanel);
}

void PopupQueueMgr::AttachHandle(engine::Object& panel) {
    PopupQueueHandle* handle = panel.GetComponent<PopupQueueHandle>();
    if (handle == nullptr)
        handle = panel.AddComponent<PopupQueueHandle>();
    handle->Bind(this, &panel);
}
