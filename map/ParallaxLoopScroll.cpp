// The drifting clouds.
#include "map/ParallaxLoopScroll.h"

#include "core/Tavrin.h"
#include "engine/Time.h"

// Lays two images side by side, moves both by the same distance each frame, and puts one that has
// gone a full width past the origin on the far side of the other. Start must come first, as it
// measures the width that Update wraps by; with an image unset it logs and disables the component.
void ParallaxLoopScroll::Start() {
    if (!imageA || !imageB) {
        Tavrin::LogE("ParallaxLoopScroll: Asigná las 2 imágenes en el inspector.");
        SetEnabled(false);
        return;
    }
    imageWidth = imageA->Width();
    imageA->SetAnchoredPosition({0.0f, 0.0f});
    imageB->SetAnchoredPosition({imageWidth, 0.0f});
}

void ParallaxLoopScroll::Update() {
    engine::RectTransform* a = imageA.Get();
    engine::RectTransform* b = imageB.Get();
    if (a == nullptr || b == nullptr)
        return;
    const float dx = scrollSpeed * static_cast<float>(engine::Time::DeltaTime());
    a->SetAnchoredPosition(a->AnchoredPosition() + engine::Vector2{dx, 0.0f});
    b->SetAnchoredPosition(b->AnchoredPosition() + engine::Vector2{dx, 0.0f});
    // A first, then B, so B is placed behind an A that has just wrapped.
    const auto wrap = [this](engine::RectTransform* image, engine::RectTransform* other) {
        const float x = image->AnchoredPosition().x;
        if (scrollSpeed < 0.0f && x <= -imageWidth)
            image->SetAnchoredPosition({other->AnchoredPosition().x + imageWidth, 0.0f});
        else if (scrollSpeed >= 0.0f && x >= imageWidth)
            image->SetAnchoredPosition({other->AnchoredPosition().x - imageWidth, 0.0f});
    };
    // Drifting left with width 100, A at -101 and B at -1 puts A at 99, so the overshoot is kept
    // and no gap opens.
    wrap(a, b);
    wrap(b, a);
}
