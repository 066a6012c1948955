// Horizontal progress bars: a track and a fill that a slider stretches with its value, or that a progress
// bar fills by amount.
#include "engine/ui/Slider.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "widgets/ProgressBar.h"

namespace scenes {

engine::Slider* BuildProgressBar(engine::UiNode& parent, const std::string& name, float width, float height) {
    engine::UiNode bar = parent.Child(name);
    bar.Size(width, height).Image(theme::kBarTrack).NoRaycast();
    engine::UiNode fill = bar.Child("Fill");
    fill.Stretch().Image(theme::kAccent).NoRaycast();
    auto* slider = bar.Add<engine::Slider>();
    slider->SetFillRect(fill.Rect());
    slider->SetInteractable(false);
    return slider;
}

ProgressBar* AddFilledProgressBar(engine::UiNode& track, engine::Color fillColour) {
    auto* bar = track.Add<ProgressBar>();
    engine::Image* fill = track.Child("Fill")
                              .Stretch()
                              .Image(fillColour)
                              .Filled(engine::Image::FillMethod::Horizontal, 0.0f)
                              .NoRaycast()
                              .Get<engine::Image>();
    bar->mask = fill;
    bar->fill = fill;
    bar->color = fillColour;
    return bar;
}

}  // namespace scenes
