// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/PhotoObservation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/Mathe.h"
#include "study/InputChecks.h"
#include "study/TextCodec.h"

// Ten column names, in the order PhotoTableLine writes its fields: name, four site-and-time
// fields, four measurement fields, then the message.
const char* const PhotoTableHeader =
    "Foto;Datum;Uhrzeit (MEZ);Breite (°);Länge (°);Rektaszension (°);Deklination (°);"
    "Unsicherheit (°);Sterne;Meldung";

namespace {

constexpr int PhotoDecimals = 4;

// The value with four decimals, point as decimal mark; "-0.0000" is "0.0000".
std::string FixedText(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", PhotoDecimals, value);
    std::string t = text;
    // The test matches only texts made of '-', '0' and '.', that is, a value that rounds to zero.
    if (t.find_first_not_of("-0.") == std::string::npos && t[0] == '-') t.erase(0, 1);
    return t;
}

std::string CommaText(long double value) {
    std::string t = FixedText(value);
    // For example, 12.345678 prints as "12.3457" and becomes "12,3457".
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// A field as spreadsheets read it: in quotes when it holds ";", a quote or a line end.
std::string Field(const std::string& text) {
    const std::string shown = ShownText(text);
    if (shown.find_first_of(";\"\r\n") == std::string::npos) return shown;
    std::string quoted = "\"";
    // Each quote inside is doubled, so a"b is written as "a""b".
    for (const char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The number as its text with four decimals gives it: value and text agree.
long double Rounded(long double value, std::string& text) {
    text = FixedText(value);
    // The number is read back from the four-decimal text instead of being rounded arithmetically,
    // so the value stored and the text stored beside it match.
    return ReadNumberText(text, text).value;
}

std::string DayText(int32_t v) {
    char t[16];
    // Two digits with a leading zero: 3 becomes "03".
    std::snprintf(t, sizeof t, "%02d", static_cast<int>(v));
    return t;
}

struct Instant {
    TCalDate date{};
    long double clock = 0;
    std::string dayText, monthText, yearText, clockText;
};

Instant InstantOf(const PhotoCircumstances& w) {
    Instant i;
    i.date = w.DateCet;
    i.clock = w.ClockCet;
    i.dayText = DayText(w.DateCet.Day);
    i.monthText = DayText(w.DateCet.Month);
    i.yearText = std::to_string(w.DateCet.Year);
    char t[16];
    // The clock text is built from the whole-second fields, not from ClockCet.
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", static_cast<int>(w.HourCet),
                  static_cast<int>(w.MinuteCet), static_cast<int>(w.SecondCet));
    i.clockText = t;
    return i;
}

TPolar Position(const PhotoMeasurement& m, std::string& raText, std::string& decText) {
    TPolar p{};
    // Right ascension goes into Lon and declination into Lat, each rounded through its text.
    p.Lon = Rounded(m.RaDeg, raText);
    p.Lat = Rounded(m.DecDeg, decText);
    return p;
}

std::string Count(std::size_t n) { return std::to_string(n); }

// "2,9": hours to a tenth, with a decimal comma as the messages write it.
std::string HoursText(long double hours) {
    // For example, 2.94 hours gives round(29.4) = 29, then 2.9.
    std::string t = NumberText(std::round(hours * 10) / 10);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

}  // namespace

Result<Observation> ObservationFromPhotos(const std::vector<PhotoMeasurement>& photos) {
    using R = Result<Observation>;
    std::vector<const PhotoMeasurement*> used;
    // Only photos with both a measured position and known circumstances count. The pointers refer
    // into photos, which must outlive this call.
    for (const PhotoMeasurement& p : photos)
        if (p.Measured && p.HaveCircumstances) used.push_back(&p);
    const std::string refused = "Aus den Fotos lässt sich keine Beobachtung bilden: ";
    if (used.size() < LeastPhotosForObservation)
        return R::Fail(refused + "dafür braucht es mindestens drei Fotos mit gemessener "
                                 "Mondposition, hier sind es " + Count(used.size()) + ".");
    // The sort is stable, so photos with equal JdUt keep their input order.
    std::stable_sort(used.begin(), used.end(), [](const PhotoMeasurement* a, const PhotoMeasurement* b) {
        return a->When.JdUt < b->When.JdUt;
    });
    const PhotoMeasurement& first = *used.front();
    const PhotoMeasurement& last = *used.back();
    // Each photo is compared with the earliest one, not with every other. Longitudes wrap: 359.95°
    // against 0.02° gives min(359.93, 0.07) = 0.07°, which is 0.045° after scaling by cos 50°.
    for (const PhotoMeasurement* p : used) {
        if (p->Frame != first.Frame)
            return R::Fail(refused + "die Positionen der Fotos sind in verschiedenen Äquinoktien gemessen.");
        const long double dLat = p->When.LatDeg - first.When.LatDeg;
        long double dLon = std::fabs(p->When.LonDeg - first.When.LonDeg);
        dLon = std::min(dLon, 360 - dLon) * std::cos(first.When.LatDeg * RadPerDeg);
        if (std::fabs(dLat) > MostPhotoSiteSpreadDeg || dLon > MostPhotoSiteSpreadDeg)
            return R::Fail(refused + "die Fotos „" + ShownText(first.Name) + "“ und „" +
                           ShownText(p->Name) +
                           "“ wurden an verschiedenen Orten aufgenommen; alle Fotos einer "
                           "Beobachtung müssen vom selben Ort stammen.");
    }
    // JdUt is in days, so the difference is multiplied by 24 to give hours.
    const long double spanHours = (last.When.JdUt - first.When.JdUt) * 24;
    if (spanHours < LeastPhotoSpanHours)
        return R::Fail(refused + "das erste und das letzte Foto liegen nur " +
                       HoursText(spanHours) +
                       " Stunden auseinander; es müssen mindestens 3 Stunden sein.");
    if (spanHours > MostPhotoSpanHours)
        return R::Fail(refused + "das erste und das letzte Foto liegen " +
                       HoursText(spanHours) +
                       " Stunden auseinander, mehr als eine Nacht (höchstens 18 Stunden).");

    // The instant of interest: the inner photo nearest the middle, the earlier on a tie.
    const long double middle = (first.When.JdUt + last.When.JdUt) / 2;
    // The search covers indices 1 to size−2, so the instant of interest is never the first or last
    // photo; with three photos it is the middle one. The strict < keeps the earlier photo on a
    // tie.
    std::size_t interest = 1;
    for (std::size_t k = 2; k + 1 < used.size(); ++k)
        if (std::fabs(used[k]->When.JdUt - middle) < std::fabs(used[interest]->When.JdUt - middle))
            interest = k;

    Observation o;
    // The site is taken from the first photo only; the loop above keeps the others within
    // MostPhotoSiteSpreadDeg of it.
    o.LatDeg = Rounded(first.When.LatDeg, o.LatText);
    o.LonDeg = Rounded(first.When.LonDeg, o.LonText);
    const Instant start = InstantOf(first.When), end = InstantOf(last.When),
                  mid = InstantOf(used[interest]->When);
    o.StartDate = start.date;
    o.StartClock = start.clock;
    o.StartDayText = start.dayText, o.StartMonthText = start.monthText;
    o.StartYearText = start.yearText, o.StartClockText = start.clockText;
    o.EndDate = end.date;
    o.EndClock = end.clock;
    o.EndDayText = end.dayText, o.EndMonthText = end.monthText;
    o.EndYearText = end.yearText, o.EndClockText = end.clockText;
    o.InterestDate = mid.date;
    o.InterestClock = mid.clock;
    o.InterestDayText = mid.dayText, o.InterestMonthText = mid.monthText;
    o.InterestYearText = mid.yearText, o.InterestClockText = mid.clockText;
    // Measured1 start, Measured2 end, Measured3 interest, as the observation orders them.
    o.Measured1 = Position(first, o.Ra1Text, o.Dec1Text);
    o.Measured2 = Position(last, o.Ra2Text, o.Dec2Text);
    o.Measured3 = Position(*used[interest], o.Ra3Text, o.Dec3Text);
    o.Frame = first.Frame;
    // Every inner photo except the instant of interest becomes a further measurement; with three
    // photos there are none.
    for (std::size_t k = 1; k + 1 < used.size(); ++k) {
        if (k == interest) continue;
        FurtherMeasurement f;
        f.Date = used[k]->When.DateCet;
        f.Clock = used[k]->When.ClockCet;
        // A further measurement keeps no texts, so both texts are written to one discarded string.
        std::string ignored;
        f.Position = Position(*used[k], ignored, ignored);
        o.Further.push_back(f);
    }
    long double sumSquares = 0;
    for (const PhotoMeasurement* p : used) {
        const long double u = CombinedUncertaintyDeg(*p);
        sumSquares += u * u;
    }
    // Quadratic mean: uncertainties 0.01°, 0.02° and 0.02° give sqrt(0.0009/3) ≈ 0.0173°, which is
    // then clamped.
    const long double error = std::sqrt(sumSquares / used.size());
    o.MeasurementErrorDeg =
        std::clamp(error, LeastMeasurementErrorDeg, GreatestMeasurementErrorDeg);
    return R::Fine(o);
}

std::string PhotoTableLine(const PhotoMeasurement& m) {
    std::string line = Field(m.Name) + ";";
    if (m.HaveCircumstances) {
        const Instant i = InstantOf(m.When);
        line += i.dayText + "." + i.monthText + "." + i.yearText + ";" + i.clockText + ";" +
                CommaText(m.When.LatDeg) + ";" + CommaText(m.When.LonDeg) + ";";
    } else {
        // Four empty fields keep the later columns under their headers.
        line += ";;;;";
    }
    if (m.Measured)
        line += CommaText(m.RaDeg) + ";" + CommaText(m.DecDeg) + ";" +
                CommaText(CombinedUncertaintyDeg(m)) + ";" + Count(m.Stars.size()) + ";";
    else
        line += ";;;;" + Field(m.Reason);
    return line;
}
