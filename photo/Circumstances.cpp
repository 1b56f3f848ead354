// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/Circumstances.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "study/InputChecks.h"

namespace {

// Seconds in a day, used to turn the clock's seconds into a fraction of a day.
constexpr long double SecondsPerDayL = 86400.0L;
// The hour between CET midnight, which JulianDate gives, and UT midnight, in days.
constexpr long double OneHourDays = 1.0L / 24;

// The Julian date (UT) of a civil time read in a zone minutes east of UT.
long double JdOf(const CivilTime& t, int32_t zoneMinutes) {
    // JulianDate takes a CET clock: at 0.00 it gives the UT of CET midnight,
    // one hour before that day's UT midnight.
    const long double midnightUt = JulianDate(t.Date, 0) + OneHourDays;
    // Seconds after UT midnight of the date are the clock less the zone's offset. For example,
    // 14:30:00 at 120 minutes east gives 52200 - 7200 = 45000 s, which is 12:30 UT. A sum below 0
    // or above a day carries into the neighbouring day, because the Julian date runs on across
    // days.
    const long double seconds = t.Hour * 3600.0L + t.Minute * 60.0L + t.Second - zoneMinutes * 60.0L;
    return midnightUt + seconds / SecondsPerDayL;
}

// The camera's clock as day.month.year and hours:minutes:seconds. floor drops the sub-second
// fraction, so a clock at 14:07:09.45 shows as 14:07:09.
std::string CameraClockText(const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d, %02d:%02d:%02d", static_cast<int>(t.Date.Day),
                  static_cast<int>(t.Date.Month), static_cast<int>(t.Date.Year),
                  static_cast<int>(t.Hour), static_cast<int>(t.Minute),
                  static_cast<int>(std::floor(t.Second)));
    return text;
}

// Takes the first complete source: the camera's clock with the offset the photo states, then the
// GPS time (already UT), then the camera's clock with the zone the user states. A stated zone is
// therefore used only when the photo has neither.
Result<long double> InstantOf(const PhotoMetadata& m, const PhotoSettings& s) {
    using R = Result<long double>;
    if (m.Taken && m.OffsetMinutes) return R::Fine(JdOf(*m.Taken, *m.OffsetMinutes));
    if (m.GpsUtc) return R::Fine(JdOf(*m.GpsUtc, 0));
    if (m.Taken && s.ZoneMinutes) return R::Fine(JdOf(*m.Taken, *s.ZoneMinutes));
    if (m.Taken)
        return R::Fail("Das Foto nennt die Uhrzeit der Kamera (" + CameraClockText(*m.Taken) +
                       "), aber nicht ihre Zeitzone. Bitte die Zeitzone angeben: " +
                       HowToGiveZone + ".");
    return R::Fail("Das Foto nennt keinen Aufnahmezeitpunkt (in seinen EXIF-Daten stehen weder "
                   "Datum und Uhrzeit der Aufnahme noch eine GPS-Zeit). Bitte das Foto so "
                   "verwenden, wie die Kamera es gespeichert hat.");
}

}  // namespace

// The instant is sought first, so a photo lacking both time and site reports the missing time.
Result<PhotoCircumstances> PhotoCircumstancesOf(const PhotoMetadata& m, const PhotoSettings& s) {
    using R = Result<PhotoCircumstances>;
    const Result<long double> jd = InstantOf(m, s);
    if (!jd.ok) return R::Fail(jd.message);
    PhotoCircumstances c;
    // Latitude and longitude count only as a pair: a photo with one GPS coordinate falls back to
    // the user's site.
    if (m.GpsLatDeg && m.GpsLonDeg) {
        c.LatDeg = *m.GpsLatDeg;
        c.LonDeg = *m.GpsLonDeg;
    } else if (s.LatDeg && s.LonDeg) {
        c.LatDeg = *s.LatDeg;
        c.LonDeg = *s.LonDeg;
    } else {
        return R::Fail(std::string("Das Foto nennt keinen Aufnahmeort (es hat keine GPS-Angaben). "
                                   "Bitte den Ort angeben: ") + HowToGiveSite + ".");
    }
    c.JdUt = jd.value;
    c.FocalLength35mm = m.FocalLength35mm;
    // The CET date and clock come back as text and are read with the same readers as typed input,
    // so a photo's date is held to the same calendar limits. A failure here means the instant lies
    // outside them.
    const CetInstant cet = CetDateAndClock(jd.value);
    const Result<TCalDate> date = ReadDateText(cet.Date, cet.Date);
    const Result<long double> clock = ReadClockText(cet.Clock, cet.Clock, ClockForms::Colons);
    if (!date.ok || !clock.ok)
        return R::Fail("Der Aufnahmezeitpunkt des Fotos (" + cet.Date + ", " + cet.Clock +
                       " Uhr MEZ) liegt außerhalb des Kalenders, mit dem das Programm rechnet.");
    c.DateCet = date.value;
    c.ClockCet = clock.value;
    // Whole hours, minutes and seconds are cut from the fixed places of "hh:mm:ss": "14:07:09"
    // gives 14, 7 and 9.
    c.HourCet = std::stoi(cet.Clock.substr(0, 2));
    c.MinuteCet = std::stoi(cet.Clock.substr(3, 2));
    c.SecondCet = std::stoi(cet.Clock.substr(6, 2));
    return R::Fine(c);
}

Result<SiteDeg> ReadSiteText(const std::string& text) {
    using R = Result<SiteDeg>;
    const std::string shown = GermanQuoted(text);
    const R refused = R::Fail("Der Ort " + shown +
                              " ist nicht lesbar: erwartet sind Breite und Länge in Grad, etwa "
                              "48.93,8.95 (Osten und Norden positiv).");
    const std::string t = TrimBlanks(text);
    std::vector<std::string> parts;
    // A run of separators counts as one, so "48.93 ; 8.95" gives two parts. A separator at the
    // very start yields an empty first part.
    auto splitAt = [&](auto isSeparator) {
        std::string part;
        bool inSeparator = false;
        for (const char c : t) {
            if (isSeparator(c)) {
                if (!inSeparator) parts.push_back(part);
                part.clear();
                inSeparator = true;
            } else {
                part += c;
                inSeparator = false;
            }
        }
        parts.push_back(part);
    };
    // Any semicolon, blank or tab makes those the only separators, and commas inside the numbers
    // then act as decimal commas. Commas separate only when none of these is present.
    const bool semicolonOrBlank = t.find_first_of("; \t") != std::string::npos;
    if (semicolonOrBlank) {
        splitAt([](char c) { return c == ';' || c == ' ' || c == '\t'; });
    } else {
        splitAt([](char c) { return c == ','; });
        // "48,93,8,95": two numbers with decimal commas.
        if (parts.size() == 4) parts = {parts[0] + "," + parts[1], parts[2] + "," + parts[3]};
    }
    // Any count but two after the split, such as "48,9,8" or four parts apart by semicolons, is
    // refused with the general reason.
    if (parts.size() != 2) return refused;
    // Each number is read and range-checked on its own, and its reason is wrapped with the whole
    // text.
    const Result<long double> lat = ReadDegreesText(parts[0], GermanQuoted(parts[0]), LatitudeRange,
                                                    "die geographische Breite");
    if (!lat.ok) return R::Fail("Der Ort " + shown + " ist nicht lesbar: " + lat.message + ".");
    const Result<long double> lon = ReadDegreesText(parts[1], GermanQuoted(parts[1]), LongitudeRange,
                                                    "die geographische Länge");
    if (!lon.ok) return R::Fail("Der Ort " + shown + " ist nicht lesbar: " + lon.message + ".");
    return R::Fine({lat.value, lon.value});
}
