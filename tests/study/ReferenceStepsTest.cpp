// The computation against a plain step-by-step rendering of the same
// algorithms: no checks first, no locals, no samples kept between the passes.
// The program computes into locals, checks, and reads the calendar and the
// lunar series of a sample back in passes 2 and 3; the results must be the
// same to the last bit.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "ObservationHelpers.h"
#include "ephem/Moon.h"
#include "ephem/Planets1.h"
#include "study/NumberTexts.h"

using namespace appcore_test;

namespace {

// 23454.78 Earth radii to the astronomical unit, π/180 nearest, 1/24 and 1/96
// nearest; written out here so that a changed constant in the program shows.
constexpr long double RefAu = 23454.78L;
// Used both ways in this file: multiplying turns the entered degrees into radians, and dividing
// turns radians back into degrees (then /15 for hours of right ascension).
constexpr long double RefRad = 0.0174532925199432957692369076848861271L;

// Evaluates the series at the Julian centuries of jd, which fills Lon, Lat and R, makes a vector
// of that triple, rotates its Y-Z plane by the angle whose sine and cosine are given, and returns
// the rotated vector in polar form again.
TPolar RefEquatorial(void (*series)(long double, long double&, long double&, long double&),
                     long double jd, long double sinEps, long double cosEps) {
    TPolar p{};
    series(JulianCenturies(jd), p.Lon, p.Lat, p.R);
    TVector v{};
    VecFromPolar(p, v);
    RotatePlane(v.Y, v.Z, sinEps, cosEps);
    VecToPolar(v, p);
    return p;
}

// Every intermediate value of the twenty steps, kept so that the first test can compare each one
// bit for bit with the global the program leaves behind.
struct RefResults {
    long double sinEps, cosEps, jdStart, jdEnd, jdInterest;
    int32_t spanHours;
    std::string spanHoursText;
    TPolar topoStart, topoEnd, m1, m2, m3;
    TVector compU, compW, measU, measW;
    long double compOmega, compRaRate, compDecRate, measOmega, measRaRate, measDecRate;
};

// The twenty steps of the parallax computation, in their order, from the
// observation as entered (positions in degrees).
RefResults RefComputeParallax() {
    RefResults r{};
    long double eps = 0;
    // The obliquity is taken at a fixed Julian date, not at the observation's instants, so the
    // program must use the same epoch for SinEps and CosEps to match. The angle itself is
    // discarded.
    Obliquity(eps, r.sinEps, r.cosEps, JulianCenturies(2451545.0L));                  // 1
    r.jdStart = JulianDate(StartDate, StartClock);                                    // 2
    r.topoStart = RefEquatorial(MoonPosition, r.jdStart, r.sinEps, r.cosEps);         // 3
    // The series gives the distance in Earth radii, and dividing by RefAu passes it in
    // astronomical units. The sidereal time comes from the start date, the start clock and the
    // site longitude. Lon and Lat are shifted in place.
    TopocentricShift(r.topoStart.Lon, r.topoStart.Lat, r.topoStart.R / RefAu, RhoSinLat,
                     RhoCosLat, SiderealTime(StartDate, StartClock, Site.Lon));
    TVector u1{};
    // R is the Moon's distance, not 1, so the direction must be normalized to a unit vector before
    // the cross and dot products below.
    VecFromPolar(r.topoStart, u1);                                                    // 4
    VecNormalize(u1);
    r.jdEnd = JulianDate(EndDate, EndClock);                                          // 5
    // This rounds under the current rounding mode, which the first test pins to nearest. For the
    // defaults the span is just under 25 hours, so it rounds to 25, the hand-worked value.
    r.spanHours = static_cast<int32_t>(std::nearbyint((r.jdEnd - r.jdStart) * 24));   // 6
    // The width of 2 pads a one-digit span: one hour gives a two-character text, while 25 or 120
    // keep their own digit count (checked below).
    r.spanHoursText = FormatReal(r.spanHours, 2);
    r.topoEnd = RefEquatorial(MoonPosition, r.jdEnd, r.sinEps, r.cosEps);             // 7
    TopocentricShift(r.topoEnd.Lon, r.topoEnd.Lat, r.topoEnd.R / RefAu, RhoSinLat, RhoCosLat,
                     SiderealTime(EndDate, EndClock, Site.Lon));
    TVector u2{};
    VecFromPolar(r.topoEnd, u2);                                                      // 8
    VecNormalize(u2);
    // CompU is the start direction. With n the unit normal of the plane through u1 and u2, n ×
    // CompU is a unit vector in that plane, perpendicular to CompU and turned toward u2. So
    // CompU·cos(ωt) + CompW·sin(ωt) traces the great circle used in RefEffects.
    r.compU = u1;                                                                     // 9
    TVector n{};
    VecCross(u1, u2, n);
    VecNormalize(n);
    VecCross(n, r.compU, r.compW);
    // The span in hours without rounding, unlike spanHours. All rates below are per hour of this
    // span.
    const long double h = (r.jdEnd - r.jdStart) * 24;                                 // 10
    // The angle between the unit directions in radians, over the span, gives the angular rate
    // along the great circle in radians per hour.
    r.compOmega = ArcCosine(VecDot(u1, u2)) / h;
    r.compRaRate = (r.topoEnd.Lon - r.topoStart.Lon) / h;                             // 11
    r.compDecRate = (r.topoEnd.Lat - r.topoStart.Lat) / h;
    // The entered positions are in degrees. Converting them to radians and setting R to 1 makes
    // VecFromPolar give unit vectors directly, so v1 and v2 need no normalizing.
    r.m1 = Measured1;                                                                 // 12
    r.m2 = Measured2;
    r.m1.Lon = r.m1.Lon * RefRad;
    r.m1.Lat = r.m1.Lat * RefRad;
    r.m1.R = 1;
    r.m2.Lon = r.m2.Lon * RefRad;
    r.m2.Lat = r.m2.Lat * RefRad;
    r.m2.R = 1;
    TVector v1{}, v2{};
    VecFromPolar(r.m1, v1);
    VecFromPolar(r.m2, v2);
    r.measU = v1;                                                                     // 13
    TVector n2{};
    VecCross(v1, v2, n2);
    VecNormalize(n2);
    VecCross(n2, r.measU, r.measW);
    // The measured rate is divided by the same computed span h as the computed rate.
    r.measOmega = ArcCosine(VecDot(v1, v2)) / h;                                      // 14
    r.measRaRate = (r.m2.Lon - r.m1.Lon) / h;                                         // 15
    r.measDecRate = (r.m2.Lat - r.m1.Lat) / h;
    // The instant of interest and the third measurement only get converted here. No rate is formed
    // from them.
    r.jdInterest = JulianDate(InterestDate, InterestClock);                           // 16
    r.m3 = Measured3;                                                                 // 17
    r.m3.Lon = r.m3.Lon * RefRad;
    r.m3.Lat = r.m3.Lat * RefRad;
    r.m3.R = 1;
    return r;
}

// Passes 1 to 3 index their own row of ra and dec directly. The altitude tables are filled only by
// pass 2.
struct RefSampling {
    double ra[4][MaxSamples], dec[4][MaxSamples], moonAlt[MaxSamples], sunAlt[MaxSamples];
    long double raMin, raMax, decMin, decMax;
    std::string texts[4];
};

// The angular-speed evaluation as written: each pass runs its own running sum
// and evaluates calendar, series and Sun anew at every sample.
void RefEvaluate(RefSampling& r) {
    // These seeds are the program's extremes, which ComputeParallax has just reset to ±1000000, so
    // the first sample replaces each of them.
    r.raMin = RaMin;
    r.raMax = RaMax;
    r.decMin = DecMin;
    r.decMax = DecMax;
    long double least = Pi, greatest = -Pi;
    for (int pass = 1; pass <= 3; ++pass) {
        // Skips the pass when SpanHours is negative, since the sample count 4·SpanHours + 1 would
        // be below one.
        if (4 * SpanHours + 1 < 1) continue;
        // The sum starts (1/24)/SpanHours before JdStart and adds 1/96 day (15 min) before each
        // sample. Sample j therefore lies near JdStart − (1/24)/SpanHours + (j+1)/96. For
        // SpanHours 4 the offsets cancel and sample 0 falls on the start; for 25 it lies 1/96 −
        // 1/600 day after it.
        long double s = JdStart - (1.0L / 24) / SpanHours;
        for (int j = 0; j <= 4 * SpanHours; ++j) {
            s = s + 1.0L / 96;
            long double lambda = Site.Lon;
            // Pass 3 takes 15° per elapsed hour off the site longitude, so the sidereal time used
            // stays held back against the clock.
            if (pass == 3) lambda = Site.Lon - ((s - JdStart) * 24 * 15) * RefRad;
            TCalDate d{};
            long double c = 0;
            // Turns the sample instant back into a date and clock. Only passes 2 and 3 use them,
            // for the sidereal time.
            CalendarDate(d, c, s);
            TPolar m = RefEquatorial(MoonPosition, s, SinEps, CosEps);
            // Pass 1 keeps the geocentric position; passes 2 and 3 shift it to the site.
            if (pass >= 2) {
                const long double theta = SiderealTime(d, c, lambda);
                TopocentricShift(m.Lon, m.Lat, m.R / RefAu, RhoSinLat, RhoCosLat, theta);
                if (pass == 2) {
                    long double az = m.Lon, alt = m.Lat;
                    EquToHorizon(az, alt, SinLat, CosLat, theta);
                    r.moonAlt[j] = static_cast<double>(alt);
                    TPolar sun = RefEquatorial(SunPosition, s, SinEps, CosEps);
                    // The Sun's R goes in as the series gives it, while the Moon's distance is
                    // divided by RefAu first.
                    TopocentricShift(sun.Lon, sun.Lat, sun.R, RhoSinLat, RhoCosLat, theta);
                    long double sAz = sun.Lon, sAlt = sun.Lat;
                    EquToHorizon(sAz, sAlt, SinLat, CosLat, theta);
                    r.sunAlt[j] = static_cast<double>(sAlt);
                }
            }
            // Stored narrowed to double: right ascension in hours, declination in degrees.
            r.ra[pass][j] = static_cast<double>(m.Lon / RefRad / 15);
            r.dec[pass][j] = static_cast<double>(m.Lat / RefRad);
            // Fires at j = 5, 9, 13, …, comparing each with the sample four steps (one hour)
            // earlier, so step is in degrees per hour. The earlier point is read back from the
            // double table, while the current one is the long double m.
            if (pass == 3 && j % 4 == 1 && j > 1) {
                const long double step =
                    AngularDistance(r.ra[3][j - 4] * 15 * RefRad, r.dec[3][j - 4] * RefRad, m.Lon,
                                    m.Lat) / RefRad;
                if (step < least) least = step;
                if (step > greatest) greatest = step;
            }
            // One set of extremes covers all three passes together.
            if (r.raMin > r.ra[pass][j]) r.raMin = r.ra[pass][j];
            if (r.raMax < r.ra[pass][j]) r.raMax = r.ra[pass][j];
            if (r.decMin > r.dec[pass][j]) r.decMin = r.dec[pass][j];
            if (r.decMax < r.dec[pass][j]) r.decMax = r.dec[pass][j];
        }
    }
    const int last = 4 * SpanHours;
    // Measured1 and Measured2 are already in radians here, since ComputeParallax converted them.
    // Dividing the degrees by the span in days and then by 24 gives degrees per hour.
    const long double measured =
        AngularDistance(Measured1.Lon, Measured1.Lat, Measured2.Lon, Measured2.Lat) / RefRad /
        (JdEnd - JdStart) / 24;
    // Uses the last and first samples of pass 2 (topocentric), read back from the double tables,
    // over the span between JdStart and JdEnd.
    const long double computed =
        AngularDistance(r.ra[2][last] * 15 * RefRad, r.dec[2][last] * RefRad,
                        r.ra[2][0] * 15 * RefRad, r.dec[2][0] * RefRad) / RefRad /
        (JdEnd - JdStart) / 24;
    r.texts[0] = "   min. Winkelgeschw:" + FormatReal(least, 1.3L) + "\xC2\xB0/h";
    r.texts[1] = "   max. Winkelgeschw:" + FormatReal(greatest, 1.3L) + "\xC2\xB0/h";
    r.texts[2] = " mittl. Winkelgeschw:" + FormatReal(computed, 1.3L) + "\xC2\xB0/h (berechnet)";
    r.texts[3] = " mittl. Winkelgeschw:" + FormatReal(measured, 1.3L) + "\xC2\xB0/h (gemessen)";
}

// Compares the stored bytes, so +0 and −0 differ and identical NaNs match. This is stricter than
// ==.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Observation {
    const char* name;
    long double latDeg, lonDeg;
    TCalDate start;
    long double startClock;
    TCalDate end;
    long double endClock;
    // The value the first test expects SpanHours to reach.
    int32_t spanHours;  // worked by hand from the clock readings
};

// Sites north and south, east and west; intervals of 1, 4, 25 and 120 hours;
// the Moon near 0 h right ascension in March 2015 (new Moon on the 20th).
const Observation Observations[] = {
    {"defaults", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {27, 12, 2015}, 22.119L, 25},
    {"one hour", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {26, 12, 2015}, 22.172L, 1},
    {"four hours, first sample on the start", 48.93L, 8.95L, {26, 12, 2015}, 21.172L,
     {27, 12, 2015}, 1.172L, 4},
    {"120 hours", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {31, 12, 2015}, 21.172L, 120},
    {"southern site west of Greenwich", -33.9L, -70.6L, {3, 5, 2021}, 23.45L, {4, 5, 2021},
     6.05L, 6},
    {"Moon near 0 h, across midnight", 52.5L, 13.4L, {19, 3, 2015}, 22.30L, {21, 3, 2015},
     2.10L, 28},
};

// FillDefaultObservation resets everything first, then the site and instants are overridden.
// RhoSinLat, RhoCosLat, SinLat and CosLat are refreshed here because the program reads them as
// globals after a change of latitude.
void Enter(const Observation& o) {
    FillDefaultObservation();
    Site.Lat = o.latDeg * RadPerDeg;
    Site.Lon = o.lonDeg * RadPerDeg;
    SiteFactors(RhoSinLat, RhoCosLat, Site.Lat);
    SinLat = std::sin(Site.Lat);
    CosLat = std::cos(Site.Lat);
    StartDate = o.start;
    StartClock = o.startClock;
    EndDate = o.end;
    EndClock = o.endClock;
}

TEST(ReferenceSteps, ComputeParallaxCommitsWhatTheTwentyStepsGive) {
    // Exact bit equality and the rounding of the span both depend on rounding to nearest.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    for (const auto& o : Observations) {
        SCOPED_TRACE(o.name);
        Enter(o);
        const RefResults ref = RefComputeParallax();
        // Both flags are set beforehand so the checks of steps 18 and 20 prove that
        // ComputeParallax clears them.
        WaitForKey = true;
        ShowEffectChart = true;
        const Outcome r = ComputeParallax();
        ASSERT_TRUE(r.ok) << r.message;

        EXPECT_TRUE(SameBits(SinEps, ref.sinEps));
        EXPECT_TRUE(SameBits(CosEps, ref.cosEps));
        EXPECT_TRUE(SameBits(JdStart, ref.jdStart));
        EXPECT_TRUE(SameBits(JdEnd, ref.jdEnd));
        EXPECT_TRUE(SameBits(JdInterest, ref.jdInterest));
        // The span is checked against the reference and also against the hand-worked value of the
        // observation.
        EXPECT_EQ(SpanHours, ref.spanHours);
        EXPECT_EQ(SpanHours, o.spanHours);
        EXPECT_EQ(SpanHoursText, ref.spanHoursText);
        EXPECT_EQ(SpanHoursText.size(), SpanHours < 10 ? 2u : std::to_string(SpanHours).size());
        EXPECT_TRUE(SameBits(TopoStart, ref.topoStart));
        EXPECT_TRUE(SameBits(TopoEnd, ref.topoEnd));
        EXPECT_TRUE(SameBits(CompU, ref.compU));
        EXPECT_TRUE(SameBits(CompW, ref.compW));
        EXPECT_TRUE(SameBits(CompOmega, ref.compOmega));
        EXPECT_TRUE(SameBits(CompRaRate, ref.compRaRate));
        EXPECT_TRUE(SameBits(CompDecRate, ref.compDecRate));
        EXPECT_TRUE(SameBits(Measured1, ref.m1));
        EXPECT_TRUE(SameBits(Measured2, ref.m2));
        EXPECT_TRUE(SameBits(Measured3, ref.m3));
        EXPECT_TRUE(SameBits(MeasU, ref.measU));
        EXPECT_TRUE(SameBits(MeasW, ref.measW));
        EXPECT_TRUE(SameBits(MeasOmega, ref.measOmega));
        EXPECT_TRUE(SameBits(MeasRaRate, ref.measRaRate));
        EXPECT_TRUE(SameBits(MeasDecRate, ref.measDecRate));
        EXPECT_FALSE(WaitForKey);                                                    // 18
        // Step 19: ComputeParallax leaves these sentinels, which the sampling then replaces.
        EXPECT_EQ(RaMin, 1000000);                                                   // 19
        EXPECT_EQ(RaMax, -1000000);
        EXPECT_EQ(DecMin, 1000000);
        EXPECT_EQ(DecMax, -1000000);
        EXPECT_FALSE(ShowEffectChart);                                               // 20
    }
}

TEST(ReferenceSteps, SamplingEqualsThreeIndependentPasses) {
    // Static, so the tables are not kept on the stack. Each observation overwrites the samples up
    // to its own last index.
    static RefSampling ref;  // large tables
    for (const auto& o : Observations) {
        SCOPED_TRACE(o.name);
        Enter(o);
        ASSERT_TRUE(ComputeParallax().ok);
        // The reference must run first: it seeds its extremes from RaMin and the rest, which
        // EvaluateAngularSpeed then overwrites.
        RefEvaluate(ref);
        EvaluateAngularSpeed();

        const int last = 4 * SpanHours;
        // Counts mismatches over both loops, but reports only the first five so that a wholesale
        // difference stays readable.
        int differing = 0;
        for (int pass = 1; pass <= 3; ++pass)
            for (int j = 0; j <= last; ++j)
                if (!SameDouble(TrackRa[pass][j], ref.ra[pass][j]) ||
                    !SameDouble(TrackDec[pass][j], ref.dec[pass][j])) {
                    if (++differing <= 5) ADD_FAILURE() << "pass " << pass << " sample " << j;
                }
        for (int j = 0; j <= last; ++j)
            if (!SameDouble(MoonAltitude[j], ref.moonAlt[j]) ||
                !SameDouble(SunAltitude[j], ref.sunAlt[j])) {
                if (++differing <= 5) ADD_FAILURE() << "altitudes, sample " << j;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(SameBits(RaMin, ref.raMin));
        EXPECT_TRUE(SameBits(RaMax, ref.raMax));
        EXPECT_TRUE(SameBits(DecMin, ref.decMin));
        EXPECT_TRUE(SameBits(DecMax, ref.decMax));
        EXPECT_EQ(MinSpeedText, ref.texts[0]);
        EXPECT_EQ(MaxSpeedText, ref.texts[1]);
        EXPECT_EQ(MeanComputedText, ref.texts[2]);
        EXPECT_EQ(MeanMeasuredText, ref.texts[3]);
    }
}

// The effects as written, with the held-back longitude formed as
// ((jd - JdStart)·24·15)·π/180.
void RefEffects(long double jd, long double e[6]) {
    TCalDate d{};
    long double c = 0;
    CalendarDate(d, c, jd);
    // Hours since the start, unrounded, as in the program's tables.
    const long double t = (jd - JdStart) * 24;
    TPolar a = RefEquatorial(MoonPosition, jd, SinEps, CosEps);
    // Copied before any shift, so both variants start from the same geocentric position. a uses
    // the true sidereal time; b uses the held-back longitude of pass 3.
    TPolar b = a;
    TopocentricShift(a.Lon, a.Lat, a.R / RefAu, RhoSinLat, RhoCosLat,
                     SiderealTime(d, c, Site.Lon));
    TopocentricShift(b.Lon, b.Lat, b.R / RefAu, RhoSinLat, RhoCosLat,
                     SiderealTime(d, c, Site.Lon - ((jd - JdStart) * 24 * 15) * RefRad));
    e[0] = a.Lon - b.Lon;
    e[1] = a.Lat - b.Lat;
    // The point at t on the computed great circle: CompU and CompW are orthonormal, so g is a unit
    // vector. e[2] and e[3] are its offset from the true topocentric Moon, and e[4] and e[5] the
    // offset from a straight-line run at the computed rates.
    TVector u = CompU, w = CompW, g{};
    VecScale(u, std::cos(CompOmega * t));
    VecScale(w, std::sin(CompOmega * t));
    VecAdd(u, w, g);
    TPolar gp{};
    VecToPolar(g, gp);
    e[2] = a.Lon - gp.Lon;
    e[3] = a.Lat - gp.Lat;
    e[4] = a.Lon - (CompRaRate * t + TopoStart.Lon);
    e[5] = a.Lat - (CompDecRate * t + TopoStart.Lat);
}

// The same great circle and straight-line comparisons, built from the measured points and judged
// at the third measurement.
void RefMeasuredEffects(long double jd, long double e[4]) {
    const long double t = (jd - JdStart) * 24;
    TVector u = MeasU, w = MeasW, g{};
    VecScale(u, std::cos(MeasOmega * t));
    VecScale(w, std::sin(MeasOmega * t));
    VecAdd(u, w, g);
    TPolar gp{};
    VecToPolar(g, gp);
    e[0] = Measured3.Lon - gp.Lon;
    e[1] = Measured3.Lat - gp.Lat;
    e[2] = Measured3.Lon - (MeasRaRate * t + Measured1.Lon);
    e[3] = Measured3.Lat - (MeasDecRate * t + Measured1.Lat);
}

TEST(ReferenceSteps, EffectsAsWritten) {
    for (const auto& o : Observations) {
        SCOPED_TRACE(o.name);
        Enter(o);
        ASSERT_TRUE(ComputeParallax().ok);
        FillEffectTables();
        for (int i = 0; i < EffectEntries; ++i) {
            long double ref[6];
            // Entry i lies i/48 day (half an hour per entry) after JdStart.
            RefEffects(JdStart + static_cast<long double>(i) / 48, ref);
            const long double got[6] = {TrueEffectRa[i],   TrueEffectDec[i],
                                        AngleEffectRa[i],  AngleEffectDec[i],
                                        LinearEffectRa[i], LinearEffectDec[i]};
            // The first mismatching value ends the test, with the entry and the column in the
            // message.
            for (int k = 0; k < 6; ++k) ASSERT_TRUE(SameBits(got[k], ref[k])) << i << " " << k;
        }
        long double ref[4], got[4];
        RefMeasuredEffects(JdInterest, ref);
        MeasuredEffects(JdInterest, got[0], got[1], got[2], got[3]);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(SameBits(got[k], ref[k])) << k;
    }
}

// The running sum and the closed formula JdStart - (1/24)/SpanHours +
// (j + 1)/96 part in the last bits; the samples must follow the running sum.
TEST(ReferenceSteps, SampleInstantsAreTheRunningSum) {
    FillDefaultObservation();
    ASSERT_TRUE(ComputeParallax().ok);
    EvaluateAngularSpeed();
    // The closed formula is counted only; the track itself must match the running sum at every
    // sample.
    long double s = JdStart - (1.0L / 24) / SpanHours;
    int closedDiffers = 0;
    for (int j = 0; j <= 4 * SpanHours; ++j) {
        s = s + 1.0L / 96;
        const long double closed = JdStart - (1.0L / 24) / SpanHours + (j + 1) / 96.0L;
        if (!SameBits(s, closed)) ++closedDiffers;
        // Pass 1 is geocentric, so the program's own MoonEquatorial at the summed instant must
        // give the stored values.
        const TPolar m = MoonEquatorial(s);
        ASSERT_TRUE(SameDouble(TrackRa[1][j], static_cast<double>(m.Lon / RefRad / 15))) << j;
        ASSERT_TRUE(SameDouble(TrackDec[1][j], static_cast<double>(m.Lat / RefRad))) << j;
    }
    // Otherwise this test could not tell the two apart.
    EXPECT_GT(closedDiffers, 0);
}

}  // namespace
