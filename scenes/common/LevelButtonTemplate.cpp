// The level button: a round base with the level's number, the biome rim over it, a halo while it is the
// level to play, the stars of a passed level under it and a lock on a locked one.
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Resources.h"
#include "map/LevelButton.h"
#include "map/LevelButtonProperties.h"
#include "scenes/common/LevelButtonTemplates.h"

namespace {

namespace B = scenes::level_button;

// Shows the halo while the button's animator has its "active" flag: the picture the flag stands for.
class ActiveHalo : public engine::Component {
  public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Object> halo;

  protected:
    // Polls the flag instead of being told about it, so code that sets the flag on the animator
    // needs no knowledge of the halo. If either object is gone, the update does nothing.
    void LateUpdate() override {
        const engine::Animator* a = animator.Get();
        engine::Object* h = halo.Get();
        if (a == nullptr || h == nullptr)
            return;
        const bool on = a->GetBool(LevelButton::ACTIVE_PARAMETER);
        // Switches the halo only when its state differs, so a steady flag causes no repeated
        // SetActive calls.
        if (h->ActiveSelf() != on)
            h->SetActive(on);
    }
};

// The position in this table is the index into biomeTop, so the order must follow the biome
// numbering the properties use. Raising BIOME_COUNT without adding a path would leave a null
// entry.
constexpr const char* kBiomeTops[LevelButtonProperties::BIOME_COUNT] = {
    "Sprites/map/top_valley", "Sprites/map/top_desert", "Sprites/map/top_snow", "Sprites/map/top_water",
    "Sprites/map/top_volcano"};

}  // namespace

namespace scenes {

LevelButton* BuildLevelButton(engine::UiNode& parent, const std::string& name) {
    engine::UiNode root = parent.Child(name);
    root.Size(B::kSize, B::kSize);
    auto* levelButton = root.Add<LevelButton>();
    auto* properties = root.Add<LevelButtonProperties>();
    auto* animator = root.Add<engine::Animator>();
    levelButton->animator = animator;
    levelButton->properties = properties;

    engine::UiNode halo = root.Child("Halo");
    // At 108 against the button's 80, the halo shows 14 beyond each side.
    halo.Size(B::kHaloSize, B::kHaloSize).Image("Sprites/map/active_halo").NoRaycast().Active(false);
    // Placed on the root and not on the halo, since a component on the object it hides could not
    // be counted on to run and show it again.
    auto* haloShow = root.Add<ActiveHalo>();
    haloShow->animator = animator;
    haloShow->halo = halo.Get();

    engine::UiNode face = root.Child("Button");
    face.Stretch().Image("Sprites/map/level_button").Button();
    auto* button = face.Get<engine::Button>();
    // A local copy of the button's colours: the edits take effect only through SetColors, and the
    // colours not touched here keep their values.
    engine::ColorBlock colours = button->Colors();
    colours.selectedColor = B::kActiveTint;
    colours.highlightedColor = engine::Color::White();
    colours.disabledColor = B::kLockedTint;
    button->SetColors(colours);
    levelButton->button = button;
    properties->button = button;
    properties->commonBase = engine::Resources::LoadSprite("Sprites/map/level_button");
    properties->snowBase = engine::Resources::LoadSprite("Sprites/map/level_button_snow");
    for (std::size_t i = 0; i < LevelButtonProperties::BIOME_COUNT; ++i)
        properties->biomeTop[i] = engine::Resources::LoadSprite(kBiomeTops[i]);

    engine::UiNode top = face.Child("TopLayer");
    top.Stretch().Image(engine::Color::White()).NoRaycast();
    top.Get<engine::Image>()->SetEnabled(false);  // Shown once a biome gives it a picture.
    properties->topLayer = top.Get<engine::Image>();

    levelButton->numberText = face.Child("Number")
                                  .Stretch()
                                  .Text("", B::kFontNumber, B::kNumberInk)
                                  .NoRaycast()
                                  .Get<engine::Text>();

    engine::UiNode stars = root.Child("Stars");
    // Centred 46 below the button's centre and 41 tall, the stars reach up to 25.5 below it, so
    // they overlap the button's lower edge, at 40, by 14.5. The picture set here is only a start
    // value.
    stars.At(0, B::kStarsY)
        .Size(B::kStarsWidth, B::kStarsHeight)
        .Image("Sprites/map/stars_3")
        .NoRaycast()
        .Active(false);
    levelButton->starImage = stars.Get<engine::Image>();
    // Index 0 holds the picture for one star, so a count of n stars is found at n - 1 and zero
    // stars has no entry.
    for (int i = 0; i < LevelButton::MAX_STARS; ++i)
        levelButton->starSprites[static_cast<std::size_t>(i)] =
            engine::Resources::LoadSprite("Sprites/map/stars_" + std::to_string(i + 1));

    // Centred at 30 right and 30 down with a size of 40, the lock runs from 10 to 50 on both axes
    // and sticks out 10 past the button's corner.
    levelButton->lockMarker = root.Child("Lock")
                                  .At(B::kLockOffset, -B::kLockOffset)
                                  .Size(B::kLockSize, B::kLockSize)
                                  .Image("Sprites/map/lock")
                                  .NoRaycast()
                                  .Active(false)
                                  .Get();
    return levelButton;
}

}  // namespace scenes
