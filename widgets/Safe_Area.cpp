// Safe-area fitting.
#include "widgets/Safe_Area.h"

namespace {

// Turns the screen's safe area from pixels into anchors and keeps them current. OnEnable applies
// them at once if the screen has a size, else starts a routine that tries again each frame. Update
// compares the screen with the values saved by Apply and applies again on a difference. Apply
// divides by the screen size, so each caller asks IsScreenReady first.
bool SameArea(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void Safe_Area::Awake() {
    rect_transform = GetComponent<engine::RectTransform>();
}

void Safe_Area::OnEnable() {
    applied = false;
    if (IsScreenReady())
        Apply();
    if (!applied)
        retry = StartRoutine(RetryUntilReady());
}

void Safe_Area::OnDisable() {
    StopRoutine(retry);
}

engine::Routine Safe_Area::RetryUntilReady() {
    while (!applied) {
        co_await engine::NextFrame();
        if (IsScreenReady())
            Apply();
    }
}

void Safe_Area::Update() {
    const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height())};
    if (!applied || screen.x != last_screen_size.x || screen.y != last_screen_size.y ||
        !SameArea(engine::Screen::SafeArea(), last_safe_area)) {
        if (IsScreenReady())
            Apply();
    }
}

bool Safe_Area::IsScreenReady() {
    const engine::ScreenRect area = engine::Screen::SafeArea();
    return engine::Screen::Width() > 0 && engine::Screen::Height() > 0 && area.width > 0.0f &&
           area.height > 0.0f;
}

// On a 1000 by 2000 screen with a safe area at y 100 and height 1800, the anchors run from 0.05 to
// 0.95 vertically.
void Safe_Area::Apply() {
    safe_area = engine::Screen::SafeArea();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    min_anchor = {safe_area.x / w, safe_area.y / h};
    max_anchor = {(safe_area.x + safe_area.width) / w, (safe_area.y + safe_area.height) / h};
    if (engine::RectTransform* rt = rect_transform.Get())
        rt->SetAnchors(min_anchor, max_anchor);
    last_safe_area = safe_area;
    last_screen_size = {w, h};
    applied = true;
}

// With height 2000 and max_anchor.y 0.95 this gives 100; before the first Apply the anchor is 1,
// so it gives 0.
float Safe_Area::GetUnsafePixelsBottom() const {
    const float h = static_cast<float>(engine::Screen::Height());
    return h - max_anchor.y * h;
}
