// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Directions.h"

namespace {

// Below this length of the cross product two directions count as one line.
constexpr long double LeastCrossLength = 1e-12L;

}  // namespace

// Scales only the angles from degrees to radians and sets R to 1, so that VecFromPolar yields a
// unit direction.
TPolar MeasuredDirection(TPolar m) {
    m.Lon = m.Lon * RadPerDeg;
    m.Lat = m.Lat * RadPerDeg;
    m.R = 1;
    return m;
}

bool GreatCircleW(const TVector& u, const TVector& v, TVector& w) {
    TVector n{};
    VecCross(u, v, n);
    // Written as a negated test so that a NaN length also counts as one line.
    if (!(n.R >= LeastCrossLength)) return false;
    VecNormalize(n);
    // n × u lies in the plane of u and v, perpendicular to u.
    VecCross(n, u, w);
    return true;
}

PairDirections CompareDirections(const TPolar& deg1, const TPolar& deg2) {
    TVector v1{}, v2{}, w{};
    VecFromPolar(MeasuredDirection(deg1), v1);
    VecFromPolar(MeasuredDirection(deg2), v2);
    if (GreatCircleW(v1, v2, w)) return PairDirections::Distinct;
    // On one line the sign of the dot product tells parallel from antiparallel.
    return VecDot(v1, v2) > 0 ? PairDirections::Same : PairDirections::Opposite;
}
