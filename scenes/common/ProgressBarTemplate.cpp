// A horizontal progress bar: a track and a fill that the slider stretches with its value.
#include "engine/ui/Slider.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"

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

}  // namespace scenes
