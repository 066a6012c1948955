// The app's random numbers: one 64-bit Mersenne Twister; the same seed gives the same draws everywhere.
#include "platform/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// Uniform in [0, bound) without modulo bias; written out so that draws do not depend on the library.
std::uint64_t Below(std::uint64_t bound) {
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return draw % bound;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // A draw in [0, 1] so that both ends can come up.
    double t = static_cast<double>(Generator()() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

double Random::Value01() {
    return static_cast<double>(Generator()() >> 11) * (1.0 / (1ULL << 53));
}

}  // namespace platform
