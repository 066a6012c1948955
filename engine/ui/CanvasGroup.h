// A group setting over a subtree: alpha, whether its selectables can be used, and whether its graphics
// catch presses. Groups multiply and combine up the tree until one that ignores its parents.
#pragma once

#include <cstddef>

#include "engine/Component.h"

namespace engine {

class Object;

class CanvasGroup : public Component {
  public:
    CanvasGroup();
    ~CanvasGroup() override;

    // Whether a group (enabled or not) may sit on the object: false is certain, true may not be once many
    // groups exist. The hit test of every press and the tint refresh of every control ask it at each object
    // they pass, and most screens have no group at all.
    static bool MayBeOn(const Object* object) { return AnyExists() && MayBeOnAmongLive(object); }
    static bool AnyExists() { return liveCount_ != 0; }

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // Clamped to 0..1.
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // The combined settings of the active and enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const Object* object);
    static bool AllowsInteraction(const Object* object);
    static bool AllowsRaycasts(const Object* object);

  protected:
    void OnEnable() override { TellSelectables(); }
    void OnDisable() override { TellSelectables(); }

  private:
    static bool MayBeOnAmongLive(const Object* object);
    void TellSelectables();  // The selectables below redraw their state (interactable or disabled tint).

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    static inline std::size_t liveCount_ = 0;  // Groups made and not yet freed.
};

}  // namespace engine
