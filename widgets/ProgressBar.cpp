// The progress bar: its fill follows its numbers each frame.
#include "widgets/ProgressBar.h"

void ProgressBar::Start() {
    if (engine::Image* image = fill.Get())
        image->SetColor(color);
}

void ProgressBar::Update() {
    if (maximum - minimum <= 0)
        return;  // Equal bounds keep the last fill.
    if (engine::Image* image = mask.Get())
        image->SetFillAmount(static_cast<float>(current - minimum) / static_cast<float>(maximum - minimum));
}
