/*
 * Deterministic pseudo-random numbers seeded from text through stableSeed. Each call advances the
 * shared state, so the values depend on both the seed and the order of calls.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "secrets.h"

namespace kova {

// Deterministic numbers from a text seed (splitmix64), the same on every machine and run.
class SeededNumbers {
 public:
  explicit SeededNumbers(std::string_view seed) : state_(stableSeed(seed)) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int between(int low, int high) {
    // Inclusive at both ends; high must not be below low. For example, between(1, 100) adds 1 to
    // next() % 100.
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  double between(double low, double high, int decimals) {
    // The top 53 bits form a fraction in [0, 1), which is scaled to the range and rounded to the
    // given decimals. A fraction of 0.5 over [10, 20] with 1 decimal gives 15.0.
    const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53);
    const double scale = std::pow(10.0, decimals);
    return std::round((low + unit * (high - low)) * scale) / scale;
  }
  // chance(30) is true when a draw from 1 to 100 is at most 30. chance(0) is never true and
  // chance(100) always is.
  bool chance(int percent) { return between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

}  // namespace kova
