#include "geometry/numeric.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "geometry/atan2.h"
#include "geometry/constants.h"
#include "geometry/sincos.h"

namespace vellimor {

double RoundDecimal(int n, TRounding mode, double x) {
    long double s = 1;
    if (n >= 1 && n <= 9) {
        for (int i = 0; i < n; ++i)
            s *= 10;
    }
    const double a = std::fabs(x);
    // The product stays in long double: rounding it to double first would
    // turn 2.55 * 10 into 25.5 and round it up.
    long double t = Real(a) * s;
    switch (mode) {
    case TRounding::Cut:
        break;
    case TRounding::Raise:
        t += 0.9999999999L;
        break;
    case TRounding::HalfUp:
        t += 0.5L;
        break;
    }
    t = truncl(t);
    const double r = double(t / s);
    return x >= 0 ? r : -r;
}

void SwapReal(double& a, double& b) {
    unsigned char ta[sizeof(double)];
    std::memcpy(ta, &a, sizeof ta);
    std::memcpy(&a, &b, sizeof ta);
    std::memcpy(&b, ta, sizeof ta);
}

namespace {

// The value printed with exactly n decimals and "." as point, whatever the
// process locale; the digits are those of printf's "%.*f" (both round
// correctly). A value that prints as zero loses its "-": callers pass rounded
// values, and -0.0 (a small negative value cut to zero) must not show as "-0".
std::string PrintFixed(int n, double x) {
    if (n < 0)
        n = 0;
    // A finite double has at most 309 digits before the point; the rest is
    // sign, point and decimals.
    std::string out(static_cast<std::size_t>(n) + 320, '\0');
    const auto [end, ec] =
        std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, n);
    if (ec != std::errc{})
        return {};
    out.resize(static_cast<std::size_t>(end - out.data()));
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

// The number text with "," between every three of its integer digits (the
// digits after an optional "-"), counted from their right end; "inf" and
// "nan" have no digits and stay as they are.
std::string GroupThousands(std::string text) {
    const std::size_t begin = (!text.empty() && text[0] == '-') ? 1 : 0;
    std::size_t end = begin;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    for (std::size_t pos = end; pos > begin + 3; pos -= 3)
        text.insert(pos - 3, 1, ',');
    return text;
}

} // namespace

std::string FormatNumber(int n, double x) {
    return GroupThousands(PrintFixed(n, x));
}

std::string Grouped(int64_t n) {
    return GroupThousands(std::to_string(n));
}

std::string FormatFixed(int n, double x) {
    return PrintFixed(n, x);
}

double RotateX(double x, double y, double cx, double cy, double angle) {
    Real s, c;
    ExtendedSinCos(angle, s, c);
    const long double t = cx + c * (Real(x) - cx);
    return double(t - s * (Real(y) - cy));
}

double RotateY(double x, double y, double cx, double cy, double angle) {
    Real s, c;
    ExtendedSinCos(angle, s, c);
    const long double t = cy + s * (Real(x) - cx);
    return double(t + c * (Real(y) - cy));
}

double VectorAngle(double dx, double dy) {
    // The threshold is the long double 1e-14, a little above the double
    // nearest to 1e-14, so a component equal to that double counts as zero.
    constexpr long double Tiny = 1e-14L;
    if (fabsl(dx) < Tiny && fabsl(dy) < Tiny)
        return 0;
    const double a = double(ExtendedAtan2(dy, dx));
    if (a >= 0)
        return a;
    return double(a + TwoPi);
}

double PointDistance(double x1, double y1, double x2, double y2) {
    return double(sqrtl(PointDistanceSquare(x1, y1, x2, y2)));
}

void DropTrailingZeros(std::string& t) {
    while (!t.empty() && t.back() == '0')
        t.pop_back();
}

std::string FormatGeneral(double x) {
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";
    // 15 significant digits decide the exponent after rounding; numbers from
    // 1e-5 up to below 1e15 are written in positional form, any other in the
    // form 1.5E-7 / 1E15 (mantissa without trailing zeros, no "+", no leading
    // zeros in the exponent). The digits are those of printf's "%.14e", with
    // "." as point whatever the process locale.
    char buf[64];
    const auto [sciEnd, ec] =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (ec != std::errc{})
        return {};
    const std::string_view sci(buf, static_cast<std::size_t>(sciEnd - buf));
    const std::size_t ePos = sci.find('e');
    // The exponent is written "e+NN" or "e-NN"; from_chars takes no "+".
    const char* digits = buf + ePos + 2;
    int exponent = 0;
    std::from_chars(digits, sciEnd, exponent);
    if (sci[ePos + 1] == '-')
        exponent = -exponent;
    std::string out;
    if (exponent >= -5 && exponent < 15) {
        // 15 significant digits; the value is at least about 1e-5, so it
        // never prints as zero.
        out = FormatFixed(14 - exponent, x);
        if (out.find('.') != std::string::npos) {
            DropTrailingZeros(out);
            if (out.back() == '.')
                out.pop_back();
        }
        return out;
    }
    out = sci.substr(0, ePos);
    DropTrailingZeros(out);
    if (out.back() == '.')
        out.pop_back();
    return out + "E" + std::to_string(exponent);
}

} // namespace vellimor
