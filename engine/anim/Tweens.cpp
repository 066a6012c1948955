// The tween runner: creation, stepping, loops and kills.
#include "engine/anim/Tweens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/FrameSystems.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "engine/anim/TweenTargetIndex.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using detail::TweenState;

struct Runner {
    std::vector<std::unique_ptr<TweenState>> tweens;  // In the order made.
    std::unordered_map<std::uint64_t, TweenState*> byId;
    // The live tweens tied to each target: a kill by target finds its tweens without walking every tween
    // (a completion wave kills by target for each of its cells).
    detail::TweenTargetIndex byTarget;
    std::uint64_t nextId = 0;
    std::int64_t lastFrame = 0;
    bool ticking = false;
};

Runner& R() {
    static Runner* runner = new Runner();  // Never destroyed: tweens may be touched during static teardown.
    return *runner;
}

void EnsureRegistered() {
    if (!FrameSystems::IsRegistered("tweens"))
        FrameSystems::Register("tweens", Tweens::kFrameSystemOrder, &Tweens::Tick);
}

int TotalLoops(const TweenState& s) {
    return s.loops < 0 ? -1 : (s.loops < 1 ? 1 : s.loops);
}

// The linear progress at the end of the last loop.
float FinalProgress(const TweenState& s) {
    const int loops = TotalLoops(s);
    if (s.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0)
        return 0.0f;
    return 1.0f;
}

void Die(TweenState& s) {
    s.dead = true;
    R().byId.erase(s.id);
    R().byTarget.Remove(s);
}

// The ids of the live tweens tied to target, in the order they were made (the order they run in), into
// the inline buffer and past its end into more.
template <std::size_t N>
std::size_t LiveIdsOf(const HandleTarget* target, std::array<std::uint64_t, N>& ids,
                      std::vector<std::uint64_t>& more) {
    std::size_t count = 0;
    for (const TweenState* s = R().byTarget.First(target); s != nullptr; s = s->nextSameTarget) {
        if (s->dead || !s->hasTarget || !s->target.Names(target))
            continue;
        if (count < N)
            ids[count] = s->id;
        else
            more.push_back(s->id);
        ++count;
    }
    if (count <= N) {
        std::sort(ids.begin(),
                  ids.begin() + static_cast<std::ptrdiff_t>(count));  // Ids grow in the order made.
    } else {
        more.insert(more.end(), ids.begin(), ids.end());
        std::sort(more.begin(), more.end());
    }
    return count;
}

// A callback of the tween itself may destroy its target: from then on it stops silently, like one whose
// target died between frames, so nothing more is written and OnComplete is not told.
bool DiedWithTarget(TweenState& s) {
    if (s.dead)
        return true;
    if (!s.hasTarget || s.target)
        return false;
    Die(s);
    return true;
}

// Writes the value at linear progress t; a setter that throws ends the tween.
bool Apply(TweenState& s, float t) {
    if (!s.apply)
        return true;
    const float eased = EaseValue(s.ease, t);
    if (Guarded("tween setter", [&] { s.apply(eased); }))
        return true;
    Die(s);
    return false;
}

bool Begin(TweenState& s) {
    s.started = true;
    if (s.capture && !Guarded("tween start value", s.capture)) {
        Die(s);
        return false;
    }
    if (s.onStart)
        Guarded("tween OnStart", s.onStart);
    return !s.dead;
}

void Complete(TweenState& s) {
    std::function<void()> done = std::move(s.onComplete);
    Die(s);  // Before the callback, so a Kill or IsActive inside it sees the tween ended.
    if (done)
        Guarded("tween OnComplete", done);
}

void Step(TweenState& s, float dt) {
    if (s.delayLeft > 0.0f) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0.0f)
            return;
        dt = -s.delayLeft;
        s.delayLeft = 0.0f;
    }
    if (!s.started && (!Begin(s) || DiedWithTarget(s)))
        return;
    s.elapsed += dt;

    const int loops = TotalLoops(s);
    bool finished = false;
    float t = 1.0f;
    if (s.duration <= 0.0f) {
        finished = true;
        t = FinalProgress(s);
    } else {
        const double loopIndex = std::floor(static_cast<double>(s.elapsed) / s.duration);
        if (loops > 0 && loopIndex >= loops) {
            finished = true;
            t = FinalProgress(s);
        } else {
            const float pos = std::fmod(s.elapsed, s.duration) / s.duration;
            const bool backwards = s.loopType == LoopType::Yoyo && std::fmod(loopIndex, 2.0) == 1.0;
            t = backwards ? 1.0f - pos : pos;
        }
    }
    if (!Apply(s, t) || DiedWithTarget(s))
        return;
    if (s.onUpdate)
        Guarded("tween OnUpdate", s.onUpdate);
    if (finished && !DiedWithTarget(s))
        Complete(s);
}

template <class T, class Lerp>
TweenState MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     Lerp lerp) {
    TweenState s;
    s.duration = duration;
    auto start = std::make_shared<T>();
    s.capture = [getter = std::move(getter), start] {
        if (getter)
            *start = getter();
    };
    s.apply = [setter = std::move(setter), start, end, lerp](float e) {
        if (!setter)
            return;
        // The ends are written exactly: a + (b - a) × 1 can miss b by a rounding step.
        setter(e == 1.0f ? end : (e == 0.0f ? *start : lerp(*start, end, e)));
    };
    return s;
}

constexpr auto kLerpFloat = [](float a, float b, float t) { return a + (b - a) * t; };
constexpr auto kLerpInt = [](int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
};
constexpr auto kLerpColor = [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); };
constexpr auto kLerpVector2 = [](Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); };
constexpr auto kLerpVector3 = [](Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); };

}  // namespace

detail::TweenState* Tweens::Find(std::uint64_t id) {
    if (id == 0)
        return nullptr;
    const auto it = R().byId.find(id);
    return it != R().byId.end() ? it->second : nullptr;
}

Tween Tweens::Add(TweenState state) {
    EnsureRegistered();
    Runner& r = R();
    if (Time::FrameCount() < r.lastFrame)
        Reset();  // The application was reset since the last pass.
    state.id = ++r.nextId;
    state.createdFrame = Time::FrameCount();
    auto owned = std::make_unique<TweenState>(std::move(state));
    r.byId[owned->id] = owned.get();
    r.tweens.push_back(std::move(owned));
    return Tween(r.nextId);
}

Tween Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
    return Add(MakeValue<float>(std::move(getter), std::move(setter), end, duration, kLerpFloat));
}

Tween Tweens::ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
    return Add(MakeValue<int>(std::move(getter), std::move(setter), end, duration, kLerpInt));
}

Tween Tweens::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration) {
    return Add(MakeValue<Color>(std::move(getter), std::move(setter), end, duration, kLerpColor));
}

Tween Tweens::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                        float duration) {
    return Add(MakeValue<Vector2>(std::move(getter), std::move(setter), end, duration, kLerpVector2));
}

Tween Tweens::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                        float duration) {
    return Add(MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration, kLerpVector3));
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return ToFloat([from] { return from; }, std::move(onValue), to, duration);
}

// The shortcuts capture the raw widget: the runner ends a tween whose target died before any setter runs.
Tween Tweens::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
    if (rt == nullptr)
        return {};
    return ToVector2([rt] { return rt->AnchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); },
                     end, duration)
        .SetTarget(rt);
}

Tween Tweens::Scale(RectTransform* rt, Vector3 end, float duration) {
    if (rt == nullptr)
        return {};
    return ToVector3([rt] { return rt->LocalScale(); }, [rt](Vector3 v) { rt->SetLocalScale(v); }, end,
                     duration)
        .SetTarget(rt);
}

Tween Tweens::ColorTo(Graphic* graphic, Color end, float duration) {
    if (graphic == nullptr)
        return {};
    return ToColor([graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); },
                   end, duration)
        .SetTarget(graphic);
}

Tween Tweens::Fade(Graphic* graphic, float alpha, float duration) {
    if (graphic == nullptr)
        return {};
    return ToFloat([graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
                   alpha, duration)
        .SetTarget(graphic);
}

Tween Tweens::Fade(CanvasGroup* group, float alpha, float duration) {
    if (group == nullptr)
        return {};
    return ToFloat([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                   duration)
        .SetTarget(group);
}

Tween Tweens::FillAmount(Image* image, float end, float duration) {
    if (image == nullptr)
        return {};
    return ToFloat([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
                   end, duration)
        .SetTarget(image);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    TweenState s;
    s.duration = seconds > 0.0f ? seconds : 0.0f;
    s.ease = Ease::Linear;
    s.unscaled = unscaled;
    s.onComplete = std::move(fn);
    return Add(std::move(s));
}

bool Tweens::Kill(Tween tween, bool complete) {
    TweenState* s = Find(tween.Id());
    if (s == nullptr)
        return false;
    if (complete) {
        if (s->hasTarget && !s->target) {
            Die(*s);  // Its target is gone: nothing to write, nothing to tell.
            return true;
        }
        if (!s->started && (!Begin(*s) || DiedWithTarget(*s)))
            return true;
        if (!Apply(*s, FinalProgress(*s)) || DiedWithTarget(*s))
            return true;
        Complete(*s);
    } else {
        Die(*s);
    }
    return true;
}

std::size_t Tweens::KillByTarget(const HandleTarget* target, bool complete) {
    // A released target has no handle that reads as it; for a live one, comparing the handles' slot and
    // generation is the same test as resolving each of them.
    if (target == nullptr ||
        detail::ResolveHandle(target->HandleSlot(), target->HandleGeneration()) != target)
        return 0;
    // The matching ids are taken first: a completed tween's callback may make or end tweens.
    std::array<std::uint64_t, 16> ids{};
    std::vector<std::uint64_t> more;
    const std::size_t count = LiveIdsOf(target, ids, more);
    for (std::size_t i = 0; i < count; ++i)
        Kill(Tween(count <= ids.size() ? ids[i] : more[i]), complete);
    return count;
}

bool Tweens::IsTweening(const HandleTarget* target) {
    if (target == nullptr ||
        detail::ResolveHandle(target->HandleSlot(), target->HandleGeneration()) != target)
        return false;
    for (const TweenState* s = R().byTarget.First(target); s != nullptr; s = s->nextSameTarget) {
        if (!s->dead && s->hasTarget && s->target.Names(target))
            return true;
    }
    return false;
}

void Tweens::Retarget(TweenState& state, HandleTarget* target) {
    R().byTarget.Remove(state);
    state.target = target;
    state.hasTarget = target != nullptr;
    if (target != nullptr && !state.dead)
        R().byTarget.Add(state, target);
}

std::size_t Tweens::ActiveCount() {
    return R().byId.size();
}

void Tweens::Tick() {
    Runner& r = R();
    const std::int64_t frame = Time::FrameCount();
    if (frame < r.lastFrame)
        Reset();  // The clock went back: the application was reset under us.
    r.lastFrame = frame;
    const std::size_t count = r.tweens.size();  // Tweens made during the pass wait for the next frame.
    r.ticking = true;
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& s = *r.tweens[i];
        if (s.dead || s.createdFrame == frame)
            continue;
        if (s.hasTarget && !s.target) {
            Die(s);
            continue;
        }
        Step(s, s.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    r.ticking = false;
    std::erase_if(r.tweens, [](const std::unique_ptr<TweenState>& s) { return s->dead; });
}

void Tweens::Reset() {
    Runner& r = R();
    r.byId.clear();
    r.byTarget.Clear();
    r.lastFrame = 0;
    if (r.ticking) {
        for (auto& s : r.tweens) {
            s->dead = true;  // The pass in progress still walks the list.
            s->indexedUnder = nullptr;
            s->prevSameTarget = s->nextSameTarget = nullptr;
        }
    } else {
        r.tweens.clear();
    }
}

}  // namespace engine
