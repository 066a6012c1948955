// The overlay layer and the wait-and-fade sequence.
#include "online/WebImageCrossFade.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

// A failure is left for later: SetFileNameWithFallback calls SetUp again before each blend.
void WebImageCrossFade::Awake() {
    SetUp();
}

void WebImageCrossFade::OnEnable() {
    if (!pending)
        return;
    // Moved out and cleared before the call, because the call may store a new pending request and
    // that one must survive.
    auto [primary, fallback] = std::move(*pending);
    pending.reset();
    SetFileNameWithFallback(primary, fallback);
}

bool WebImageCrossFade::SetUp() {
    // Cheap to repeat while both layers live. If the overlay has been destroyed its handles read
    // null, and a new one is built with the roles reset.
    if (setUp_ && imageB.Get() != nullptr && helperB.Get() != nullptr)
        return true;
    setUp_ = false;
    engine::Object* object = GetObject();
    helperA = GetComponent<WebImageHelper>();
    imageA = GetComponent<engine::Image>();
    if (object == nullptr || helperA.Get() == nullptr || imageA.Get() == nullptr)
        return false;

    engine::Object* overlay = object->CreateChild(OVERLAY_NAME);
    auto* rect = overlay->AddComponent<engine::RectTransform>();
    overlay->SetAsLastSibling();  // Drawn on top.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->SetLocalRotationZ(0.0f);
    auto* image = overlay->AddComponent<engine::Image>();  // Before the helper, which takes it on waking.
    image->SetRaycastTarget(false);
    image->SetType(imageA->GetType());
    image->SetPreserveAspect(imageA->PreserveAspect());
    image->SetSprite(imageA->GetSprite());
    auto* helper = overlay->AddComponent<WebImageHelper>();
    // Written to the field directly: SetFolder would run Configure while there is no file name
    // yet.
    helper->selectedFolder = WebImageHelper::Folders::EVENTS;
    overlay->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);

    // Matches showA being true: the object's own image is visible and the overlay is hidden.
    imageA->SetAlpha(1.0f);
    image->SetAlpha(0.0f);
    imageB = image;
    helperB = helper;
    showA = true;
    setUp_ = true;
    return true;
}

void WebImageCrossFade::SetFileNameWithFallback(const std::string& primary, const std::string& fallback) {
    if (primary.empty())
        return;
    if (!IsActiveAndEnabled()) {
        // Replaces an earlier pending request, so only the latest picture is loaded on enabling.
        pending.emplace(primary, fallback);
        return;
    }
    // Without both layers the object's own helper, if there is one, loads the picture with no
    // blend.
    if (!SetUp()) {
        if (auto* own = GetComponent<WebImageHelper>())
            own->SetFileNameWithFallback(primary, fallback);
        return;
    }
    // The new number outdates a routine still waiting: WaitAndFade compares its id after each wait
    // and leaves when they differ.
    ++requestId;
    StopRoutine(transitionRoutine);
    transitionRoutine = {};
    // The target is the layer not shown now: with showA true the overlay loads and the own image
    // stays.
    engine::Handle<engine::Image> target = showA ? imageB : imageA;
    engine::Handle<WebImageHelper> targetHelper = showA ? helperB : helperA;
    engine::Handle<engine::Image> current = showA ? imageA : imageB;
    target->SetAlpha(0.0f);
    targetHelper->SetFileNameWithFallback(primary, fallback);
    transitionRoutine = StartRoutine(WaitAndFade(requestId, target, targetHelper, current));
}

engine::Routine WebImageCrossFade::WaitAndFade(int id, engine::Handle<engine::Image> target,
                                               engine::Handle<WebImageHelper> helper,
                                               engine::Handle<engine::Image> current) {
    double waited = 0.0;
    while (true) {
        if (id != requestId || helper.Get() == nullptr || target.Get() == nullptr)
            co_return;
        const WebImageHelper::Status status = helper->GetStatus();
        if (status == WebImageHelper::Status::LOADED)
            break;
        // Leaving here does not swap showA, so the next request uses the same hidden layer again.
        if (status == WebImageHelper::Status::FAILED || waited >= loadTimeoutSeconds)
            co_return;  // The old picture stays.
        // Checked after the frame's transfers have landed, so a picture that loads in this frame is
        // hidden again before it is drawn.
        co_await engine::WaitEndOfFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
    double t = 0.0;
    while (true) {
        if (id != requestId || target.Get() == nullptr)
            co_return;
        // With 0.22 seconds, t = 0.11 gives 0.5 for both layers. The first pass has t = 0 and so k
        // = 0, which hides the picture again after the helper made it opaque on loading. A
        // duration of zero gives 1 at once and avoids the division.
        const float k =
            fadeDuration > 0.0f ? static_cast<float>(std::clamp(t / fadeDuration, 0.0, 1.0)) : 1.0f;
        target->SetAlpha(k);
        if (engine::Image* shown = current.Get())
            shown->SetAlpha(1.0f - k);
        if (k >= 1.0f)
            break;
        co_await engine::NextFrame();
        t += engine::Time::UnscaledDeltaTime();
    }
    target->SetAlpha(1.0f);
    if (engine::Image* shown = current.Get())
        shown->SetAlpha(0.0f);
    transitionRoutine = {};
    // The roles change only after a complete blend.
    showA = !showA;
}
