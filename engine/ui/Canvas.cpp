// Canvases: the root rectangle, the UI frame pass and the draw order of root canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/FrameSystems.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    const Object* object = GetObject();
    for (const Object* o = object != nullptr ? object->Parent() : nullptr; o != nullptr; o = o->Parent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            if (c->IsEnabled())
                return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Object* o = GetObject() != nullptr ? GetObject()->Parent() : nullptr; o != nullptr;
         o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->IsEnabled())
            root = c;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas())
        return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr)
        return 1.0f;
    return scaler->ComputeScaleFactor(
        Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr)
        GetObject()->AddComponent<RectTransform>();
    EventSystem::Install();
    if (!FrameSystems::IsRegistered("ui"))
        FrameSystems::Register("ui", kFrameSystemOrder, &Canvas::ForceUpdateCanvases);
}

void Canvas::OnEnable() {
    FitRootToScreen();
}

void Canvas::FitRootToScreen() {
    if (!IsRootCanvas())
        return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr)
        return;
    const float scale = ScaleFactor();
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    rt->SetLocalScale(Vector3(scale, scale, 1.0f));
    rt->SetLocalRotationZ(0.0f);
    rt->SetPlacement(Vector2::Zero(), Vector2::Zero(), screen / 2.0f, screen / scale);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : RootCanvases()) {
        canvas->FitRootToScreen();
        Object* root = canvas->GetObject();
        // Setters tell size changes as they happen; this catches moves to a new parent.
        for (RectTransform* rt : root->GetComponentsInChildren<RectTransform>())
            rt->NotifyIfSizeChanged();
        LayoutRebuilder::RebuildDirty(*root);
    }
}

}  // namespace engine
