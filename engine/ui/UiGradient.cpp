// The image gradient's colour keys.
#include "engine/ui/UiGradient.h"

#include <algorithm>

namespace engine {

// Clamps and sorts the keys once, so that Evaluate can walk them in order and blend the first pair
// that encloses the time.
void UiGradient::SetKeys(std::vector<ColorKey> keys) {
    for (ColorKey& key : keys)
        key.first = std::clamp(key.first, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.first < b.first; });
    keys_ = std::move(keys);
}

Color UiGradient::Evaluate(float time) const {
    if (keys_.empty())
        return Color::White();
    if (time <= keys_.front().first)
        return keys_.front().second;
    // With keys at 0.2 and 0.6, time 0.3 blends by 0.1 / 0.4 = 0.25. Two keys at one time make a
    // hard edge, in the order given.
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const ColorKey& hi = keys_[i];
        if (time <= hi.first) {
            const ColorKey& lo = keys_[i - 1];
            const float span = hi.first - lo.first;
            return span <= 0.0f ? hi.second
                                : Color::LerpUnclamped(lo.second, hi.second, (time - lo.first) / span);
        }
    }
    return keys_.back().second;
}

}  // namespace engine
