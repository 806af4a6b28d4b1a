// The slow references of the tests of the geometry's own functions (the
// sine and cosine, atan2): plain fixed-point arithmetic in 32-bit words, pi by
// Machin's formula and the rounding of a long fixed-point value, written
// apart from the functions under test so that they share nothing with them
// but the rounding rule.
#pragma once

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace vellimor::widereference {

// Fixed point in 32-bit words, the least significant first, with a number
// of fraction words given where it matters.
struct TFixed {
    std::vector<uint32_t> W;
};

inline TFixed Zero(std::size_t words) {
    return {std::vector<uint32_t>(words, 0)};
}

inline bool Less(const TFixed& a, const TFixed& b) {
    for (std::size_t i = a.W.size(); i-- > 0;) {
        if (a.W[i] != b.W[i])
            return a.W[i] < b.W[i];
    }
    return false;
}

inline void AddTo(TFixed& a, const TFixed& b) {
    uint64_t carry = 0;
    for (std::size_t i = 0; i < a.W.size(); ++i) {
        carry += uint64_t(a.W[i]) + b.W[i];
        a.W[i] = uint32_t(carry);
        carry >>= 32;
    }
}

inline void SubtractFrom(TFixed& a, const TFixed& b) {
    int64_t borrow = 0;
    for (std::size_t i = 0; i < a.W.size(); ++i) {
        int64_t d = int64_t(a.W[i]) - b.W[i] - borrow;
        borrow = d < 0;
        a.W[i] = uint32_t(d + (borrow << 32));
    }
}

inline bool DivideBy(TFixed& a, uint32_t d) {
    uint64_t rest = 0;
    bool any = false;
    for (std::size_t i = a.W.size(); i-- > 0;) {
        const uint64_t cur = (rest << 32) | a.W[i];
        a.W[i] = uint32_t(cur / d);
        rest = cur % d;
        any = any || a.W[i];
    }
    return any;
}

// a * b with fraction words of fraction, truncated.
inline TFixed Times(const TFixed& a, const TFixed& b, std::size_t fraction) {
    const std::size_t n = a.W.size();
    std::vector<uint32_t> full(2 * n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        uint64_t carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            carry += uint64_t(a.W[i]) * b.W[j] + full[i + j];
            full[i + j] = uint32_t(carry);
            carry >>= 32;
        }
        full[i + n] = uint32_t(carry);
    }
    TFixed out = Zero(n);
    for (std::size_t i = 0; i < n; ++i)
        out.W[i] = full[i + fraction];
    return out;
}

// atan(1/k) = sum (-1)^n / ((2n + 1) k^(2n + 1)).
inline TFixed ArcTanOfInverse(uint32_t k, std::size_t words, std::size_t fraction) {
    TFixed power = Zero(words), sum = Zero(words);
    power.W[fraction] = 1;
    DivideBy(power, k);
    for (uint32_t n = 0;; ++n) {
        TFixed term = power;
        if (!DivideBy(term, 2 * n + 1))
            break;
        n % 2 ? SubtractFrom(sum, term) : AddTo(sum, term);
        DivideBy(power, k);
        DivideBy(power, k);
    }
    return sum;
}

// pi/4 = 4 atan(1/5) - atan(1/239).
inline TFixed HalfPiFixed(std::size_t words, std::size_t fraction) {
    const TFixed a = ArcTanOfInverse(5, words, fraction), b = ArcTanOfInverse(239, words, fraction);
    TFixed quarter = a;
    for (int i = 0; i < 3; ++i)
        AddTo(quarter, a);
    SubtractFrom(quarter, b);
    AddTo(quarter, quarter);
    return quarter;
}

// pi/2 with fraction words of fraction and two of integer, computed once.
inline const TFixed& HalfPiOf(std::size_t fraction) {
    static std::map<std::size_t, TFixed> halfPis;
    auto found = halfPis.find(fraction);
    if (found == halfPis.end())
        found = halfPis.emplace(fraction, HalfPiFixed(fraction + 2, fraction)).first;
    return found->second;
}

inline long double RoundedToBits(const TFixed& v, std::size_t fraction, int bits, bool negative) {
    int top = int(v.W.size()) * 32 - 1;
    auto bit = [&](int i) { return i >= 0 && ((v.W[std::size_t(i) / 32] >> (i % 32)) & 1); };
    while (top >= 0 && !bit(top))
        --top;
    EXPECT_GE(top, bits + 80) << "the reference has too few bits";
    uint64_t kept = 0;
    for (int i = top; i > top - bits; --i)
        kept = (kept << 1) | uint64_t(bit(i));
    const int low = top - bits + 1;
    // Below the kept bits: the half bit, then the bits the reference is sure
    // of (its error stays far below the 60 lowest), which must not all be
    // equal or the rounding would be in doubt.
    bool anyOne = false, anyZero = false;
    for (int i = low - 2; i > 60; --i)
        (bit(i) ? anyOne : anyZero) = true;
    EXPECT_TRUE(anyOne && anyZero) << "the reference cannot decide the rounding";
    long double r = std::ldexp(static_cast<long double>(kept), low - int(fraction) * 32);
    if (bit(low - 1))
        r += std::ldexp(1.0L, low - int(fraction) * 32);
    return negative ? -r : r;
}

} // namespace vellimor::widereference
