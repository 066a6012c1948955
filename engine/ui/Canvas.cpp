// Canvases: the root rectangle, the UI frame pass and the draw order of root canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/FrameSystems.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    const Object* object = GetObject();
    for (const Object* o = object != nullptr ? object->Parent() : nullptr; o != nullptr; o = o->Parent()) {
        bool enabledCanvas = false;
        o->ForEachComponent<Canvas>([&](const Canvas& c) { enabledCanvas = enabledCanvas || c.IsEnabled(); });
        if (enabledCanvas)
            return false;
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
    Object::NoteTreeChange(*GetObject());  // A canvas that starts to count: the pass checks below it.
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
    GatherRootCanvases(roots);
    return roots;
}

namespace {

// No canvas below an enabled one is a root, so the walk stops there; every canvas it reaches is a root.
void GatherRootCanvasesUnder(Object& o, std::vector<Canvas*>& roots) {
    if (!o.ActiveSelf())
        return;
    bool enabledCanvas = false;
    o.ForEachComponent<Canvas>([&](Canvas& c) {
        if (c.IsActiveAndEnabled())
            roots.push_back(&c);
        enabledCanvas = enabledCanvas || c.IsEnabled();
    });
    if (enabledCanvas)
        return;
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        GatherRootCanvasesUnder(*o.Child(i), roots);
}

}  // namespace

void Canvas::GatherRootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (const Scene* scene : {&SceneManager::KeptScene(), &SceneManager::GetActiveScene()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            GatherRootCanvasesUnder(*scene->Root(i), roots);
    }
    // Few canvases, and an insertion sort keeps equal orders in tree order without a scratch buffer.
    for (std::size_t a = 1; a < roots.size(); ++a) {
        for (std::size_t b = a; b > 0 && roots[b - 1]->sortingOrder_ > roots[b]->sortingOrder_; --b)
            std::swap(roots[b - 1], roots[b]);
    }
}

namespace {

// Whether o is in the part of root's subtree the UI pass walks: every object from o up to root active.
bool WalkedFrom(const Object* o, const Object* root) {
    for (; o != nullptr; o = o->Parent()) {
        if (!o->ActiveSelf() || o->IsDestroyed())
            return false;
        if (o == root)
            return true;
    }
    return false;
}

}  // namespace

void Canvas::ForceUpdateCanvases() {
    // Runs every frame: the root canvases are gathered into a kept list and the tree is walked in place,
    // so a frame where nothing changes allocates nothing.
    static std::vector<Canvas*> roots;
    GatherRootCanvases(roots);
    // Setters tell size changes as they happen; what they cannot see (a new parent, a rectangle added or
    // removed above, sizes changed while inactive) happens where the tree changed, so only the rectangles
    // below those places are checked, or all of them when too much changed to list. Changes outside
    // every canvas, or below an inactive object, are not kept: reaching a canvas or becoming active is a
    // change of its own.
    static std::vector<Handle<Object>> changes;
    static bool changesInUse = false;
    std::vector<Handle<Object>> nestedChanges;
    std::vector<Handle<Object>>& changed = changesInUse ? nestedChanges : changes;
    const bool outerChanges = !changesInUse;
    changesInUse = true;
    const bool all = Object::TakeTreeChanges(changed);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        canvas->FitRootToScreen();
        Object* root = canvas->GetObject();
        // The listeners told may change the tree, so the rectangles are gathered first (into a kept list).
        static std::vector<RectTransform*> kept;
        static bool inUse = false;
        std::vector<RectTransform*> nested;
        std::vector<RectTransform*>& rects = inUse ? nested : kept;
        const bool outer = !inUse;
        inUse = true;
        rects.clear();
        const auto gather = [&rects](Object& o) {
            if (auto* rt = o.GetComponent<RectTransform>())
                rects.push_back(rt);
        };
        if (all) {
            root->VisitSubtree(gather);
        } else {
            for (const Handle<Object>& at : changed) {
                Object* o = at.Get();
                if (o != nullptr && WalkedFrom(o, root))
                    o->VisitSubtree(gather);
            }
        }
        for (std::size_t r = 0; r < rects.size(); ++r)
            rects[r]->NotifyIfSizeChanged();
        if (outer)
            inUse = false;
        LayoutRebuilder::RebuildDirty(*root);
    }
    if (outerChanges)
        changesInUse = false;
}

}  // namespace engine
