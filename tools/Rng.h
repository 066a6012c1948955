// The generator's random source: its sequence is fixed by this code alone (not by a standard library's
// distributions), so one seed gives one store on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace storegen {

// Splitmix64: small, fast and fully specified, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n) for n >= 1 (multiply-shift; the bias is far below anything a store can show).
    int Below(int n) {
        return static_cast<int>((static_cast<unsigned __int128>(Next()) * static_cast<unsigned>(n)) >> 64);
    }
    template <typename T, std::size_t N>
    void Shuffle(std::array<T, N>& items, int count = static_cast<int>(N)) {
        for (int i = count - 1; i > 0; --i)
            std::swap(items[i], items[Below(i + 1)]);
    }

  private:
    std::uint64_t state_;
};

// Derives an independent seed from a seed and two indices (store seed, stream, candidate number).
inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    Rng first(seed ^ (a * 0xD1B54A32D192ED03ull));
    first.Next();
    Rng second(first.Next() ^ (b * 0x8CB92BA72F3D8DD7ull));
    return second.Next();
}

}  // namespace storegen
