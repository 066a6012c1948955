// The sound-effect object's template: the effect clips in `SFX_Manager::AudioClip` order.
#include <array>
#include <cstddef>

#include "core/SFX_Manager.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Resources.h"

namespace {

// Names and lengths (seconds) of the effects; the sound files come with the art.
const std::array<engine::AudioClip, 15> kClips = {{
    {"click", 0.08f},
    {"game_start", 1.2f},
    {"game_over", 2.0f},
    {"game_win", 2.4f},
    {"panel_open", 0.25f},
    {"hint", 0.6f},
    {"eraser", 0.3f},
    {"panel_close", 0.25f},
    {"right", 0.35f},
    {"wrong", 0.45f},
    {"wheel_spin", 3.0f},
    {"achievement", 1.5f},
    {"click_locked", 0.2f},
    {"moving_rock", 1.0f},
    {"right_completion", 0.9f},
}};
static_assert(kClips.size() == static_cast<std::size_t>(SFX_Manager::AudioClip::RIGHT_COMPLETION) + 1,
              "one clip per effect");

struct Registration {
    Registration() {
        engine::Resources::RegisterTemplate(
            SFX_Manager::TEMPLATE_PATH, engine::Template("SFXManager", [](engine::Object& root) {
                root.AddComponent<SFX_Manager>()->audioClips.assign(kClips.begin(), kClips.end());
            }));
    }
} registration;

}  // namespace
