#include "geometry/atan2.h"

#include <cstdint>
#include <cstring>

#include "geometry/constants.h"
#include "geometry/wideint.h"

namespace vellimor {

namespace {

using namespace wideint;

// atan(k/64), k = 0 to 64, rounded to units of 2^-124 (computed with 400-bit
// arithmetic).
constexpr TFix AtanTable[65] = {
    Fix(0x0000000000000000ull, 0x0000000000000000ull),
    Fix(0x003ffeaab776e535ull, 0x6ef9e31590057dd8ull),
    Fix(0x007ff556eea5d892ull, 0xa13bcebbb6ed4631ull),
    Fix(0x00bfdc0c2186d14full, 0xcf220e10d61df56full),
    Fix(0x00ffaaddb967ef4eull, 0x36cb2792dc0e2e0dull),
    Fix(0x013f59f0e7c559d6ull, 0xb1338a177e11cd9cull),
    Fix(0x017ee182602f10e8ull, 0xc126acfcf099f06dull),
    Fix(0x01be39ebe6f07c37ull, 0xdee3ca681661cbb4ull),
    Fix(0x01fd5ba9aac2f6dcull, 0x65912f313e7d111eull),
    Fix(0x023c3f5f6086e4dcull, 0x96f4dd64a60e82beull),
    Fix(0x027adddd18cc4d8bull, 0x0d1d8674940d83faull),
    Fix(0x02b93023c7d84d3bull, 0xead534ffbc30b7a6ull),
    Fix(0x02f72f6979cb6044ull, 0xd1ec2d3e207271d2ull),
    Fix(0x0334d51d2d90c4c3ull, 0x9ec03cf68691bbadull),
    Fix(0x03721aea524c1440ull, 0x8bd88697072d54bcull),
    Fix(0x03aefabbe40ae6ceull, 0x32468a9a2cbef5e4ull),
    Fix(0x03eb6ebf25901bacull, 0x55b71e7bd7de8860ull),
    Fix(0x04277165f618d896ull, 0x2e47390cb8655e9dull),
    Fix(0x0462fd68c2fc5e09ull, 0x86523a458dfc414cull),
    Fix(0x049e0dc815fbd16full, 0x88322c92037f0a24ull),
    Fix(0x04d89dcdc1faf2f3ull, 0x4e2d5da4c693d799ull),
    Fix(0x0512a90db0abc26aull, 0x2a1bc3aa4c45c6cfull),
    Fix(0x054c2b6654735276ull, 0xd4cdbfbbdfbecf46ull),
    Fix(0x05852100c273f865ull, 0x8da8ea8ee100507eull),
    Fix(0x05bd86507937bc23ull, 0x9c55190916e7f224ull),
    Fix(0x05f55812d8ecfdd6ull, 0x9c885c2b249a0881ull),
    Fix(0x062c934e5286c95bull, 0x6d0ba3748fa85147ull),
    Fix(0x06633551535ac619ull, 0xe6c988fd0a76cdbeull),
    Fix(0x06993bb0f308ff2dull, 0xb213e4af4800f38aull),
    Fix(0x06cea44769971b1aull, 0xe187b1ca504031a3ull),
    Fix(0x07036d3253b27be3ull, 0x3e318f6cb3cc65c0ull),
    Fix(0x073794d0cb04d425ull, 0xd305bbe70e536e16ull),
    Fix(0x076b19c1586ed3daull, 0x2b7f222f65e1d468ull),
    Fix(0x079dfadfc5d68d10ull, 0xe53dc1bf34356fa0ull),
    Fix(0x07d03742d50505f2ull, 0xe33691e3eaee4766ull),
    Fix(0x0801ce39e0d205c9ull, 0x9a6d6c6c54d93859ull),
    Fix(0x0832bf4a6d9867e2ull, 0xa4b6a09cb61a515cull),
    Fix(0x08630a2dada1ed06ull, 0x5d3e84ed5013ca38ull),
    Fix(0x0892aecdfde9547bull, 0x5094478fc472b4b0ull),
    Fix(0x08c1ad445f3e09b8ull, 0xc439d80186020592ull),
    Fix(0x08f005d5ef7f59f9ull, 0xb5c835e1665c4374ull),
    Fix(0x091db8f1664f350eull, 0x210e4f9c1126e022ull),
    Fix(0x094ac72c9847186full, 0x618c4f393f78a330ull),
    Fix(0x097731420365e538ull, 0xbabd3fe19f1aeb6bull),
    Fix(0x09a2f80e671bdda2ull, 0x04226f8e2204ff3cull),
    Fix(0x09ce1c8e6a0b8cdbull, 0x9f799c4e8174cf12ull),
    Fix(0x09f89fdc4f4b7a1eull, 0xcf8b492644f0701eull),
    Fix(0x0a22832dbcadaae0ull, 0x892fe9c08637af0eull),
    Fix(0x0a4bc7d1934f7092ull, 0x419a87f2a457dacaull),
    Fix(0x0a746f2ddb760229ull, 0x467b7d66f2d74e02ull),
    Fix(0x0a9c7abdc4830f5cull, 0x8916a84b5be7933full),
    Fix(0x0ac3ec0fb997dd6aull, 0x1a36273a56afa8efull),
    Fix(0x0aeac4c38b4d8c08ull, 0x014725e2f3e52071ull),
    Fix(0x0b110688aebdc6f6ull, 0xa43d65788b9f6a7bull),
    Fix(0x0b36b31c91f04369ull, 0x1590141744462f94ull),
    Fix(0x0b5bcc49059ecc4aull, 0xff8f3cee75e3907dull),
    Fix(0x0b8053e2bc2319e7ull, 0x3cb2da55210a4444ull),
    Fix(0x0ba44bc7dd470782ull, 0xf654c2cb10942e38ull),
    Fix(0x0bc7b5deae98af28ull, 0x0d4113006e80fb29ull),
    Fix(0x0bea94144fd049aaull, 0xc1043c5e755282e8ull),
    Fix(0x0c0ce85b8ac52664ull, 0x089dd62c46e92fa2ull),
    Fix(0x0c2eb4abb661628bull, 0x5b373fe45c61bba0ull),
    Fix(0x0c4ffaffabf8fbd5ull, 0x48cb43d10bc9e022ull),
    Fix(0x0c70bd54ce602ee1ull, 0x3e7d54fbd09f2be4ull),
    Fix(0x0c90fdaa22168c23ull, 0x4c4c6628b80dc1cdull),
};

// The angle asked for once the zeros, infinities and no-numbers are
// answered: Offset quarter turns (0, pi/2 or pi) plus or minus atan r, r =
// A/B * 2^-D in [0, 1], negated when Negative. A and B are significands with
// their top bits set.
struct TProblem {
    u64 A = 0, B = 0;
    int D = 0;
    int Offset = 0;
    bool Minus = false;
    bool Negative = false;
};

Real Signed(Real v, bool negative) {
    return negative ? -v : v;
}

// m eighths of a turn of pi/4 (m = 0 to 4), rounded.
Real Eighths(int m, bool negative) {
    if (m == 0)
        return Signed(0, negative);
    Real v = 0;
    // pi/2 is known to 2^-124 and lies far from a rounding boundary: the
    // rounding of its multiples is certain.
    RoundFixSure(HalfPiFix * m / 2, 2, 64, v);
    return Signed(v, negative);
}

// |v| = Significand * 2^Scale with the significand's top bit set; v finite
// and not zero.
struct TMagnitude {
    u64 Significand = 0;
    int Scale = 0;
};

TMagnitude Magnitude(const TParts& p) {
    if (p.Exponent != 0)
        return {p.Significand, p.Exponent - 16383 - 63};
    const int shift = __builtin_clzll(p.Significand);
    return {p.Significand << shift, 1 - 16383 - 63 - shift};
}

// r = (q + f) * 2^scale, 0 <= f < 1 and f > 0 when sticky, rounded for atan
// r with r below 2^-69: atan r lies below r by less than r * 2^-138, and r,
// a quotient of integers below 2^64, lies either on a rounding boundary or
// more than r * 2^-130 away from it; so the rounding of atan r is that of r,
// but where r is representable (atan r rounds to r) or exactly half way
// (atan r rounds down). Results below the normal range take the denormal
// format, and round to zero below half its least value.
Real RoundTiny(u128 q, bool sticky, int scale) {
    const int top = HighestBit(q), e = top + scale;
    const int low = e >= -16382 ? e - 63 : -16445;
    const int dropped = low - scale;
    u64 kept = dropped >= 128 ? 0 : u64(q >> dropped);
    bool half = false, below = sticky;
    if (dropped >= 1 && dropped <= 128) {
        half = (q >> (dropped - 1)) & 1;
        below = below || (dropped >= 2 && (q & ((u128(1) << (dropped - 1)) - 1)) != 0);
    } else if (dropped > 128) {
        below = true;
    }
    int lowScale = low;
    if (half && below) {
        ++kept;
        if (kept == 0) {
            kept = u64(1) << 63;
            ++lowScale;
        }
    }
    if (kept == 0)
        return 0;
    unsigned char b[sizeof(Real)] = {};
    std::memcpy(b, &kept, 8);
    const auto top16 = uint16_t(kept >> 63 ? lowScale + 63 + 16383 : 0);
    std::memcpy(b + 8, &top16, 2);
    Real v;
    std::memcpy(&v, b, sizeof v);
    return v;
}

// The zeros, infinities, no-numbers and quotients below 2^-69 answered in
// answer (true), or the problem that remains (false).
bool Prepare(Real y, Real x, TProblem& problem, Real& answer) {
    const TParts py = Split(y), px = Split(x);
    auto special = [](const TParts& p) {
        return p.Exponent == 0x7FFF || (p.Exponent != 0 && !(p.Significand >> 63));
    };
    auto infinite = [](const TParts& p) {
        return p.Exponent == 0x7FFF && p.Significand == u64(1) << 63;
    };
    const bool ny = py.Negative, nx = px.Negative;
    // No numbers and invalid encodings.
    if ((special(py) && !infinite(py)) || (special(px) && !infinite(px))) {
        answer = y + x;
        return true;
    }
    const bool zy = py.Exponent == 0 && py.Significand == 0,
               zx = px.Exponent == 0 && px.Significand == 0;
    if (zy) {
        answer = nx ? Eighths(4, ny) : Signed(0, ny);
        return true;
    }
    if (infinite(py)) {
        answer = infinite(px) ? Eighths(nx ? 3 : 1, ny) : Eighths(2, ny);
        return true;
    }
    if (zx) {
        answer = Eighths(2, ny);
        return true;
    }
    if (infinite(px)) {
        answer = Eighths(nx ? 4 : 0, ny);
        return true;
    }
    const TMagnitude my = Magnitude(py), mx = Magnitude(px);
    const bool swapped =
        my.Scale > mx.Scale || (my.Scale == mx.Scale && my.Significand > mx.Significand);
    const TMagnitude& a = swapped ? mx : my;
    const TMagnitude& b = swapped ? my : mx;
    problem.A = a.Significand;
    problem.B = b.Significand;
    problem.D = b.Scale - a.Scale;
    // atan r, pi/2 - atan r, pi/2 + atan r or pi - atan r.
    problem.Offset = swapped ? 1 : nx ? 2 : 0;
    problem.Minus = swapped != nx;
    problem.Negative = ny;
    if (problem.Offset == 0 && problem.D >= 70) {
        const u128 n1 = u128(problem.A) << 63;
        const u64 q1 = u64(n1 / problem.B), rest1 = u64(n1 % problem.B);
        const u128 n2 = u128(rest1) << 64;
        const u64 q2 = u64(n2 / problem.B);
        answer =
            Signed(RoundTiny((u128(q1) << 64) | q2, n2 % problem.B != 0, -127 - problem.D), ny);
        return true;
    }
    return false;
}

// 1/n rounded to units of 2^-124, with the sign of the series' term x^n/n.
constexpr TFix OddInverse(int n) {
    const TFix c = TFix((u128(One) + u128(n / 2)) / u128(n));
    return (n / 2) % 2 ? -c : c;
}

// -1/3 + u/5 - u^2/7 + ... to the term of u^last (last = 8 or 9).
template <int Last> TFix SeriesTail(TFix u) {
    TFix s = OddInverse(2 * Last + 1);
    for (int j = Last - 1; j >= 1; --j)
        s = OddInverse(2 * j + 1) + MulFix<124>(u, s);
    return s;
}

bool FastAngle(const TProblem& p, Real& out) {
    // q = floor(A 2^127 / B): r = (q + f) 2^(-127 - D), 0 <= f < 1.
    const u128 n1 = u128(p.A) << 63;
    const u64 q1 = u64(n1 / p.B), rest1 = u64(n1 % p.B);
    const u64 q2 = u64((u128(rest1) << 64) / p.B);
    const u128 q = (u128(q1) << 64) | q2;
    // r in units of 2^-124, as all that follows; less than a unit off.
    const int shift = 3 + p.D;
    const TFix r = shift < 128 ? TFix(q >> shift) : 0;
    // The nearest table point k/64.
    const int k = int((r + (TFix(1) << 117)) >> 118);
    TFix angle;
    if (k == 0) {
        // r < 2^-7 (D >= 7): atan r = r (1 - u/3 + u^2/5 - ...), u = r^2 <
        // 2^-14, to the term of u^9. In units of 2^(-125 - D) the value
        // keeps its relative precision; m is off by less than 1.25 units,
        // the series by 4 of 2^-124 and the product truncated: 24 in all,
        // taken as 32.
        const TFix u = MulFix<124>(r, r);
        const TFix series = One + MulFix<124>(u, SeriesTail<9>(u));
        const TFix m = TFix(q >> 2);
        const TFix v = MulFix<124>(m, series);
        if (p.Offset == 0) {
            const TFix error = 32;
            const TRounded low = RoundFix(u128(v - error), 64),
                           high = RoundFix(u128(v + error), 64);
            if (!(low == high))
                return false;
            TRounded rounded = low;
            rounded.Scale += 124 - 125 - p.D;
            out = Compose(rounded, p.Negative, 64);
            return true;
        }
        angle = 1 + p.D < 128 ? v >> (1 + p.D) : 0;
    } else {
        // atan r = atan(k/64) + atan delta, delta = (r - k/64) / (1 + r k/64),
        // |delta| <= 2^-7.
        const TFix h = r - (TFix(k) << 118);
        const TFix d = One + (r >> 6) * k + (((r & 63) * k) >> 6);
        // 1/d: 62 bits from a division of 64-bit words, then Newton's step.
        const u64 top = u64(d >> 62);
        const TFix y0 = TFix((u128(1) << 126) / (u128(top) + 1)) << 60;
        const TFix e = One - MulFix<124>(d, y0);
        const TFix inverse = y0 + MulFix<124>(y0, e);
        const TFix delta = MulFix<124>(h, inverse);
        // delta - delta^3/3 + ... to the term of delta^17 (the next is below
        // 2^-137).
        const TFix u = MulFix<124>(delta, delta);
        angle = AtanTable[k] + delta + MulFix<124>(MulFix<124>(delta, u), SeriesTail<8>(u));
    }
    // Counted in units: r 1, d 2, the inverse 6 relative to 2^-124, delta 2,
    // the series 2, the table and the offset 1 each: below 16.
    const TFix base = p.Offset == 0 ? 0 : p.Offset == 1 ? HalfPiFix : 2 * HalfPiFix;
    Real rounded;
    if (!RoundFixSure(p.Minus ? base - angle : base + angle, 16, 64, rounded))
        return false;
    out = Signed(rounded, p.Negative);
    return true;
}

// The exact path's numbers, n words of fraction and one of integer, as
// those of the sine and cosine.

// a >>= bits (truncated), n words.
void ShiftRight(u64* a, int n, int bits) {
    const int w = bits / 64, r = bits % 64;
    for (int i = 0; i < n; ++i)
        a[i] = r ? (WordOf(a, n, i + w) >> r) | (WordOf(a, n, i + w + 1) << (64 - r))
                 : WordOf(a, n, i + w);
}

// a *= m, n words (the product must fit).
void MultiplySmall(u64* a, int n, u64 m) {
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {
        const u128 t = u128(a[i]) * m + carry;
        a[i] = u64(t);
        carry = u64(t >> 64);
    }
}

// v << at in n words (bits below bit 0 dropped).
void Place(u64 v, int at, u64* a, int n) {
    std::memset(a, 0, sizeof(u64) * std::size_t(n));
    if (at <= -64 || at >= 64 * n)
        return;
    if (at < 0) {
        a[0] = v >> -at;
        return;
    }
    const int w = at / 64, r = at % 64;
    a[w] |= v << r;
    if (r && w + 1 < n)
        a[w + 1] |= v >> (64 - r);
}

// floor(y 2^(64 n) / x) for 0 <= y < x < 2^80, n words.
void DivideWide(u128 y, u128 x, int n, u64* out) {
    u128 rest = y;
    for (int i = n - 1; i >= 0; --i) {
        u64 word = 0;
        for (int half = 0; half < 2; ++half) {
            rest <<= 32;
            const u128 digit = rest / x;
            rest -= digit * x;
            word = (word << 32) | u64(digit);
        }
        out[i] = word;
    }
}

// first/odd - first ratio/(odd + 2) + first ratio^2/(odd + 4) - ... for
// fractions of n words; the number of terms.
int OddSeries(const u64* first, const u64* ratio, u64 odd, int n, u64* sum) {
    u64 power[MostWords], product[MostWords], term[MostWords];
    std::memcpy(power, first, sizeof(u64) * std::size_t(n));
    std::memset(sum, 0, sizeof(u64) * std::size_t(n));
    int terms = 0;
    for (u64 j = 0;; ++j, ++terms) {
        std::memcpy(term, power, sizeof(u64) * std::size_t(n));
        if (!DivideSmall(term, n, odd + 2 * j))
            break;
        (j % 2 ? Subtract : Add)(sum, term, n);
        MultiplyFractions(power, ratio, n, product);
        std::memcpy(power, product, sizeof(u64) * std::size_t(n));
    }
    return terms;
}

// atan(k/64) in n words by Euler's series, sum of (2^(2m) (m!)^2 / (2m+1)!)
// x^(2m+1) / (1 + x^2)^(m+1), whose ratios are small integers for x = k/64:
// each term is the last times 2m k^2 / ((2m + 1) (4096 + k^2)). The number
// of terms.
int TableAngle(int k, int n, u64* sum) {
    u64 term[MostWords + 1] = {};
    const u64 kk = u64(k) * u64(k);
    term[n] = 64 * u64(k);
    DivideSmall(term, n + 1, 4096 + kk);
    std::memcpy(sum, term, sizeof(u64) * std::size_t(n + 1));
    int terms = 1;
    for (u64 m = 1;; ++m, ++terms) {
        MultiplySmall(term, n + 1, 2 * m * kk);
        if (!DivideSmall(term, n + 1, (2 * m + 1) * (4096 + kk)))
            break;
        Add(sum, term, n + 1);
    }
    return terms;
}

// The rounded angle computed with n words of fraction, or false where an
// error bound leaves the rounding open (unless forced to round what it has).
bool ExactWith(const TProblem& p, int n, bool force, Real& out) {
    u64 r[MostWords + 1], angle[MostWords + 1] = {};
    u64 error = 0;
    // r = A/B 2^-D, less than a unit off.
    Place(p.A, 64 * n - p.D, r, n + 1);
    DivideSmall(r, n + 1, p.B);
    const int k = int(((Field(r, n + 1, 64 * n - 7) & 0xFF) + 1) >> 1);
    if (k == 0) {
        // rho = A/(2B) in [1/4, 1), r = rho 2^-s, s = D - 1 >= 6; atan r =
        // 2^-s (rho - rho S), S = u/3 - u^2/5 + ..., u = r^2.
        const int s = p.D - 1;
        u64 rho[MostWords + 1], square[MostWords], series[MostWords], product[MostWords];
        Place(p.A, 64 * n - 1, rho, n + 1);
        DivideSmall(rho, n + 1, p.B);
        MultiplyFractions(rho, rho, n, square);
        ShiftRight(square, n, 2 * s > 64 * n ? 64 * n : 2 * s);
        // S = u/3 - u^2/5 + ..., positive and below u/3.
        const int terms = OddSeries(square, square, 3, n, series);
        MultiplyFractions(rho, series, n, product);
        Subtract(rho, product, n);
        rho[n] = 0;
        error = 8 + 4 * u64(terms);
        if (p.Offset == 0) {
            u64 low[MostWords + 1], high[MostWords + 1];
            std::memcpy(low, rho, sizeof(u64) * std::size_t(n + 1));
            std::memcpy(high, rho, sizeof(u64) * std::size_t(n + 1));
            if (!force) {
                SubtractSmall(low, n + 1, error);
                AddSmall(high, n + 1, error);
            }
            TRounded a = RoundWords(low, n + 1, n, 64), b = RoundWords(high, n + 1, n, 64);
            if (!(a == b))
                return false;
            a.Scale -= s;
            out = Compose(a, p.Negative, 64);
            return true;
        }
        std::memcpy(angle, rho, sizeof(u64) * std::size_t(n + 1));
        ShiftRight(angle, n + 1, s);
        error = (s < 64 ? error >> s : 0) + 2;
    } else {
        // delta = Y / X exactly from the integers: X = 64 B 2^D + k A, Y = 64
        // A - k B 2^D, B 2^D below 2^73 (r >= 2^-8, so D <= 8).
        const u128 b = u128(p.B) << p.D;
        const u128 x = 64 * b + u128(k) * p.A;
        const u128 a64 = 64 * u128(p.A), kb = u128(k) * b;
        const bool below = a64 < kb;
        u64 delta[MostWords] = {}, square[MostWords], series[MostWords];
        DivideWide(below ? kb - a64 : a64 - kb, x, n, delta);
        MultiplyFractions(delta, delta, n, square);
        const int terms = OddSeries(delta, square, 1, n, series);
        const int tableTerms = TableAngle(k, n, angle);
        // atan(k/64) is below pi/4 and delta's angle below 2^-7: no carry or
        // borrow reaches the integer word.
        (below ? Subtract : Add)(angle, series, n);
        error = 8 + 2 * u64(terms) + 2 * u64(tableTerms);
    }
    // Plus the offset: pi/2 is 1 and the fraction's table, less than a unit
    // off; pi twice that.
    if (p.Offset != 0) {
        u64 base[MostWords + 1];
        for (int i = 0; i < n; ++i)
            base[i] = HalfPiFractionBits[n - 1 - i];
        base[n] = 1;
        if (p.Offset == 2)
            Add(base, base, n + 1);
        if (p.Minus)
            Subtract(base, angle, n + 1);
        else
            Add(base, angle, n + 1);
        std::memcpy(angle, base, sizeof(u64) * std::size_t(n + 1));
        error += 2;
    }
    if (force)
        error = 0;
    u64 low[MostWords + 1], high[MostWords + 1];
    std::memcpy(low, angle, sizeof(u64) * std::size_t(n + 1));
    std::memcpy(high, angle, sizeof(u64) * std::size_t(n + 1));
    SubtractSmall(low, n + 1, error);
    AddSmall(high, n + 1, error);
    const TRounded a = RoundWords(low, n + 1, n, 64), b = RoundWords(high, n + 1, n, 64);
    if (!(a == b))
        return false;
    out = Compose(a, p.Negative, 64);
    return true;
}

} // namespace

namespace atan2paths {

bool Fast(Real y, Real x, Real& angle) {
    TProblem p;
    return Prepare(y, x, p, angle) || FastAngle(p, angle);
}

Real Exact(Real y, Real x) {
    TProblem p;
    Real angle = 0;
    if (Prepare(y, x, p, angle))
        return angle;
    for (int words = 4; words < MostWords; words *= 2) {
        if (ExactWith(p, words, false, angle))
            return angle;
    }
    // No argument pair needs this many bits; the last precision's answer if
    // one did.
    if (!ExactWith(p, MostWords, false, angle))
        ExactWith(p, MostWords, true, angle);
    return angle;
}

} // namespace atan2paths

Real ExtendedAtan2(Real y, Real x) {
    Real angle;
    return atan2paths::Fast(y, x, angle) ? angle : atan2paths::Exact(y, x);
}

} // namespace vellimor
