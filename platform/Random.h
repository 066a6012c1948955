// The app's random numbers (not for secrets): one seedable generator for the main thread.
#pragma once

#include <cstdint>

namespace platform {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty.
    static float Range(float minInclusive, float maxInclusive);
    static double Value01();  // [0, 1).
};

}  // namespace platform
