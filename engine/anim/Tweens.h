// The tween runner: tweens of values (through a getter and a setter), of widgets (anchored position,
// scale, colour, alpha, fill amount) and delayed calls, all on the frame clock. It runs as a frame system
// (after the routines and delayed calls, before LateUpdate), registered when the first tween is made.
//
// Timing: a tween made during a frame takes its first step in the next frame; each step advances it by the
// frame's scaled delta (unscaled with SetUnscaled). Tweens step in the order they were made. A tween whose
// target was destroyed stops silently (no OnComplete). A setter or callback that throws is reported
// through the guarded boundary; a failing setter also ends its tween, so it does not fail every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenState.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace engine {

class CanvasGroup;
class Graphic;
class HandleTarget;
class Image;
class RectTransform;

class Tweens {
  public:
    static constexpr int kFrameSystemOrder = 10;  // Before the UI pass (20).

    // From the getter's value when the tween starts to end, written through the setter.
    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                         float duration);
    // Integers are rounded to the nearest at each step.
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    static Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                         float duration);
    static Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                           float duration);
    static Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                           float duration);
    // A value from from to to, handed to onValue at each step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Widget shortcuts: the widget is the target. A null widget gives an empty handle.
    static Tween AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static Tween Scale(RectTransform* rt, Vector3 end, float duration);
    static Tween Scale(RectTransform* rt, float end, float duration) {
        return Scale(rt, Vector3(end, end, end), duration);
    }
    static Tween ColorTo(Graphic* graphic, Color end, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);  // An image's or a text's alpha.
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween FillAmount(Image* image, float end, float duration);

    // Runs fn once after the seconds (scaled unless unscaled); killable by its handle, and tied to a
    // target with SetTarget.
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

    // False when the tween had ended already.
    static bool Kill(Tween tween, bool complete = false);
    // Ends every tween tied to target; returns how many.
    static std::size_t KillByTarget(const HandleTarget* target, bool complete = false);
    static bool IsTweening(const HandleTarget* target);
    static std::size_t ActiveCount();

    static void Tick();   // The frame system.
    static void Reset();  // Drops every tween (tests; also seen by Tick after an application reset).

  private:
    friend class Tween;
    // The live state behind a handle, or null once it ended.
    static detail::TweenState* Find(std::uint64_t id);
    static Tween Add(detail::TweenState state);
    static void Retarget(detail::TweenState& state, HandleTarget* target);
};

}  // namespace engine
