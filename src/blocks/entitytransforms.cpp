#include "blocks/entitytransforms.h"

#include <cmath>
#include <utility>

#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/sincos.h"
#include "geometry/planar.h"
#include "text/drawnwidth.h"

namespace vellimor {

double RoundSize(double size) {
    const double r = RoundDecimal(4, TRounding::HalfUp, size);
    return r < 1e-4 ? 1e-4 : r;
}

TTenResult TransformTen(uint8_t penStyle, int32_t code, TPoint p, double angle, double scale,
                        const TPlacement& m) {
    TTenResult out;
    out.P = TransformPoint(m, p);
    if (penStyle != 100)
        return out;
    out.Code = code;
    out.Scale = scale;
    double rho = Angle(out.P, TransformPoint(m, {double(Real(p.X) + 10), p.Y}));
    if (m.M11 < 0)
        rho = double(rho + Pi);
    out.Angle = double(Real(angle) + rho);
    return out;
}

TMojiPlacement TransformMoji(int32_t textKind, TPoint start, TPoint end, double along,
                             double across, double spacing, const TPlacement& m) {
    TMojiPlacement out;
    out.Start = TransformPoint(m, start);
    out.End = TransformPoint(m, end);
    double newAlong = along;
    double newAcross = across;
    double newSpacing = spacing;
    out.TextKind = textKind;
    if (!IsIdentityMatrix(m)) {
        // Each size is measured as the image of a vector from the start point,
        // along the baseline (u) or across it (n).
        const double theta = Angle(start, end);
        Real su, cu, sn, cn;
        ExtendedSinCos(theta, su, cu);
        ExtendedSinCos(theta + HalfPi, sn, cn);
        const TPoint u{double(cu), double(su)};
        const TPoint n{double(cn), double(sn)};
        newAlong = Length(out.Start, TransformPoint(m, Step(start, along, u)));
        newSpacing = Length(out.Start, TransformPoint(m, Step(start, spacing, u)));
        newAcross = DistanceFromLine(TransformPoint(m, Step(start, across, n)), out.Start, out.End);
        // A mirroring map would make the text read backwards along its
        // baseline; exchanging the ends keeps it readable.
        if (Real(m.M11) * m.M22 < 0)
            std::swap(out.Start, out.End);
        out.TextKind = textKind / 1000 * 1000;
    }
    out.Along = RoundSize(newAlong);
    out.Across = RoundSize(newAcross);
    out.Spacing = RoundDecimal(4, TRounding::HalfUp, newSpacing);
    return out;
}

TMojiPlacement TransformSunpouMoji(int32_t textKind, const TJwwText& text, TPoint start, TPoint end,
                                   double along, double across, double spacing,
                                   const TPlacement& m) {
    TMojiPlacement out = TransformMoji(textKind, start, end, along, across, spacing, m);
    if (IsIdentityMatrix(m))
        return out;
    // The value text is centred on the transformed baseline with its drawn
    // width at the new sizes.
    const TPoint mid{double((Real(out.Start.X) + out.End.X) / 2),
                     double((Real(out.Start.Y) + out.End.Y) / 2)};
    const double beta = Angle(out.Start, out.End);
    const double width = TextWidth(text, out.Along, out.Spacing);
    out.Start = Polar(mid, Real(width) / 2, Real(beta) + Pi);
    out.End = Polar(mid, Real(width) / 2, beta);
    return out;
}

} // namespace vellimor
