#include "app/AngularSpeed.h"

#include <cmath>
#include <cstdint>

#include "app/Observation.h"
#include "app/Parallax.h"
#include "ephem/Planets1.h"
#include "framework/NumberTexts.h"

double TrackRa[4][MaxSamples];
double TrackDec[4][MaxSamples];
double MoonAltitude[MaxSamples];
double SunAltitude[MaxSamples];
std::string MinSpeedText, MaxSpeedText, MeanComputedText, MeanMeasuredText;

namespace {

// The three passes sample the same instants (the same running sum), and the
// calendar and the lunar series are pure functions of time: the first pass
// evaluates them, the other two read them back.
struct Sample {
    TCalDate date;
    long double clock;
    TPolar moon;
};
Sample Samples[MaxSamples];

long double DegreesBetween(double raHours1, double decDeg1, long double ra2, long double dec2) {
    return AngularDistance(static_cast<long double>(raHours1) * 15 * RadPerDeg,
                           static_cast<long double>(decDeg1) * RadPerDeg, ra2, dec2) /
           RadPerDeg;
}

}  // namespace

TPolar SunEquatorial(long double jd) {
    return EquatorialPosition(SunPosition, jd, SinEps, CosEps);
}

void EvaluateAngularSpeed() {
    // The tables hold 4 * 120 + 1 samples, and the start offset divides by
    // the span; ComputeParallax admits nothing else, so this only guards a
    // call before the first computation.
    if (SpanHours < 1 || 4 * SpanHours + 1 > MaxSamples) {
        MinSpeedText.clear();
        MaxSpeedText.clear();
        MeanComputedText.clear();
        MeanMeasuredText.clear();
        return;
    }
    const int32_t last = 4 * SpanHours;

    long double leastStep = Pi;
    long double greatestStep = -Pi;
    for (int pass = 1; pass <= 3; ++pass) {
        long double s = JdStart - (1.0L / 24) / SpanHours;
        for (int32_t j = 0; j <= last; ++j) {
            s = s + 1.0L / 96;
            const long double lambda = pass == 3 ? NonTurningLon(s) : Site.Lon;
            Sample& sample = Samples[j];
            if (pass == 1) {
                CalendarDate(sample.date, sample.clock, s);
                sample.moon = MoonEquatorial(s);
            }
            TPolar m = sample.moon;
            if (pass >= 2) {
                const long double theta = SiderealTime(sample.date, sample.clock, lambda);
                TopocentricShift(m.Lon, m.Lat, m.R / EarthRadiiPerAu, RhoSinLat, RhoCosLat, theta);
                if (pass == 2) {
                    long double az = m.Lon, alt = m.Lat;
                    EquToHorizon(az, alt, SinLat, CosLat, theta);
                    MoonAltitude[j] = static_cast<double>(alt);

                    TPolar sun = SunEquatorial(s);
                    // The Sun's distance goes in as it comes, in astronomical units.
                    TopocentricShift(sun.Lon, sun.Lat, sun.R, RhoSinLat, RhoCosLat, theta);
                    long double sunAz = sun.Lon, sunAlt = sun.Lat;
                    EquToHorizon(sunAz, sunAlt, SinLat, CosLat, theta);
                    SunAltitude[j] = static_cast<double>(sunAlt);
                }
            }
            TrackRa[pass][j] = static_cast<double>(m.Lon / RadPerDeg / 15);
            TrackDec[pass][j] = static_cast<double>(m.Lat / RadPerDeg);

            if (pass == 3 && j % 4 == 1 && j > 1) {
                // From the stored sample an hour earlier to the present one.
                const long double step =
                    DegreesBetween(TrackRa[3][j - 4], TrackDec[3][j - 4], m.Lon, m.Lat);
                if (step < leastStep) leastStep = step;
                if (step > greatestStep) greatestStep = step;
            }

            if (RaMin > TrackRa[pass][j]) RaMin = TrackRa[pass][j];
            if (RaMax < TrackRa[pass][j]) RaMax = TrackRa[pass][j];
            if (DecMin > TrackDec[pass][j]) DecMin = TrackDec[pass][j];
            if (DecMax < TrackDec[pass][j]) DecMax = TrackDec[pass][j];
        }
    }

    const long double measuredSpeed =
        AngularDistance(Measured1.Lon, Measured1.Lat, Measured2.Lon, Measured2.Lat) / RadPerDeg /
        (JdEnd - JdStart) / 24;
    const long double computedSpeed =
        DegreesBetween(TrackRa[2][last], TrackDec[2][last],
                       static_cast<long double>(TrackRa[2][0]) * 15 * RadPerDeg,
                       static_cast<long double>(TrackDec[2][0]) * RadPerDeg) /
        (JdEnd - JdStart) / 24;

    MinSpeedText = "   min. Winkelgeschw:" + FormatReal(leastStep, 1.3L) + DegreeSign + "/h";
    MaxSpeedText = "   max. Winkelgeschw:" + FormatReal(greatestStep, 1.3L) + DegreeSign + "/h";
    MeanComputedText =
        " mittl. Winkelgeschw:" + FormatReal(computedSpeed, 1.3L) + DegreeSign + "/h (berechnet)";
    MeanMeasuredText =
        " mittl. Winkelgeschw:" + FormatReal(measuredSpeed, 1.3L) + DegreeSign + "/h (gemessen)";
}

void MoonChartBounds(long double& RaLow, long double& RaHigh, long double& DecLow,
                     long double& DecHigh) {
    // Before any sampling the extremes stand at ±1000000 the wrong way round;
    // a whole day and the whole sky keep the axes finite and ordered then
    // (and the truncation to 64 bits within its range).
    if (!(RaMin <= RaMax) || !(DecMin <= DecMax) || !std::isfinite(RaMin) ||
        !(std::fabs(RaMin) < 1e15L) || !(std::fabs(RaMax) < 1e15L) ||
        !(std::fabs(DecMin) < 1e15L) || !(std::fabs(DecMax) < 1e15L)) {
        RaLow = 0;
        RaHigh = 24;
        DecLow = -90;
        DecHigh = 90;
        return;
    }
    RaLow = static_cast<long double>(static_cast<int64_t>(RaMin * 10)) * 0.1L;
    RaHigh = static_cast<long double>(static_cast<int64_t>(RaMax * 10)) * 0.1L + 0.1L;
    const long double decMinWhole = static_cast<long double>(static_cast<int64_t>(DecMin));
    const long double decMaxWhole = static_cast<long double>(static_cast<int64_t>(DecMax));
    DecLow = DecMin > 0 ? decMinWhole : decMinWhole - 1;
    DecHigh = DecMax > 0 ? decMaxWhole + 1 : decMaxWhole;
}
