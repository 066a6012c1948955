// The star total widget.
#include "shell/StarViewer.h"

// Paints the slider and icon in two configured colours and hands the star total to a counter on
// the same object, looked up on awake; a part that is not set is skipped.
void StarViewer::Awake() {
    numberCounter = GetComponent<NumberCounter>();
    if (engine::Image* background = sliderBackground.Get())
        background->SetColor(backgroundColor);
    if (engine::Image* fill = sliderFill.Get())
        fill->SetColor(fillColor);
}

void StarViewer::SetMax(int max) {
    if (engine::Slider* s = slider.Get())
        s->SetMaxValue(static_cast<float>(max));
}

void StarViewer::SetStars(int stars) {
    // Zero or a negative total gives the icon the empty colour, 1 and up the fill colour.
    if (engine::Image* icon = iconBackground.Get())
        icon->SetColor(stars <= 0 ? backgroundColor : fillColor);
    if (NumberCounter* counter = numberCounter.Get())
        counter->SetValue(stars);
}
