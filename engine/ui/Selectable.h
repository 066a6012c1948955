// The base of controls the player uses (buttons, toggles, sliders, board cells): whether it can be used,
// the colour block that tints its target graphic by state, and the selection focus it takes when pressed.
// Classes that override OnEnable or OnDisable call these versions too, so the tint follows the state.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Graphic;

// The tints of the states; a graphic's drawn colour is its own colour times the state's tint × multiplier.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // Kept for the scenes; tints change at once.
};

// The sprites a sprite-swap control shows by state; kept for the scenes and tests, nothing is drawn.
struct SpriteState {
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Sprite selectedSprite;
    Sprite disabledSprite;
};

class Selectable : public Component {
  public:
    enum class Transition { None, ColorTint };
    // Highlighted and pressed are kept for the colour block's sake; presses are instantaneous, so a
    // control is normal, selected (holds the focus) or disabled.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return interactable_; }  // The control's own flag.
    void SetInteractable(bool on);
    // Its own flag, active and enabled, and every canvas group above allowing interaction.
    bool IsInteractable() const;

    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& Sprites() const { return sprites_; }
    void SetSprites(const SpriteState& sprites) { sprites_ = sprites; }
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition);

    // The graphic the colour block tints: the one set, else the first graphic on the object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState CurrentState() const;
    bool IsSelected() const;
    void Select();  // Takes the selection focus (refused while not interactable).

    // Re-applies the tint of the current state (after a colour block, group or focus change).
    void RefreshState();

    // Told by the event system when the focus arrives or leaves; the versions here re-tint.
    virtual void OnSelect() { RefreshState(); }
    virtual void OnDeselect() { RefreshState(); }

  protected:
    void OnEnable() override { RefreshState(); }
    void OnDisable() override;

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState sprites_;
    Handle<Graphic> targetGraphic_;
    bool targetGraphicSet_ = false;
};

}  // namespace engine
