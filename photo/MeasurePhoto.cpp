// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/MeasurePhoto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "photo/PhotoImageAnalysis.h"
#include "photo/PhotoSky.h"
#include "photo/StarCatalogue.h"

// Shared refusal text for every failure to match the photo's stars to the catalogue: too few
// detections, no sure identification, a failed final fit, a Moon far from its predicted place, or
// non-finite results.
const char* const UnidentifiedStarsReason = "Die Sterne auf dem Foto ließen sich nicht sicher zuordnen.";

namespace {

// The diagonal in millimetres of the 36 x 24 mm frame: sqrt(36² + 24²) = sqrt(1872) ≈ 43.2666. It
// turns a 35 mm equivalent focal length into pixels.
constexpr long double Diagonal35mm = 43.2666L;  // of the 36 x 24 mm frame
// When EXIF gives a 35 mm focal length, the search allows 0.75 to 1.35 times it. For 26 mm that is
// 19.5 to 35.1 mm.
constexpr long double KnownFocalLow = 0.75L, KnownFocalHigh = 1.35L;
// Without an EXIF focal length, the search spans 18 to 80 mm equivalent.
constexpr long double UnknownFocalLow35mm = 18, UnknownFocalHigh35mm = 80;
constexpr long double CatalogueMagLimit = 5.5L;  // stars a phone might show
// At most this many detected stars are taken from the photo.
constexpr std::size_t MaxDetected = 60;
// Triangles are formed from the first 12 detections (C(12,3) = 220) and from the 30 brightest
// catalogue stars near the Moon (C(30,3) = 4060).
constexpr std::size_t TriangleDetected = 12, TriangleCatalogue = 30;
// Two triangles match when both side ratios agree within 0.03.
constexpr long double TriangleRatioTolerance = 0.03L;
// Thin triangles are rejected: the shortest side must be at least 0.2 of the longest. Ratios of a
// nearly degenerate triangle barely depend on which stars form it.
constexpr long double TriangleShortestRatio = 0.2L;
// The longest side must span at least 2 degrees, so that pixel errors stay small against the
// triangle's size.
constexpr long double TriangleLongestMinDeg = 2;
/// How far the Moon on the photo may stand from where the series put it.
constexpr long double MoonPriorDeg = 2;
// Limit on camera guesses that pass the Moon check and go on to the costly Verify. The 301st guess
// ends the search with what has been found so far.
constexpr int32_t MaxVerifications = 300;
// The first matching radius is the larger of 8 px and 0.6 % of the diagonal. For 4000 x 3000
// (diagonal 5000) that gives 30 px.
constexpr long double FirstTolerancePx = 8, FirstToleranceShare = 0.006L;  // of the diagonal
// The later radii are 4 times the fit's rms, held between 3 and 8 px. An rms of 0.5 gives 3 px; an
// rms of 1.2 gives 4.8 px.
constexpr long double FinalTolerancePx = 3, LoosestFinalTolerancePx = 8;
constexpr long double ToleranceInRms = 4;
/// A camera whose stars scatter more than this (pixels) explains them by
/// chance, not by the sky.
constexpr long double LargestRmsPx = 2;
// With this many paired stars, the fit also frees K1 and the optical axis (7 parameters); with
// fewer, only rotation and focal length (4).
constexpr int32_t StarsForDistortion = 10;
/// The optical axis may miss the photo's centre by a few tens of pixels; the
/// fit frees it with this much play (share of the diagonal, one sigma)
/// against a star's typical error (pixels).
constexpr long double AxisPlayShare = 0.02L, StarErrorPx = 0.3L;
/// Errors the fit cannot see: the catalogue without proper motions and
/// aberration, the pinhole model (degrees).
constexpr long double ModelFloorDeg = 0.002L;
// A Moon computed as up to one degree below the horizon is still accepted.
constexpr long double LowestMoonAltDeg = -1;
// Arcseconds in a radian, 180 · 3600 / π. Used to report star residuals.
constexpr long double ArcsecPerRad = 206264.80624709635515647335733077861L;

// Keeps what was already filled in (circumstances, frame, limb) and marks the measurement as
// refused with the given reason.
PhotoMeasurement Refused(PhotoMeasurement m, const std::string& why) {
    m.Measured = false;
    m.Reason = why;
    return m;
}

// A catalogue star with its direction at the photo's instant, so matching compares like with like.
struct SkyStar {
    CatalogueStar Star;
    Vec3 Apparent;  // of date, refracted
};

// A star's position found on the photo, in pixels.
struct Detection {
    long double X, Y;
};

// --- small linear algebra ----------------------------------------------------

constexpr int MaxParams = 7;
using Matrix = std::array<std::array<long double, MaxParams>, MaxParams>;

// Inverse of the leading n x n block by Gauss-Jordan; false when singular.
bool Inverse(Matrix a, int n, Matrix& inv) {
    // The argument is taken by value, so row swaps and elimination never touch the caller's
    // matrix. inv starts as the identity and receives the same row operations.
    inv = Matrix{};
    for (int i = 0; i < n; ++i)
        inv[i][i] = 1;
    // Partial pivoting: each column uses the row with the largest magnitude, which limits the
    // growth of rounding errors.
    for (int p = 0; p < n; ++p) {
        int best = p;
        for (int q = p + 1; q < n; ++q)
            if (std::fabs(a[q][p]) > std::fabs(a[best][p]))
                best = q;
        std::swap(a[p], a[best]);
        std::swap(inv[p], inv[best]);
        const long double d = a[p][p];
        // Written as a negated comparison so that a NaN pivot also counts as singular.
        if (!(std::fabs(d) > 1e-30L))
            return false;
        for (int k = 0; k < n; ++k)
            a[p][k] /= d, inv[p][k] /= d;
        // Clearing the column in every other row, above and below, leaves the identity in a and
        // the inverse in inv.
        for (int q = 0; q < n; ++q)
            if (q != p) {
                const long double f = a[q][p];
                for (int k = 0; k < n; ++k)
                    a[q][k] -= f * a[p][k], inv[q][k] -= f * inv[p][k];
            }
    }
    return true;
}

// --- the camera fit --------------------------------------------------------------

// Parameters: a small rotation (3), the focal length's relative change, K1,
// the optical axis on the photo (2).
CameraModel Perturbed(const CameraModel& cam, const std::array<long double, MaxParams>& p) {
    // The parameters are offsets applied to cam. p[3] is relative, so 0.01 makes the focal length
    // 1.01 times longer. K1 and the axis are added as they are.
    CameraModel c = Rotated(cam, {p[0], p[1], p[2]});
    c.FocalPx = cam.FocalPx * (1 + p[3]);
    c.K1 = cam.K1 + p[4];
    c.Cx = cam.Cx + p[5];
    c.Cy = cam.Cy + p[6];
    return c;
}

// Central-difference steps for each parameter, used by both FitCamera and MoonSigmas. Rotation and
// focal share take 1e-7, K1 takes 1e-6, and the optical axis moves a thousandth of a pixel.
constexpr std::array<long double, MaxParams> DerivativeSteps = {1e-7L, 1e-7L, 1e-7L, 1e-7L, 1e-6L, 1e-3L, 1e-3L};

// The photo's centre, towards which the optical axis is held.
struct AxisPrior {
    // Weight scales the axis offset in pixels into a residual comparable with a star's pixel
    // error.
    long double X = 0, Y = 0, Weight = 0;
};

// Weight = 0.3 / (0.02 · diagonal). For 4000 x 3000 that is 0.3 / 100 = 0.003, so an axis 100 px
// off the centre costs as much as one star missing by 0.3 px.
AxisPrior PhotoCentre(int32_t width, int32_t height) {
    return {(width - 1) / 2.0L, (height - 1) / 2.0L, StarErrorPx / (AxisPlayShare * std::hypot(width, height))};
}

// Params is 4 or 7. Cov is the inverse normal matrix scaled by the residual variance. ResidualPx
// holds one distance per paired star, in the order of the lists passed to FitCamera.
struct CameraFit {
    CameraModel Cam;
    int Params = 4;
    Matrix Cov{};  // parameters' covariance
    long double RmsPx = 0;
    std::vector<long double> ResidualPx;
};

// Residual layout: x and y for each star, then two entries for the axis prior. Returns false as
// soon as any star fails to project.
bool Residuals(const CameraModel& cam, const std::vector<Detection>& px, const std::vector<Vec3>& sky,
               const AxisPrior& prior, std::vector<long double>& r) {
    // The prior's two entries are present in both the 4- and 7-parameter fits. They stay constant
    // in the 4-parameter fit, because Cx and Cy do not move there.
    r.resize(2 * px.size() + 2);
    r[2 * px.size()] = (cam.Cx - prior.X) * prior.Weight;
    r[2 * px.size() + 1] = (cam.Cy - prior.Y) * prior.Weight;
    for (std::size_t i = 0; i < px.size(); ++i) {
        long double x = 0, y = 0;
        if (!ProjectToPixel(cam, sky[i], x, y))
            return false;
        r[2 * i] = x - px[i].X;
        r[2 * i + 1] = y - px[i].Y;
    }
    return true;
}

// Stars enough for the distortion and the optical axis: all seven
// parameters; else the rotation and the focal length.
bool FitCamera(const CameraModel& start, const std::vector<Detection>& px, const std::vector<Vec3>& sky,
               bool full, const AxisPrior& prior, CameraFit& fit) {
    // Requires more residuals than parameters. With 4 parameters, 2 stars give 6 ≥ 5 while 1 star
    // gives 4 and is refused. With 7 parameters, at least 3 stars are needed.
    const int n = full ? 7 : 4;
    const std::size_t m = 2 * px.size() + 2;
    if (m < static_cast<std::size_t>(n) + 1)
        return false;
    CameraModel cam = start;
    std::vector<long double> r, rp, rm;
    std::vector<std::array<long double, MaxParams>> jac(m);
    Matrix normal{};
    // Gauss-Newton with a numerical Jacobian, for at most 12 iterations. Each pass relinearises at
    // the current camera.
    for (int iter = 0; iter < 12; ++iter) {
        if (!Residuals(cam, px, sky, prior, r))
            return false;
        // Central differences: two extra projections of all stars per parameter, 8 or 14 per
        // iteration.
        for (int k = 0; k < n; ++k) {
            std::array<long double, MaxParams> p{};
            p[k] = DerivativeSteps[k];
            if (!Residuals(Perturbed(cam, p), px, sky, prior, rp))
                return false;
            p[k] = -DerivativeSteps[k];
            if (!Residuals(Perturbed(cam, p), px, sky, prior, rm))
                return false;
            for (std::size_t i = 0; i < m; ++i)
                jac[i][k] = (rp[i] - rm[i]) / (2 * DerivativeSteps[k]);
        }
        // Normal equations JᵀJ · step = −Jᵀr, solved through the explicit inverse.
        normal = Matrix{};
        std::array<long double, MaxParams> rhs{};
        for (std::size_t i = 0; i < m; ++i)
            for (int a = 0; a < n; ++a) {
                rhs[a] -= jac[i][a] * r[i];
                for (int b = 0; b < n; ++b)
                    normal[a][b] += jac[i][a] * jac[i][b];
            }
        Matrix inv{};
        if (!Inverse(normal, n, inv))
            return false;
        std::array<long double, MaxParams> step{};
        long double size = 0;
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b)
                step[a] += inv[a][b] * rhs[b];
            size += std::fabs(step[a]);
        }
        cam = Perturbed(cam, step);
        // Converged when the sum of the step's absolute components drops below 1e-12. The step is
        // applied first either way.
        if (size < 1e-12L)
            break;
    }
    if (!Residuals(cam, px, sky, prior, r))
        return false;
    long double ss = 0;
    // Only the star residuals count towards the scatter; the two prior entries are excluded.
    for (std::size_t i = 0; i < 2 * px.size(); ++i)
        ss += r[i] * r[i];
    Matrix inv{};
    // The covariance uses the normal matrix built in the last iteration, around the camera before
    // its final step.
    if (!Inverse(normal, n, inv))
        return false;
    // The variance divides by 2N − n degrees of freedom. With no freedom left it is 0, so the
    // covariance is 0 as well.
    const long double dof = static_cast<long double>(2 * px.size()) - n;
    const long double s2 = dof > 0 ? ss / dof : 0;
    fit.Cam = cam;
    fit.Params = n;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            fit.Cov[a][b] = s2 * inv[a][b];
    // Root mean square of each star's 2D distance, since ss sums x² + y² per star.
    fit.RmsPx = std::sqrt(ss / static_cast<long double>(px.size()));
    fit.ResidualPx.resize(px.size());
    for (std::size_t i = 0; i < px.size(); ++i)
        fit.ResidualPx[i] = std::hypot(r[2 * i], r[2 * i + 1]);
    // A NaN rms or a non-positive focal length rejects the fit, even though fit has already been
    // written.
    return std::isfinite(fit.RmsPx) && cam.FocalPx > 0;
}

// --- matching ---------------------------------------------------------------------

struct Pairing {
    // Indexed by detection. It holds the catalogue index or −1.
    std::vector<int32_t> CatOfDet;  // -1: unmatched
    int32_t Count = 0;
};

// Each detection takes the nearest projected catalogue star within tol.
Pairing Pair(const CameraModel& cam, const std::vector<Detection>& dets, const std::vector<SkyStar>& cat,
             int32_t width, int32_t height, long double tol) {
    // best starts at tol, so only pairs closer than tol are ever recorded.
    Pairing p;
    p.CatOfDet.assign(dets.size(), -1);
    std::vector<long double> best(dets.size(), tol);
    for (std::size_t c = 0; c < cat.size(); ++c) {
        long double x = 0, y = 0;
        // Catalogue stars that do not project, or that fall outside the photo widened by tol,
        // cannot pair.
        if (!ProjectToPixel(cam, cat[c].Apparent, x, y) || x < -tol || y < -tol || x > width + tol ||
            y > height + tol)
            continue;
        for (std::size_t d = 0; d < dets.size(); ++d) {
            const long double dx = dets[d].X - x;
            // A cheap test on the x distance alone skips the hypot for most pairs.
            if (std::fabs(dx) >= best[d])
                continue;
            const long double dist = std::hypot(dx, dets[d].Y - y);
            if (dist < best[d]) {
                best[d] = dist;
                p.CatOfDet[d] = static_cast<int32_t>(c);
            }
        }
    }
    // One catalogue star for one detection only.
    std::vector<int32_t> owner(cat.size(), -1);
    // A catalogue star claimed by two detections goes to the closer one. The loser stays unmatched
    // and is not given its second choice. On a tie the earlier detection keeps it.
    for (std::size_t d = 0; d < dets.size(); ++d) {
        const int32_t c = p.CatOfDet[d];
        if (c < 0)
            continue;
        const int32_t o = owner[static_cast<std::size_t>(c)];
        if (o < 0 || best[d] < best[static_cast<std::size_t>(o)]) {
            if (o >= 0)
                p.CatOfDet[static_cast<std::size_t>(o)] = -1;
            owner[static_cast<std::size_t>(c)] = static_cast<int32_t>(d);
        } else {
            p.CatOfDet[d] = -1;
        }
    }
    for (int32_t c : p.CatOfDet)
        p.Count += c >= 0 ? 1 : 0;
    return p;
}

// The lists follow the detection order. FinalCameraFit relies on this when it walks the detections
// alongside fit.ResidualPx.
void PairedLists(const Pairing& p, const std::vector<Detection>& dets, const std::vector<SkyStar>& cat,
                 std::vector<Detection>& px, std::vector<Vec3>& sky) {
    px.clear(), sky.clear();
    for (std::size_t d = 0; d < dets.size(); ++d)
        if (p.CatOfDet[d] >= 0) {
            px.push_back(dets[d]);
            sky.push_back(cat[static_cast<std::size_t>(p.CatOfDet[d])].Apparent);
        }
}

struct Verified {
    CameraFit Fit;
    Pairing Pairs;
};

// The radius follows the fit's scatter: 4 · rms, clamped to 3..8 px.
long double FinalTolerance(long double rmsPx) {
    return std::clamp(ToleranceInRms * rmsPx, FinalTolerancePx, LoosestFinalTolerancePx);
}

// Grows a camera guessed from three stars into one that explains as many
// detections as it can, tightening the tolerance as the fit improves.
bool Verify(const CameraModel& guess, const std::vector<Detection>& dets, const std::vector<SkyStar>& cat,
            int32_t width, int32_t height, Verified& out) {
    // The first rounds use wide radii, so that a rough three-star camera still catches its
    // neighbours. Each refit then sharpens the camera, and the radius shrinks.
    const long double first = std::max(FirstTolerancePx, FirstToleranceShare * std::hypot(width, height));
    constexpr std::array<long double, 3> Shrink = {1, 0.7L, 0.5L};
    CameraModel cam = guess;
    CameraFit fit;
    fit.Cam = cam;
    long double tol = first;
    std::vector<Detection> px;
    std::vector<Vec3> sky;
    Pairing pairs;
    // Six rounds: radii of first, 0.7 · first and 0.5 · first, then three rounds at FinalTolerance
    // of the previous fit's rms. Each round pairs with the camera the previous round fitted.
    for (int round = 0; round < 6; ++round) {
        tol = round < 3 ? first * Shrink[static_cast<std::size_t>(round)] : FinalTolerance(fit.RmsPx);
        pairs = Pair(cam, dets, cat, width, height, tol);
        // Fewer than 4 pairs in any round discards the guess.
        if (pairs.Count < 4)
            return false;
        PairedLists(pairs, dets, cat, px, sky);
        if (!FitCamera(cam, px, sky, pairs.Count >= StarsForDistortion, PhotoCentre(width, height), fit))
            return false;
        cam = fit.Cam;
    }
    // One more pairing at the final radius with the finished camera. The accepted fit must scatter
    // no more than 2 px rms.
    tol = FinalTolerance(fit.RmsPx);
    pairs = Pair(cam, dets, cat, width, height, tol);
    if (pairs.Count < 4)
        return false;
    PairedLists(pairs, dets, cat, px, sky);
    if (!FitCamera(cam, px, sky, pairs.Count >= StarsForDistortion, PhotoCentre(width, height), fit) ||
        fit.RmsPx > LargestRmsPx)
        return false;
    out.Fit = fit;
    out.Pairs = pairs;
    return true;
}

// --- triangles ---------------------------------------------------------------------

struct Triangle {
    // Ratios of sides to the longest side do not change under rotation and only slightly under a
    // small error in scale, so they index triangles.
    long double R1 = 0, R2 = 0;  // middle and shortest side over the longest
    std::array<int32_t, 3> V{};  // vertices opposite the longest, middle, shortest side
    long double LongestRad = 0;
    // The sign of the triple product of the ordered vertices. It survives rotation but flips under
    // mirroring, so a mirrored match is rejected.
    bool RightHanded = false;
};

// Sides are angles between unit vectors. Example: sides of 10, 8 and 4 degrees give R1 = 0.8 and
// R2 = 0.4. The triangle is kept because 10 ≥ 2 and 4 ≥ 0.2 · 10.
bool MakeTriangle(const std::array<Vec3, 3>& v, const std::array<int32_t, 3>& idx, Triangle& t) {
    // Side i lies opposite vertex i.
    std::array<std::pair<long double, int>, 3> sides = {
        std::make_pair(AngleBetween(v[1], v[2]), 0), std::make_pair(AngleBetween(v[0], v[2]), 1),
        std::make_pair(AngleBetween(v[0], v[1]), 2)};
    std::sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (sides[0].first < TriangleLongestMinDeg * RadPerDeg ||
        sides[2].first < TriangleShortestRatio * sides[0].first)
        return false;
    t.R1 = sides[1].first / sides[0].first;
    t.R2 = sides[2].first / sides[0].first;
    t.LongestRad = sides[0].first;
    std::array<Vec3, 3> ordered{};
    for (int k = 0; k < 3; ++k) {
        // V[k] is the vertex opposite the k-th longest side, as an index into the caller's star
        // list. Matching triangles therefore pair vertices by position.
        t.V[static_cast<std::size_t>(k)] = idx[static_cast<std::size_t>(sides[static_cast<std::size_t>(k)].second)];
        ordered[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(sides[static_cast<std::size_t>(k)].second)];
    }
    t.RightHanded = Dot(Cross(ordered[0], ordered[1]), ordered[2]) > 0;
    return true;
}

// Pinhole ray: the offset from the axis point in x and y, with the focal length along z.
Vec3 CameraRay(const Detection& d, long double cx, long double cy, long double f) {
    return Normalized({d.X - cx, d.Y - cy, f});
}

// The camera that puts the three sky stars on the three detections: the
// focal length from the triangle's size, the rotation from two of its sides.
bool CameraFromTriangle(const std::array<Detection, 3>& px, const std::array<Vec3, 3>& sky, long double cx,
                        long double cy, long double fLow, long double fHigh, CameraModel& cam) {
    // Angles between rays shrink as f grows, so the excess falls with f, and bisection finds the f
    // whose triangle is as large as the sky's.
    const long double skySum = AngleBetween(sky[0], sky[1]) + AngleBetween(sky[1], sky[2]) + AngleBetween(sky[0], sky[2]);
    auto excess = [&](long double f) {
        const Vec3 a = CameraRay(px[0], cx, cy, f), b = CameraRay(px[1], cx, cy, f), c = CameraRay(px[2], cx, cy, f);
        return AngleBetween(a, b) + AngleBetween(b, c) + AngleBetween(a, c) - skySum;
    };
    long double lo = fLow, hi = fHigh;
    // If even the shortest focal gives too small a triangle, or the longest too large, no focal
    // length in range fits.
    if (excess(lo) < 0 || excess(hi) > 0)
        return false;
    // Fifty halvings narrow the range by 2⁵⁰. A positive excess means f is still too short.
    for (int i = 0; i < 50; ++i) {
        const long double mid = (lo + hi) / 2;
        (excess(mid) > 0 ? lo : hi) = mid;
    }
    const long double f = (lo + hi) / 2;
    // Matching orthonormal frames are built from the first two rays and the first two stars. The
    // rotation maps the sky frame onto the camera frame, putting star 0 exactly on detection 0 and
    // star 1 in the plane of rays 0 and 1.
    const Vec3 c1 = CameraRay(px[0], cx, cy, f), c2 = CameraRay(px[1], cx, cy, f);
    const Vec3 t2 = Normalized(Cross(c1, c2)), t3 = Cross(c1, t2);
    const Vec3 u2 = Normalized(Cross(sky[0], sky[1])), u3 = Cross(sky[0], u2);
    // Rows of the rotation sky -> camera: sum of t_i u_iᵀ.
    cam.AxisX = c1.X * sky[0] + t2.X * u2 + t3.X * u3;
    cam.AxisY = c1.Y * sky[0] + t2.Y * u2 + t3.Y * u3;
    cam.AxisZ = c1.Z * sky[0] + t2.Z * u2 + t3.Z * u3;
    // The guess has no distortion and its axis at the photo's centre; Verify's fit frees these
    // later.
    cam.FocalPx = f;
    cam.K1 = 0;
    cam.Cx = cx;
    cam.Cy = cy;
    return true;
}

struct Identification {
    // Best holds the verified camera with the most paired stars.
    bool Found = false;
    Verified Best;
};

bool MoonAgrees(const CameraModel& cam, const Vec3& moonApparent, const MoonBlob& blob) {
    long double x = 0, y = 0;
    if (!ProjectToPixel(cam, moonApparent, x, y))
        return false;
    // The predicted Moon must fall within tan(2°) · f pixels of the bright patch. For f = 3000
    // that is about 104.8 px.
    return std::hypot(x - blob.X, y - blob.Y) < std::tan(MoonPriorDeg * RadPerDeg) * cam.FocalPx;
}

// Two cameras that read the sky alike: the same pointing within a degree
// and the same focal length within 5 %.
bool SameReading(const CameraModel& a, const CameraModel& b) {
    // Two verified cameras that agree this closely count as one reading, not as rivals.
    constexpr long double SamePointingDeg = 1, SameFocalShare = 0.05L;
    return AngleBetween(a.AxisZ, b.AxisZ) <= SamePointingDeg * RadPerDeg &&
           std::fabs(a.FocalPx / b.FocalPx - 1) <= SameFocalShare;
}

// An identification holds with enough stars and no rival within two stars.
Identification Decided(Identification id, int32_t rivalCount) {
    // Example: a best reading with 12 stars and a rival with 10 is refused, since 10 ≥ 12 − 2. A
    // rival with 9 lets it stand, provided 12 reaches MinAgreeingStars.
    constexpr int32_t RivalMargin = 2;
    if (id.Found && (id.Best.Pairs.Count < MinAgreeingStars || rivalCount >= id.Best.Pairs.Count - RivalMargin))
        id.Found = false;
    return id;
}

Identification Identify(const std::vector<Detection>& dets, const std::vector<SkyStar>& cat, const MoonBlob& blob,
                        const Vec3& moonApparent, int32_t width, int32_t height, long double fLow,
                        long double fGuess, long double fHigh) {
    Identification id;
    // Rays are taken from the photo's centre, the axis of every guess.
    const long double cx = (width - 1) / 2.0L, cy = (height - 1) / 2.0L;
    const std::size_t nd = std::min(dets.size(), TriangleDetected);
    // Catalogue stars as far from the Moon as the detections can be.
    const Vec3 moonRay = CameraRay({blob.X, blob.Y}, cx, cy, fLow);
    long double reach = 0;
    for (std::size_t i = 0; i < nd; ++i)
        reach = std::max(reach, AngleBetween(moonRay, CameraRay(dets[i], cx, cy, fLow)));
    reach += MoonPriorDeg * RadPerDeg;
    std::vector<int32_t> near;
    for (std::size_t c = 0; c < cat.size(); ++c)
        if (AngleBetween(cat[c].Apparent, moonApparent) <= reach)
            near.push_back(static_cast<int32_t>(c));
    // Among the stars within reach, the 30 brightest are kept, since they are the likeliest to
    // appear among the detections.
    std::sort(near.begin(), near.end(), [&](int32_t a, int32_t b) {
        return cat[static_cast<std::size_t>(a)].Star.Mag < cat[static_cast<std::size_t>(b)].Star.Mag;
    });
    if (near.size() > TriangleCatalogue)
        near.resize(TriangleCatalogue);
    std::vector<Triangle> catTriangles;
    for (std::size_t a = 0; a < near.size(); ++a)
        for (std::size_t b = a + 1; b < near.size(); ++b)
            for (std::size_t c = b + 1; c < near.size(); ++c) {
                const std::array<int32_t, 3> idx = {near[a], near[b], near[c]};
                const std::array<Vec3, 3> v = {cat[static_cast<std::size_t>(idx[0])].Apparent,
                                               cat[static_cast<std::size_t>(idx[1])].Apparent,
                                               cat[static_cast<std::size_t>(idx[2])].Apparent};
                Triangle t;
                if (MakeTriangle(v, idx, t))
                    catTriangles.push_back(t);
            }
    // Sorting by R1 lets lower_bound jump to the candidates within ±0.03 of each detected
    // triangle's R1.
    std::sort(catTriangles.begin(), catTriangles.end(), [](const Triangle& a, const Triangle& b) { return a.R1 < b.R1; });
    int32_t verifications = 0;
    int32_t rivalCount = 0;
    for (std::size_t a = 0; a < nd; ++a)
        for (std::size_t b = a + 1; b < nd; ++b)
            for (std::size_t c = b + 1; c < nd; ++c) {
                const std::array<int32_t, 3> idx = {static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)};
                // Detected triangles use rays at fGuess. A wrong guess changes their ratios only
                // slightly, which the tolerance absorbs.
                const std::array<Vec3, 3> v = {CameraRay(dets[a], cx, cy, fGuess), CameraRay(dets[b], cx, cy, fGuess),
                                               CameraRay(dets[c], cx, cy, fGuess)};
                Triangle t;
                if (!MakeTriangle(v, idx, t))
                    continue;
                auto it = std::lower_bound(catTriangles.begin(), catTriangles.end(), t.R1 - TriangleRatioTolerance,
                                           [](const Triangle& x, long double r) { return x.R1 < r; });
                for (; it != catTriangles.end() && it->R1 <= t.R1 + TriangleRatioTolerance; ++it) {
                    // R2 must also agree within 0.03, and the handedness must match, before a
                    // camera is computed.
                    if (std::fabs(it->R2 - t.R2) > TriangleRatioTolerance || it->RightHanded != t.RightHanded)
                        continue;
                    std::array<Detection, 3> px{};
                    std::array<Vec3, 3> sky{};
                    for (std::size_t k = 0; k < 3; ++k) {
                        px[k] = dets[static_cast<std::size_t>(t.V[k])];
                        sky[k] = cat[static_cast<std::size_t>(it->V[k])].Apparent;
                    }
                    CameraModel cam;
                    // Cheap rejections, the focal bisection and the Moon check, come before the
                    // count and the costly Verify.
                    if (!CameraFromTriangle(px, sky, cx, cy, fLow, fHigh, cam) || !MoonAgrees(cam, moonApparent, blob))
                        continue;
                    if (++verifications > MaxVerifications)
                        return Decided(id, rivalCount);
                    Verified v2;
                    // The refined camera must still put the Moon near its patch and keep its focal
                    // length inside the allowed range.
                    if (!Verify(cam, dets, cat, width, height, v2) || !MoonAgrees(v2.Fit.Cam, moonApparent, blob) ||
                        v2.Fit.Cam.FocalPx < fLow || v2.Fit.Cam.FocalPx > fHigh)
                        continue;
                    // Another reading of the sky that explains nearly as
                    // much is a rival: then neither is sure.
                    const bool same = id.Found && SameReading(id.Best.Fit.Cam, v2.Fit.Cam);
                    // A camera that pairs more stars replaces the best. If the old best read the
                    // sky differently, it becomes a rival. An equal or lesser different reading
                    // also counts as a rival.
                    if (!id.Found || v2.Pairs.Count > id.Best.Pairs.Count) {
                        if (id.Found && !same)
                            rivalCount = std::max(rivalCount, id.Best.Pairs.Count);
                        id.Found = true;
                        id.Best = v2;
                    } else if (!same) {
                        rivalCount = std::max(rivalCount, v2.Pairs.Count);
                    }
                    // So much agreement that no other reading could compete.
                    if (id.Best.Pairs.Count >= 3 * MinAgreeingStars && rivalCount < MinAgreeingStars)
                        return Decided(id, rivalCount);
                }
            }
    return Decided(id, rivalCount);
}

// --- the Moon's position -------------------------------------------------------------

void EastNorth(const Vec3& at, Vec3& east, Vec3& north) {
    // east is perpendicular to the frame's z axis and to the direction; north completes the
    // right-handed tangent basis. Both are perpendicular to at.
    east = Normalized(Cross({0, 0, 1}, at));
    north = Cross(at, east);
}

// The limb's centre on the sky: the limb points carried through the camera
// onto the tangent plane at the Moon, where the limb is a circle wherever
// the Moon stands on the photo (on the photo it is an ellipse off the axis).
struct SkyLimb {
    bool Fitted = false;
    Vec3 Centre;  // apparent
    long double CovEE = 0, CovEN = 0, CovNN = 0;  // radians²
};

// Starts from the pixel circle's centre carried through the camera, then refines twice. A point is
// projected as its east and north components over its cosine from the centre (a gnomonic
// projection), and the fitted circle's offset moves the centre.
SkyLimb LimbOnSky(const CameraModel& cam, const LimbFit& limb) {
    SkyLimb out;
    Vec3 centre = PixelToSky(cam, limb.Circle.X, limb.Circle.Y);
    std::vector<long double> xi(limb.Xs.size()), eta(limb.Xs.size());
    long double covEE = 0, covEN = 0, covNN = 0, rms = 0;
    for (int iter = 0; iter < 2; ++iter) {
        Vec3 east, north;
        EastNorth(centre, east, north);
        for (std::size_t i = 0; i < limb.Xs.size(); ++i) {
            const Vec3 s = PixelToSky(cam, limb.Xs[i], limb.Ys[i]);
            const long double d = Dot(s, centre);
            xi[i] = Dot(s, east) / d;
            eta[i] = Dot(s, north) / d;
        }
        // Start guess: the circle at the tangent point, with the pixel radius turned into radians.
        LimbCircle c{0, 0, limb.Circle.Radius / cam.FocalPx};
        if (!FitCircleToPoints(xi, eta, c, covEE, covEN, covNN, rms))
            return out;
        // After the second pass the covariance belongs to the tangent plane at the last centre
        // used.
        centre = Normalized(centre + c.X * east + c.Y * north);
    }
    out.Fitted = true;
    out.Centre = centre;
    out.CovEE = covEE, out.CovEN = covEN, out.CovNN = covNN;
    return out;
}

long double NorthRollDeg(const CameraModel& cam, int32_t width, int32_t height) {
    const long double cx = (width - 1) / 2.0L, cy = (height - 1) / 2.0L;
    const Vec3 centre = PixelToSky(cam, cx, cy);
    Vec3 east, north;
    EastNorth(centre, east, north);
    long double x = 0, y = 0;
    // A point 1e-4 rad north of the sky at the photo's centre is projected; when it does not
    // project, the roll is 0.
    if (!ProjectToPixel(cam, Normalized(centre + 1e-4L * north), x, y))
        return 0;
    // North's angle from up, counted towards where east lies when north is up (left).
    return std::atan2(-(x - cx), -(y - cy)) / RadPerDeg;
}

// The catalogue's stars above the horizon as they stood in the sky at the
// instant: carried to the date and lifted by refraction.
std::vector<SkyStar> SkyCatalogue(const PhotoCircumstances& when, const PhotoSkyState& sky) {
    // Only stars down to magnitude 5.5 are kept. Each is carried from J2000 to the date, dropped
    // if below the geometric horizon, and lifted by refraction so that it matches what the photo
    // shows.
    std::vector<SkyStar> cat;
    for (std::size_t i = 0; i < CatalogueSize(); ++i) {
        const CatalogueStar s = CatalogueEntry(i);
        if (s.Mag > CatalogueMagLimit)
            continue;
        const Vec3 ofDate = J2000ToDate(UnitFromRaDec(s.RaDeg * RadPerDeg, s.DecDeg * RadPerDeg), when.JdUt);
        if (AltitudeRad(ofDate, sky.Zenith) >= 0)
            cat.push_back({s, Refracted(ofDate, sky.Zenith)});
    }
    return cat;
}

// The focal lengths (pixels) the photo may have been taken with, and the
// likeliest.
struct FocalRange {
    long double Low = 0, Guess = 0, High = 0;
};

FocalRange FocalRangeOf(const PhotoImage& image, const PhotoCircumstances& when) {
    // Pixels per millimetre of the 35 mm diagonal. For 4000 x 3000 this is 5000 / 43.2666 ≈
    // 115.56.
    const long double pxPerMm = std::hypot(image.Width, image.Height) / Diagonal35mm;
    const long double f35 = when.FocalLength35mm.value_or(0);
    // With 26 mm: guess ≈ 3004.6 px, range ≈ 2253 to 4056 px. Without EXIF the range is ≈ 2080 to
    // 9245 px.
    if (f35 > 0)
        return {KnownFocalLow * f35 * pxPerMm, f35 * pxPerMm, KnownFocalHigh * f35 * pxPerMm};
    return {UnknownFocalLow35mm * pxPerMm, DefaultFocalLength35mm * pxPerMm, UnknownFocalHigh35mm * pxPerMm};
}

// The final fit on every star the identification paired: stars that stand
// out by more than three times the scatter are left out once. kept lists
// the detections the fit used, in the order of fit's residuals.
bool FinalCameraFit(const Identification& id, const std::vector<Detection>& dets, const std::vector<SkyStar>& cat,
                    const AxisPrior& centre, CameraFit& fit, std::vector<int32_t>& kept) {
    constexpr long double ClipInRms = 3, ClipFloorPx = 0.5L;
    std::vector<Detection> px;
    std::vector<Vec3> sky;
    PairedLists(id.Best.Pairs, dets, cat, px, sky);
    if (!FitCamera(id.Best.Fit.Cam, px, sky, static_cast<int32_t>(px.size()) >= StarsForDistortion, centre, fit))
        return false;
    // A star is kept if it lies within three times the rms, but at least within 0.5 px, so a very
    // tight fit does not throw away good stars.
    const long double limit = std::max(ClipInRms * fit.RmsPx, ClipFloorPx);
    std::vector<Detection> keptPx;
    std::vector<Vec3> keptSky;
    kept.clear();
    std::size_t k = 0;
    // k walks the paired detections in the same order PairedLists used, so fit.ResidualPx[k]
    // belongs to detection d.
    for (std::size_t d = 0; d < dets.size(); ++d) {
        if (id.Best.Pairs.CatOfDet[d] < 0)
            continue;
        if (fit.ResidualPx[k] <= limit) {
            keptPx.push_back(px[k]);
            keptSky.push_back(sky[k]);
            kept.push_back(static_cast<int32_t>(d));
        }
        ++k;
    }
    // The refit starts from the first fit's camera and must still have MinAgreeingStars stars.
    return static_cast<int32_t>(keptPx.size()) >= MinAgreeingStars &&
           FitCamera(fit.Cam, keptPx, keptSky, static_cast<int32_t>(keptPx.size()) >= StarsForDistortion, centre, fit);
}

// The direction of the Sun on the photo, from the Moon's patch.
bool SunOnPhoto(const CameraModel& cam, const MoonBlob& blob, const Vec3& sun, long double& dx, long double& dy) {
    // A point 1e-3 rad from the Moon's patch along the great circle towards the Sun. The pixel
    // difference of the two projections gives the Sun's direction on the photo.
    const Vec3 moon = PixelToSky(cam, blob.X, blob.Y);
    const Vec3 towardsSun = Normalized(moon + 1e-3L * Normalized(sun - Dot(sun, moon) * moon));
    long double sx = 0, sy = 0, mx = 0, my = 0;
    if (!ProjectToPixel(cam, towardsSun, sx, sy) || !ProjectToPixel(cam, moon, mx, my))
        return false;
    dx = sx - mx, dy = sy - my;
    return true;
}

// The Moon's standard deviations east and north (radians): the camera's
// parameters carried to the limb's centre on the sky, and the limb's own
// scatter.
std::array<long double, 2> MoonSigmas(const CameraFit& fit, const LimbFit& limb, const SkyLimb& skyLimb,
                                      const Vec3& zenith) {
    // Each camera parameter is nudged both ways. The shift of the recomputed Moon, east and north,
    // gives its derivative. The parameters' covariance is carried through these derivatives and
    // added to the limb fit's own variances.
    const Vec3 moon = Unrefracted(skyLimb.Centre, zenith);
    auto moonWith = [&](const CameraModel& c) {
        const SkyLimb l = LimbOnSky(c, limb);
        // A perturbed camera whose limb fit fails falls back to the unperturbed centre, which
        // contributes zero derivative.
        return Unrefracted(l.Fitted ? l.Centre : skyLimb.Centre, zenith);
    };
    Vec3 east, north;
    EastNorth(moon, east, north);
    std::array<std::array<long double, MaxParams>, 2> g{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(fit.Params); ++k) {
        std::array<long double, MaxParams> p{};
        p[k] = DerivativeSteps[k];
        const Vec3 plus = moonWith(Perturbed(fit.Cam, p));
        p[k] = -DerivativeSteps[k];
        const Vec3 minus = moonWith(Perturbed(fit.Cam, p));
        g[0][k] = Dot(plus - minus, east) / (2 * DerivativeSteps[k]);
        g[1][k] = Dot(plus - minus, north) / (2 * DerivativeSteps[k]);
    }
    // East and north are propagated separately; only the variances are returned, without the cross
    // term.
    std::array<long double, 2> var = {skyLimb.CovEE, skyLimb.CovNN};
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t a = 0; a < static_cast<std::size_t>(fit.Params); ++a)
            for (std::size_t b = 0; b < static_cast<std::size_t>(fit.Params); ++b)
                var[c] += g[c][a] * fit.Cov[a][b] * g[c][b];
    // The model floor of 0.002° ≈ 3.5e-5 rad is added in quadrature to each direction.
    const long double floorRad = ModelFloorDeg * RadPerDeg;
    return {std::sqrt(var[0] + floorRad * floorRad), std::sqrt(var[1] + floorRad * floorRad)};
}

std::vector<PhotoStar> StarsUsed(const CameraFit& fit, const Identification& id, const std::vector<int32_t>& kept,
                                 const std::vector<Detection>& dets, const std::vector<SkyStar>& cat) {
    std::vector<PhotoStar> stars;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::size_t d = static_cast<std::size_t>(kept[k]);
        const SkyStar& s = cat[static_cast<std::size_t>(id.Best.Pairs.CatOfDet[d])];
        PhotoStar star;
        star.Hip = s.Star.Hip;
        star.Name = StarName(s.Star);
        star.Mag = s.Star.Mag;
        star.X = dets[d].X;
        star.Y = dets[d].Y;
        // Pixel residual to arcseconds near the axis: 0.5 px at f = 3000 gives 0.5 / 3000 · 206265
        // ≈ 34.4″.
        star.ResidualArcsec = fit.ResidualPx[k] / fit.Cam.FocalPx * ArcsecPerRad;
        stars.push_back(star);
    }
    return stars;
}

const char* const CutMoonReason = "Der Mond ist vom Bildrand angeschnitten; so lässt sich sein Mittelpunkt nicht bestimmen.";
const char* const LimbReason = "Der Rand des Mondes ließ sich auf dem Foto nicht sicher vermessen.";

PhotoMeasurement Measure(const PhotoImage& image, const PhotoCircumstances& when, Equinox frame) {
    PhotoMeasurement m;
    m.When = when;
    m.HaveCircumstances = true;
    m.Frame = frame;
    // The product is formed in 64 bits, so large sides cannot overflow before the size check.
    const int64_t pixels = static_cast<int64_t>(image.Width) * image.Height;
    if (pixels > MaxPhotoPixels)
        return Refused(m, "Das Bild hat zu viele Bildpunkte; es muss vorher verkleinert werden.");
    constexpr int32_t SmallestSidePx = 64;
    // The grey buffer must hold exactly width · height values, or indexing into it would go wrong.
    if (image.Width < SmallestSidePx || image.Height < SmallestSidePx || image.Grey.size() != static_cast<std::size_t>(pixels))
        return Refused(m, "Das Bild ist leer oder zu klein, um darin zu messen.");
    const PhotoSkyState skyState = SkyOfPhoto(when);
    // The Moon is predicted from the circumstances alone, before any image work. A Moon well below
    // the horizon points to a wrong date, time, zone or place.
    if (AltitudeRad(skyState.Moon, skyState.Zenith) < LowestMoonAltDeg * RadPerDeg)
        return Refused(m, "Zur Aufnahmezeit stand der Mond am angegebenen Ort unter dem Horizont; "
                          "stimmen Datum, Uhrzeit, Zeitzone und Ort?");
    const SkyBackground sky = EstimateBackground(image);
    constexpr float DaylightLevel = 150;
    // A median background this bright means daylight or twilight, where no stars can be found.
    if (sky.MedianLevel >= DaylightLevel)
        return Refused(m, "Der Himmel auf dem Foto ist zu hell (Tag oder Dämmerung); darauf sind keine Sterne zu messen.");

    // The Moon's size on the photo is at least what the shortest focal
    // length gives it: a bright patch far smaller is a planet or a star.
    const MoonBlob blob = FindMoonBlob(image, sky);
    const FocalRange focal = FocalRangeOf(image, when);
    constexpr long double SmallestShareOfMoon = 0.6L, SmallestMoonRadiusPx = 6;
    // Example: a semidiameter of 0.26° gives tan ≈ 0.004538. With fLow = 2253 that is 10.2 px, so
    // a patch smaller than 6.1 px is no Moon.
    if (!blob.Found || blob.Radius < SmallestShareOfMoon * std::tan(skyState.MoonSemidiameterRad) * focal.Low)
        return Refused(m, "Auf dem Foto ist kein Mond zu finden.");
    if (blob.TouchesEdge)
        return Refused(m, CutMoonReason);
    if (blob.Radius < SmallestMoonRadiusPx)
        return Refused(m, "Der Mond ist auf dem Foto zu klein, um seinen Rand zu vermessen.");

    // Stars outside the glow and the ghost mirrored through the photo's centre.
    constexpr long double GlowMargin = 1.3L, GlowMarginPx = 3, SmallestGlowInRadii = 3;
    // The mask is the larger of the measured glow widened by 30 % plus 3 px, and three Moon radii.
    const long double glow =
        std::max(GlowRadius(image, sky, blob) * GlowMargin + GlowMarginPx, SmallestGlowInRadii * blob.Radius);
    // A second disc at the point mirrored through the centre hides the lens ghost of the Moon.
    const std::vector<Disc> masked = {{blob.X, blob.Y, glow},
                                      {image.Width - 1 - blob.X, image.Height - 1 - blob.Y, glow}};
    std::vector<Detection> dets;
    for (const DetectedStar& s : DetectStars(image, sky, masked, MaxDetected))
        dets.push_back({s.X, s.Y});
    if (static_cast<int32_t>(dets.size()) < MinAgreeingStars)
        return Refused(m, UnidentifiedStarsReason);
    const std::vector<SkyStar> cat = SkyCatalogue(when, skyState);
    // The Moon is given in its refracted place, the same way the catalogue stars are given.
    const Identification id = Identify(dets, cat, blob, Refracted(skyState.Moon, skyState.Zenith), image.Width,
                                       image.Height, focal.Low, focal.Guess, focal.High);
    CameraFit fit;
    std::vector<int32_t> kept;
    if (!id.Found || !FinalCameraFit(id, dets, cat, PhotoCentre(image.Width, image.Height), fit, kept))
        return Refused(m, UnidentifiedStarsReason);

    // The lit limb faces the Sun; a crescent's horns are too thin to show
    // the limb, so a narrower arc there.
    long double sunDx = 0, sunDy = 0;
    if (!SunOnPhoto(fit.Cam, blob, skyState.Sun, sunDx, sunDy))
        return Refused(m, UnidentifiedStarsReason);
    constexpr long double FullArcDeg = 80, CrescentArcDeg = 60;
    // Moon and Sun closer than 90° on the sky means less than half lit, a crescent.
    const bool crescent = AngleBetween(skyState.Moon, skyState.Sun) < HalfPi;
    const LimbFit limb = FitLitLimb(image, blob, sunDx, sunDy, (crescent ? CrescentArcDeg : FullArcDeg) * RadPerDeg);
    if (!limb.Fitted)
        return Refused(m, LimbReason);
    const LimbCircle& circle = limb.Circle;
    // The fitted circle must lie wholly inside the photo; otherwise its centre rests on a cut
    // limb.
    if (circle.X - circle.Radius < 0 || circle.Y - circle.Radius < 0 || circle.X + circle.Radius > image.Width - 1 ||
        circle.Y + circle.Radius > image.Height - 1)
        return Refused(m, CutMoonReason);
    m.Limb = circle;
    // The limb's size checks the stars' scale: glow widens it a little.
    constexpr long double LimbSizePlay = 0.3L;
    // Example: with f = 3000 the expected radius is 13.6 px, so a measured radius between 9.5 and
    // 17.7 px passes.
    if (std::fabs(circle.Radius / (std::tan(skyState.MoonSemidiameterRad) * fit.Cam.FocalPx) - 1) > LimbSizePlay)
        return Refused(m, "Der vermessene Mondrand passt nicht zum Maßstab, den die Sterne ergeben; "
                          "das Foto gibt keine sichere Position.");
    const SkyLimb skyLimb = LimbOnSky(fit.Cam, limb);
    if (!skyLimb.Fitted)
        return Refused(m, LimbReason);
    // Refraction is removed so the Moon compares with the predicted, unrefracted place.
    const Vec3 moonOfDate = Unrefracted(skyLimb.Centre, skyState.Zenith);
    // A centre more than 2° from the prediction means the stars were matched to the wrong sky.
    if (AngleBetween(moonOfDate, skyState.Moon) > MoonPriorDeg * RadPerDeg)
        return Refused(m, UnidentifiedStarsReason);

    const std::array<long double, 2> sigmaRad = MoonSigmas(fit, limb, skyLimb, skyState.Zenith);
    long double ra = 0, dec = 0;
    // Turned from the equator of date into the requested frame, then into degrees.
    RaDecFromUnit(DateToFrame(moonOfDate, when.JdUt, frame), ra, dec);
    m.RaDeg = ra / RadPerDeg;
    m.DecDeg = dec / RadPerDeg;
    m.SigmaRaDeg = sigmaRad[0] / RadPerDeg;
    m.SigmaDecDeg = sigmaRad[1] / RadPerDeg;
    // The angle one pixel spans at the axis: f = 3000 gives about 0.0191°.
    m.DegPerPixel = std::atan(1 / fit.Cam.FocalPx) / RadPerDeg;
    m.RollDeg = NorthRollDeg(fit.Cam, image.Width, image.Height);
    m.Stars = StarsUsed(fit, id, kept, dets, cat);
    // Non-finite results from any earlier step are refused instead of being reported.
    if (!std::isfinite(m.RaDeg) || !std::isfinite(m.DecDeg) || !std::isfinite(m.SigmaRaDeg) ||
        !std::isfinite(m.SigmaDecDeg))
        return Refused(m, UnidentifiedStarsReason);
    m.Measured = true;
    return m;
}

}  // namespace

PhotoMeasurement MeasurePhoto(const PhotoImage& image, const PhotoCircumstances& when, Equinox frame) {
    // Any std::exception from the measurement becomes a refusal whose text names too little
    // memory. The circumstances and frame are still filled in.
    try {
        return Measure(image, when, frame);
    } catch (const std::exception&) {
        PhotoMeasurement m;
        m.When = when;
        m.HaveCircumstances = true;
        m.Frame = frame;
        m.Reason = "Das Foto ließ sich nicht auswerten (zu wenig Speicher).";
        return m;
    }
}
