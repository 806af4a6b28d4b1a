// Wide integer arithmetic shared by the geometry's own correctly rounded
// functions (sincos.cpp, atan2.cpp): extended reals taken apart and put
// together, 128-bit fixed point, rounding with an error bound, and the
// multi-word fractions of their exact paths. Integers only, so every machine
// computes the same bits.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/constants.h"

namespace vellimor::wideint {

static_assert(LDBL_MANT_DIG == 64, "the x87 extended format: a 64-bit significand");

using u64 = uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

// A fixed-point number of the fast path: units of 2^-124, signed.
using TFix = i128;

constexpr TFix Fix(u64 high, u64 low) {
    return TFix((u128(high) << 64) | low);
}

// The fraction of pi/2 (pi/2 - 1), 2176 bits computed with 24000-bit
// arithmetic: word w holds the bits of weight 2^-(64w+1) to 2^-(64w+64).
inline constexpr uint64_t HalfPiFractionBits[34] = {
    0x921fb54442d18469ull, 0x898cc51701b839a2ull, 0x52049c1114cf98e8ull, 0x04177d4c76273644ull,
    0xa29410f31c6809bbull, 0xdf2a33679a748636ull, 0x605614dbe4be286eull, 0x9fc26adadaa3848bull,
    0xc90b6aecc4bcfd8dull, 0xe89885d34c6fdad6ull, 0x17feb96de80d6fdbull, 0xdc70d7f6b5133f4bull,
    0x5d3e4822f8963fccull, 0x9250cca3d9c8b67bull, 0x8400f97142c77e0bull, 0x31b4906c38aba734ull,
    0xd22c7f51fa499ebfull, 0x06caba47b9475b2cull, 0x38c5e6ac410aa577ull, 0x3daa520ee12d2cdaull,
    0xce186a9c95793009ull, 0xe2e8d811943042f8ull, 0x6520bc8c5c6d9c77ull, 0xc73cee58301d0c07ull,
    0x364f0745d80f451full, 0x6b8abbe0de98a593ull, 0xbc5797ed2ab02e30ull, 0x732a92f9d52ad5caull,
    0x2ba44c3131f40a20ull, 0x2ae51cb51555885bull, 0x5a662e1a08a0f467ull, 0x50aa4357be3974c9ull,
    0xd9f70a08b1b7de15ull, 0x15d4e2aeba0c18fbull,
};
// pi/2 in units of 2^-124, rounded.
inline constexpr TFix HalfPiFix = Fix(0x1921fb54442d1846ull, 0x9898cc51701b839aull);

// An extended real taken apart: |x| = Significand * 2^(Exponent - 16383 - 63).
struct TParts {
    u64 Significand = 0;
    int Exponent = 0; // biased, 0 to 32767
    bool Negative = false;
};

inline TParts Split(Real x) {
    unsigned char b[sizeof(Real)];
    std::memcpy(b, &x, sizeof b);
    TParts p;
    std::memcpy(&p.Significand, b, 8);
    uint16_t top;
    std::memcpy(&top, b + 8, 2);
    p.Exponent = top & 0x7FFF;
    p.Negative = (top >> 15) != 0;
    return p;
}

// A rounded result: Significand * 2^Scale, the significand of the bits asked
// for with its top bit set.
struct TRounded {
    u64 Significand = 0;
    int Scale = 0;
    bool operator==(const TRounded&) const = default;
};

inline Real Compose(const TRounded& r, bool negative, int bits) {
    if (bits == 53) {
        const u64 d = (u64(r.Scale + 52 + 1023) << 52) | (r.Significand & ((u64(1) << 52) - 1)) |
                      (u64(negative) << 63);
        double v;
        std::memcpy(&v, &d, sizeof v);
        return v;
    }
    unsigned char b[sizeof(Real)] = {};
    std::memcpy(b, &r.Significand, 8);
    const auto top = uint16_t((r.Scale + 63 + 16383) | (negative ? 0x8000 : 0));
    std::memcpy(b + 8, &top, 2);
    Real v;
    std::memcpy(&v, b, sizeof v);
    return v;
}

// Rounds Significand * 2^Scale with Significand's highest bit at top and
// what lies below the kept bits described by rest (0: none, 1: below half,
// 2: exactly half, 3: above half).
inline TRounded RoundKept(u64 kept, int scale, int rest, int bits) {
    if (rest == 3 || (rest == 2 && (kept & 1))) {
        ++kept;
        if (bits == 64 ? kept == 0 : (kept >> bits) != 0) {
            kept = u64(1) << (bits - 1);
            ++scale;
        }
    }
    return {kept, scale};
}

inline int HighestBit(u128 a) {
    const u64 high = u64(a >> 64);
    return high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(u64(a));
}

// a * 2^-124 rounded to bits; a > 0.
inline TRounded RoundFix(u128 a, int bits) {
    const int shift = HighestBit(a) - (bits - 1);
    if (shift <= 0)
        return {u64(a << -shift), shift - 124};
    const u128 rest = a & ((u128(1) << shift) - 1), half = u128(1) << (shift - 1);
    return RoundKept(u64(a >> shift), shift - 124,
                     rest == 0      ? 0
                     : rest < half  ? 1
                     : rest == half ? 2
                                    : 3,
                     bits);
}

// The rounding of v when the exact value lies within error of it, or false
// when that leaves it open.
inline bool RoundFixSure(TFix v, TFix error, int bits, Real& out) {
    const u128 a = v < 0 ? -u128(v) : u128(v);
    if (a <= u128(error))
        return false;
    const TRounded low = RoundFix(a - u128(error), bits), high = RoundFix(a + u128(error), bits);
    if (!(low == high))
        return false;
    out = Compose(low, v < 0, bits);
    return true;
}

// (a * b) >> Shift, 64 < Shift < 128, the magnitude truncated (less than a
// unit off); |a * b| < 2^(Shift + 126).
template <int Shift> TFix MulFix(TFix a, TFix b) {
    const bool negative = (a < 0) != (b < 0);
    const u128 x = a < 0 ? -u128(a) : u128(a), y = b < 0 ? -u128(b) : u128(b);
    const u64 xh = u64(x >> 64), xl = u64(x), yh = u64(y >> 64), yl = u64(y);
    const u128 hh = u128(xh) * yh, hl = u128(xh) * yl, lh = u128(xl) * yh, ll = u128(xl) * yl;
    const u128 mid = (ll >> 64) + u64(hl) + u64(lh);
    const u128 high = hh + (hl >> 64) + (lh >> 64) + (mid >> 64);
    const u128 r = (high << (128 - Shift)) | (u64(mid) >> (Shift - 64));
    return negative ? -TFix(r) : TFix(r);
}

inline constexpr TFix One = TFix(1) << 124;

// The exact path's numbers: fractions in [0, 1) of Words 64-bit words, the
// least significant first, in units of 2^(-64 * Words); one word more where a
// value reaches 1.
inline constexpr int MostWords = 32;

inline u64 WordOf(const u64* a, int n, int i) {
    return i >= 0 && i < n ? a[i] : 0;
}

// Bits pos to pos + 63 of a (pos may be negative: zeros below bit 0).
inline u64 Field(const u64* a, int n, int pos) {
    const int w = pos >> 6, r = pos & 63;
    return r ? (WordOf(a, n, w) >> r) | (WordOf(a, n, w + 1) << (64 - r)) : WordOf(a, n, w);
}

inline bool AnyBelow(const u64* a, int n, int pos) {
    for (int w = 0; w < n && 64 * w < pos; ++w) {
        const int r = pos - 64 * w;
        if (r >= 64 ? a[w] != 0 : (a[w] & ((u64(1) << r) - 1)) != 0)
            return true;
    }
    return false;
}

// a (n words, units of 2^-(64 * words)) rounded to bits; a > 0.
inline TRounded RoundWords(const u64* a, int n, int words, int bits) {
    int top = 64 * n - 1;
    while (!((WordOf(a, n, top >> 6) >> (top & 63)) & 1))
        --top;
    const int low = top - bits + 1;
    u64 kept = Field(a, n, low);
    if (bits < 64)
        kept &= (u64(1) << bits) - 1;
    int rest = 0;
    if (low > 0) {
        const bool half = (WordOf(a, n, (low - 1) >> 6) >> ((low - 1) & 63)) & 1;
        const bool below = AnyBelow(a, n, low - 1);
        rest = half ? (below ? 3 : 2) : (below ? 1 : 0);
    }
    return RoundKept(kept, low - 64 * words, rest, bits);
}

// a + d or a - d for a small d, n words.
inline void AddSmall(u64* a, int n, u64 d) {
    for (int i = 0; i < n && d; ++i) {
        a[i] += d;
        d = a[i] < d ? 1 : 0;
    }
}

inline void SubtractSmall(u64* a, int n, u64 d) {
    for (int i = 0; i < n && d; ++i) {
        const u64 before = a[i];
        a[i] -= d;
        d = before < d ? 1 : 0;
    }
}

inline void Add(u64* a, const u64* b, int n) {
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {
        const u128 s = u128(a[i]) + b[i] + carry;
        a[i] = u64(s);
        carry = u64(s >> 64);
    }
}

inline void Subtract(u64* a, const u64* b, int n) {
    u64 borrow = 0;
    for (int i = 0; i < n; ++i) {
        const u128 d = u128(a[i]) - b[i] - borrow;
        a[i] = u64(d);
        borrow = u64(d >> 64) ? 1 : 0;
    }
}

// out = a * b truncated to n words of fraction (less than a unit off).
inline void MultiplyFractions(const u64* a, const u64* b, int n, u64* out) {
    u64 full[2 * MostWords + 1] = {};
    for (int i = 0; i < n; ++i) {
        u64 carry = 0;
        for (int j = 0; j < n; ++j) {
            const u128 t = u128(a[i]) * b[j] + full[i + j] + carry;
            full[i + j] = u64(t);
            carry = u64(t >> 64);
        }
        full[i + n] = carry;
    }
    std::memcpy(out, full + n, sizeof(u64) * std::size_t(n));
}

// a /= d, truncated; true while a is not zero.
inline bool DivideSmall(u64* a, int n, u64 d) {
    u128 rest = 0;
    bool any = false;
    for (int i = n - 1; i >= 0; --i) {
        const u128 cur = (rest << 64) | a[i];
        a[i] = u64(cur / d);
        rest = cur % d;
        any = any || a[i];
    }
    return any;
}

} // namespace vellimor::wideint
