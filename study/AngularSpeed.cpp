// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/AngularSpeed.h"

#include <cmath>
#include <vector>

#include "ephem/Planets1.h"
#include "study/NumberTexts.h"

namespace {

// The three passes sample the same instants (the same running sum), and the
// calendar and the lunar series are pure functions of time: the first pass
// evaluates them, the other two read them back.
struct Sample {
    TCalDate date;
    long double clock;
    TPolar moon;
};

long double DegreesBetween(double raHours1, double decDeg1, long double ra2, long double dec2) {
    return AngularDistance(static_cast<long double>(raHours1) * 15 * RadPerDeg,
                           static_cast<long double>(decDeg1) * RadPerDeg, ra2, dec2) /
           RadPerDeg;
}

// hours plus or minus whole days, within 12 h of reference; unchanged when
// it is already there.
double NearestTurn(double hours, double reference) {
    while (hours - reference > 12) hours -= 24;
    while (hours - reference <= -12) hours += 24;
    return hours;
}

}  // namespace

long double RaHoursNear(long double hours, long double reference) {
    if (!std::isfinite(hours) || !std::isfinite(reference)) return hours;
    const long double turns = std::round((hours - reference) / 24);
    return turns == 0 ? hours : hours - turns * 24;
}

long double TrackMiddleRa(const MoonTrack& t) { return (t.RaMin + t.RaMax) / 2; }

long double HoursOnDial(long double hours) {
    if (hours >= 0 && hours < 24) return hours;
    if (!std::isfinite(hours)) return hours;
    long double h = std::fmod(hours, 24.0L);
    if (h < 0) h += 24;
    return h >= 24 ? 0 : h;
}

TPolar SunEquatorial(long double jd) { return EquatorialPosition(SunPosition, jd); }

MoonTrack EvaluateAngularSpeed(const ParallaxResults& p) {
    MoonTrack track;
    // The tables hold 4 * 120 + 1 samples, and the start offset divides by
    // the span; ComputeParallax admits nothing else, so this only guards
    // results made by hand.
    if (p.SpanHours < 1 || 4 * p.SpanHours + 1 > MaxSamples) return track;
    const int32_t last = 4 * p.SpanHours;
    track.LastSample = last;
    auto& TrackRa = track.TrackRa;
    auto& TrackDec = track.TrackDec;
    const ObservingSite& site = p.Site;
    std::vector<Sample> samples(static_cast<std::size_t>(last) + 1);

    long double leastStep = Pi;
    long double greatestStep = -Pi;
    for (int pass = 1; pass <= 3; ++pass) {
        long double s = p.JdStart - (1.0L / 24) / p.SpanHours;
        for (int32_t j = 0; j <= last; ++j) {
            s = s + 1.0L / 96;
            const long double lambda = pass == 3 ? NonTurningLon(p, s) : site.Site.Lon;
            Sample& sample = samples[static_cast<std::size_t>(j)];
            if (pass == 1) {
                track.SampleJd[j] = s;
                CalendarDate(sample.date, sample.clock, s);
                sample.moon = MoonEquatorial(s);
            }
            TPolar m = sample.moon;
            if (pass >= 2) {
                const long double theta = SiderealTime(sample.date, sample.clock, lambda);
                TopocentricShift(m.Lon, m.Lat, m.R / EarthRadiiPerAu, site.RhoSinLat, site.RhoCosLat,
                                 theta);
                if (pass == 2) {
                    long double az = m.Lon, alt = m.Lat;
                    EquToHorizon(az, alt, site.SinLat, site.CosLat, theta);
                    track.MoonAltitude[j] = static_cast<double>(alt);

                    TPolar sun = SunEquatorial(s);
                    // The Sun's distance goes in as it comes, in astronomical units.
                    TopocentricShift(sun.Lon, sun.Lat, sun.R, site.RhoSinLat, site.RhoCosLat,
                                     theta);
                    long double sunAz = sun.Lon, sunAlt = sun.Lat;
                    EquToHorizon(sunAz, sunAlt, site.SinLat, site.CosLat, theta);
                    track.SunAltitude[j] = static_cast<double>(sunAlt);
                }
            }
            // The altitudes above belong to the frame of date, where the
            // sidereal time does; the track is drawn in the chosen frame.
            m = InFrame(m, s, p.Frame);
            // One continuous track: each sample on the turn of the one before
            // (the first of a pass on that of the geocentric start), so that a
            // Moon crossing 0 h runs on past 24 h instead of jumping back.
            const double raHours = static_cast<double>(m.Lon / RadPerDeg / 15);
            if (pass == 1 && j == 0)
                TrackRa[pass][j] = raHours;
            else
                TrackRa[pass][j] =
                    NearestTurn(raHours, j > 0 ? TrackRa[pass][j - 1] : TrackRa[1][0]);
            TrackDec[pass][j] = static_cast<double>(m.Lat / RadPerDeg);

            if (pass == 3 && j % 4 == 1 && j > 1) {
                // From the stored sample an hour earlier to the present one.
                const long double step =
                    DegreesBetween(TrackRa[3][j - 4], TrackDec[3][j - 4], m.Lon, m.Lat);
                if (step < leastStep) leastStep = step;
                if (step > greatestStep) greatestStep = step;
                track.HourlySteps = true;
            }

            if (track.RaMin > TrackRa[pass][j]) track.RaMin = TrackRa[pass][j];
            if (track.RaMax < TrackRa[pass][j]) track.RaMax = TrackRa[pass][j];
            if (track.DecMin > TrackDec[pass][j]) track.DecMin = TrackDec[pass][j];
            if (track.DecMax < TrackDec[pass][j]) track.DecMax = TrackDec[pass][j];
        }
    }

    const long double measuredSpeed =
        AngularDistance(p.Measured1.Lon, p.Measured1.Lat, p.Measured2.Lon, p.Measured2.Lat) /
        RadPerDeg / (p.JdEnd - p.JdStart) / 24;
    const long double computedSpeed =
        DegreesBetween(TrackRa[2][last], TrackDec[2][last],
                       static_cast<long double>(TrackRa[2][0]) * 15 * RadPerDeg,
                       static_cast<long double>(TrackDec[2][0]) * RadPerDeg) /
        (p.JdEnd - p.JdStart) / 24;

    track.MeanComputed = computedSpeed;
    track.MeanMeasured = measuredSpeed;
    if (track.HourlySteps) {
        track.LeastStep = leastStep;
        track.GreatestStep = greatestStep;
        track.MinSpeedText =
            "   min. Winkelgeschw:" + FormatReal(leastStep, 1.3L) + DegreeSign + "/h";
        track.MaxSpeedText =
            "   max. Winkelgeschw:" + FormatReal(greatestStep, 1.3L) + DegreeSign + "/h";
    } else {
        // The first step is taken at j = 5; an interval of one hour ends at j = 4.
        track.MinSpeedText = "   min. Winkelgeschw: –  (keine volle Stunde zum Vergleich)";
        track.MaxSpeedText = "   max. Winkelgeschw: –  (keine volle Stunde zum Vergleich)";
    }
    track.MeanComputedText =
        " mittl. Winkelgeschw:" + FormatReal(computedSpeed, 1.3L) + DegreeSign + "/h (berechnet)";
    track.MeanMeasuredText =
        " mittl. Winkelgeschw:" + FormatReal(measuredSpeed, 1.3L) + DegreeSign + "/h (gemessen)";
    return track;
}

ChartBounds MoonChartBounds(const MoonTrack& t) {
    // Before any sampling the extremes stand at ±1000000 the wrong way round;
    // a whole day and the whole sky keep the axes finite and ordered then
    // (and the truncation to 64 bits within its range).
    if (!(t.RaMin <= t.RaMax) || !(t.DecMin <= t.DecMax) || !std::isfinite(t.RaMin) ||
        !(std::fabs(t.RaMin) < 1e15L) || !(std::fabs(t.RaMax) < 1e15L) ||
        !(std::fabs(t.DecMin) < 1e15L) || !(std::fabs(t.DecMax) < 1e15L))
        return {};
    ChartBounds b;
    // Rounded down, also below 0 h: a track just before 0 h stays inside.
    b.RaLow = static_cast<long double>(static_cast<int64_t>(std::floor(t.RaMin * 10))) * 0.1L;
    b.RaHigh = static_cast<long double>(static_cast<int64_t>(std::floor(t.RaMax * 10))) * 0.1L + 0.1L;
    const long double decMinWhole = static_cast<long double>(static_cast<int64_t>(t.DecMin));
    const long double decMaxWhole = static_cast<long double>(static_cast<int64_t>(t.DecMax));
    b.DecLow = t.DecMin > 0 ? decMinWhole : decMinWhole - 1;
    b.DecHigh = t.DecMax > 0 ? decMaxWhole + 1 : decMaxWhole;
    return b;
}
