// The pop-up queue: shows one queued dialog panel at a time, system dialogs before user dialogs, lower
// priority numbers first and equal priorities in order of arrival. Holds UI state only (which panels wait
// and which one shows); nothing is saved. The queue made on first use lives across scene loads; one placed
// in a scene is used as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class PopupQueueMgr : public engine::Component {
  public:
    enum class PopupCategory { System = 0, User = 1 };

    static constexpr int PRIORITY_SYSTEM_MIGRATION = 0;
    static constexpr int PRIORITY_SYSTEM_CONSENT = 1;
    static constexpr int PRIORITY_SYSTEM_UPDATE = 10;
    static constexpr int PRIORITY_SYSTEM_TUTORIAL = 15;
    static constexpr int PRIORITY_SYSTEM_SIGNUP = 20;
    static constexpr int PRIORITY_USER_ANNIVERSARY = 100;

    struct PopupRequest {
        engine::Handle<engine::Object> Panel;  // The dialog's root object.
        int Priority = 0;
        std::int64_t Sequence = 0;  // Arrival number.
        PopupCategory Category = PopupCategory::System;
    };

    // The live queue: else the first one in the loaded scenes, else a new kept object "PopupQueueMgr".
    static PopupQueueMgr* Instance();

    void EnqueueSystem(engine::Object* panel, int priority) {
        Enqueue(panel, PopupCategory::System, priority);
    }
    void EnqueueUser(engine::Object* panel, int priority) { Enqueue(panel, PopupCategory::User, priority); }
    void Enqueue(engine::Object* panel, PopupCategory category, int priority);
    // Called by the panel's PopupQueueHandle when a shown or waiting panel is hidden or destroyed.
    void NotifyPanelClosed(engine::Object* panel);

    engine::Object* ActivePanel() const { return activePanel.Get(); }  // The panel shown now, or null.
    bool IsPending(const engine::Object* panel) const;                 // Waiting in either queue.

  private:
    static void Insert(std::vector<PopupRequest>& queue, PopupRequest request);
    void TryShowNext();
    void Withdraw(const engine::Object* panel);
    void AttachHandle(engine::Object& panel);

    static inline engine::Handle<PopupQueueMgr> instance;

    std::vector<PopupRequest> systemQueue;
    std::vector<PopupRequest> userQueue;
    std::vector<engine::Handle<engine::Object>> pendingPanels;  // Panels waiting in either queue.
    engine::Handle<engine::Object> activePanel;
    std::int64_t sequenceCounter = 0;
};
