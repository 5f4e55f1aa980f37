#pragma once
// The coin balance's range: never below 0, never above 999,999,999. The balance read from
// the store and every sum of coins go through these, so no win, purchase or damaged file
// takes it outside (or overflows an int on the way).

#include <algorithm>

namespace lumo::coins {

inline constexpr int kMax = 999'999'999;

// `n` brought into 0 … kMax.
constexpr int clamp(long long n) {
    return static_cast<int>(std::clamp<long long>(n, 0, kMax));
}

// The balance after `delta` coins come in (or go, when negative), within the range.
constexpr int add(int balance, int delta) {
    return clamp(static_cast<long long>(clamp(balance)) + delta);
}

}  // namespace lumo::coins
