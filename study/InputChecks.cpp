// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/InputChecks.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <vector>

#include "study/NumberTexts.h"
#include "study/TimeZones.h"

namespace {

constexpr const char* MonthNames[12] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The calendar routines switch to the Gregorian calendar on 15 October 1582;
// the ten days before it were never counted.
constexpr int ReformYear = 1582, ReformMonth = 10, LastJulianDay = 4, FirstGregorianDay = 15;

// A clock reading's minutes are its decimals times 100: 0.6 comes out a few
// units in the last place either side of 60 and must count as 60.
constexpr long double MinuteSlack = 1e-9L;

bool IsLeapYear(int32_t year) {
    const bool julianLeap = year % 4 == 0;  // also right for negative years
    if (year <= ReformYear) return julianLeap;
    return julianLeap && (year % 100 != 0 || year % 400 == 0);
}

int DaysOf(int32_t month, int32_t year) {
    return month == 2 && IsLeapYear(year) ? 29 : DaysInMonth[month - 1];
}

std::string Degrees(long double deg) { return NumberText(deg) + "°"; }

}  // namespace

bool InRange(long double deg, DegreeRange range) { return deg >= range.low && deg <= range.high; }

std::string RangeText(DegreeRange range) {
    return "zwischen " + Degrees(range.low) + " und " + Degrees(range.high);
}

std::string DateText(const TCalDate& d) {
    char text[48];
    // The reader takes one to four digits after a minus; four keep the
    // column as wide as for the common era.
    const long long year = d.Year;
    std::snprintf(text, sizeof text, year >= 0 ? "%02d.%02d.%04lld" : "%02d.%02d.-%04lld",
                  static_cast<int>(d.Day), static_cast<int>(d.Month), year >= 0 ? year : -year);
    return text;
}

std::string MissingDateReason(const TCalDate& d) {
    if (d.Month < 1 || d.Month > 12) return "es gibt nur die Monate 1 bis 12";
    if (d.Day < 1) return "die Tage eines Monats zählen ab 1";
    const int days = DaysOf(d.Month, d.Year);
    if (d.Day > days) {
        const std::string month = MonthNames[d.Month - 1];
        // February depends on the year, every other month does not.
        return "der " + month + (d.Month == 2 ? " " + std::to_string(d.Year) : "") + " hat " +
               std::to_string(days) + " Tage";
    }
    if (d.Year == ReformYear && d.Month == ReformMonth && d.Day > LastJulianDay &&
        d.Day < FirstGregorianDay)
        return "auf den 4. Oktober 1582 folgte der 15. Oktober 1582";
    return "";
}

bool IsClockReading(long double hm) {
    if (!(hm >= 0 && hm <= 24)) return false;
    const long double hours = std::trunc(hm);
    const long double minutes = (hm - hours) * 100;
    if (hours == 24) return minutes < MinuteSlack;
    return minutes < 60 - MinuteSlack;
}

std::string NumberText(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10Lg", value);
    return text;
}

namespace {

constexpr char NoBreakSpace[] = "\xC2\xA0";

// How many bytes at `at` form a blank: a space, a tab or a no-break space.
std::size_t BlankAt(const std::string& s, std::size_t at) {
    if (s[at] == ' ' || s[at] == '\t') return 1;
    return s.compare(at, 2, NoBreakSpace) == 0 ? 2 : 0;
}
std::size_t BlankBefore(const std::string& s, std::size_t end) {
    if (s[end - 1] == ' ' || s[end - 1] == '\t') return 1;
    return end >= 2 && s.compare(end - 2, 2, NoBreakSpace) == 0 ? 2 : 0;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The characters of a text, each as its UTF-8 bytes: a separator may be any
// one character, also one of several bytes ("26·12·2015").
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (chars.empty() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) chars.emplace_back();
        chars.back() += s[i];
    }
    return chars;
}

bool IsDigit(const std::string& c) { return c.size() == 1 && IsDigitChar(c[0]); }

// A text as runs of plain decimal digits, each run followed by the one
// character after it ("" after the last). Any other shape gives false.
struct DigitRun {
    std::string digits;
    std::string after;
};
std::vector<DigitRun> DigitRuns(const std::string& text) {
    std::vector<DigitRun> runs;
    const std::vector<std::string> chars = Characters(text);
    std::size_t k = 0;
    while (k < chars.size()) {
        DigitRun run;
        while (k < chars.size() && IsDigit(chars[k])) run.digits += chars[k++];
        if (k < chars.size()) run.after = chars[k++];
        runs.push_back(run);
    }
    return runs;
}

int32_t SmallNumber(const std::string& digits) {
    int32_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// No more than this many decimals: a minute's fraction that goes on longer
// is no finite decimal (a third of a minute).
constexpr std::size_t MaxExactDecimals = 40;

// digits / divisor as decimal digits after the point, when the quotient is
// below 1 and ends within MaxExactDecimals; false when it goes on.
bool ExactQuotientDecimals(const std::string& digits, std::size_t pointAt, int divisor,
                           std::string& decimals) {
    // digits with an implied point after pointAt of them
    int rest = 0;
    std::string quotient;
    std::size_t produced = 0;
    for (std::size_t i = 0;; ++i) {
        const int d = i < digits.size() ? digits[i] - '0' : 0;
        if (i >= digits.size() && rest == 0) break;
        rest = rest * 10 + d;
        quotient += static_cast<char>('0' + rest / divisor);
        rest %= divisor;
        if (i >= pointAt && ++produced > MaxExactDecimals) return false;
    }
    // The whole part of the quotient must be 0.
    for (std::size_t i = 0; i < pointAt && i < quotient.size(); ++i)
        if (quotient[i] != '0') return false;
    decimals = quotient.size() > pointAt ? quotient.substr(pointAt) : "";
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    return true;
}

// The locale-independent "C" conversions: a program under a German locale
// would otherwise write a decimal comma.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

bool SameBitsL(long double a, long double b) {
    // The 80-bit type has padding bytes; the value lives in the first ten.
    constexpr std::size_t ValueBytes = LDBL_MANT_DIG == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, ValueBytes) == 0;
}

// "d.ddde±x" of printf as plain digits with a point, no exponent, no
// trailing zeros after the point.
std::string PlainDecimal(const std::string& sci) {
    std::size_t i = 0;
    std::string sign;
    if (sci[i] == '-') {
        sign = "-";
        ++i;
    }
    std::string digits;
    for (; i < sci.size() && sci[i] != 'e'; ++i)
        if (IsDigitChar(sci[i])) digits += sci[i];
    const long exponent = i < sci.size() ? std::strtol(sci.c_str() + i + 1, nullptr, 10) : 0;
    // digits d0 d1 d2 ... stand for d0.d1d2... × 10^exponent
    const long pointAt = exponent + 1;
    std::string whole, fraction;
    if (pointAt <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
        whole = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(pointAt));
        fraction = digits.substr(static_cast<std::size_t>(pointAt));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

// TextToReal puts an overflow at the number's first digit (or its point).
bool TooLargeAt(const std::string& field, int32_t code) {
    std::size_t m = 0;
    if (m < field.size() && (field[m] == '+' || field[m] == '-')) ++m;
    return code >= 1 && static_cast<std::size_t>(code - 1) == m && m < field.size() &&
           (IsDigitChar(field[m]) || field[m] == '.');
}

}  // namespace

std::string TrimBlanks(const std::string& s) {
    std::size_t a = 0, b = s.size(), n = 0;
    while (a < b && (n = BlankAt(s, a)) > 0) a += n;
    while (b > a && (n = BlankBefore(s, b)) > 0) b -= n;
    return s.substr(a, b - a);
}

std::string GermanQuoted(const std::string& text) { return "\u201E" + text + "\u201C"; }

Result<long double> ReadNumberText(const std::string& text, const std::string& shown) {
    using R = Result<long double>;
    std::string t = TrimBlanks(text);
    if (t.empty()) return R::Fail("leer; erwartet wird eine Zahl");
    // One comma and no point: a German decimal comma.
    const auto commas = std::count(t.begin(), t.end(), ',');
    const auto points = std::count(t.begin(), t.end(), '.');
    if (commas == 1 && points == 0) t[t.find(',')] = '.';
    long double v = 0;
    int32_t code = 0;
    TextToReal(t, v, code);
    if (code != 0 && TooLargeAt(t, code)) return R::Fail(shown + " ist zu groß");
    if (code != 0) return R::Fail(shown + " ist keine Zahl");
    if (!std::isfinite(v)) return R::Fail(shown + " ist zu groß");
    return R::Fine(v);
}

Result<TCalDate> ReadDateText(const std::string& text, const std::string& shown) {
    using R = Result<TCalDate>;
    const std::string t = TrimBlanks(text);
    if (t.empty()) return R::Fail("leer; erwartet wird ein Datum der Form TT.MM.JJJJ");
    const std::string notADate =
        shown + " ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT";
    std::vector<DigitRun> runs = DigitRuns(t);
    // A year before the common era stands behind its separator: 15.03.-44.
    bool negativeYear = false;
    if (runs.size() == 4 && runs[2].digits.empty() && runs[2].after == "-") {
        negativeYear = true;
        runs.erase(runs.begin() + 2);
    }
    if (runs.size() != 3 || !runs[2].after.empty()) return R::Fail(notADate);
    for (const DigitRun& r : runs)
        if (r.digits.empty() || r.digits.size() > 4) return R::Fail(notADate);
    const bool yearFirst = runs[0].digits.size() == 4 && !negativeYear;
    const DigitRun& dayRun = yearFirst ? runs[2] : runs[0];
    const DigitRun& yearRun = yearFirst ? runs[0] : runs[2];
    const std::size_t yearDigits = yearRun.digits.size();
    // Two digits stand for a year of 1930 to 2029, so one or three are a
    // slip; a year before the common era is never so shortened.
    if (dayRun.digits.size() > 2 || runs[1].digits.size() > 2 ||
        (!negativeYear && (yearDigits == 1 || yearDigits == 3)))
        return R::Fail(notADate);
    TCalDate d{SmallNumber(dayRun.digits), SmallNumber(runs[1].digits), SmallNumber(yearRun.digits)};
    const bool twoDigitYear = yearDigits == 2 && !negativeYear;
    if (twoDigitYear) {
        constexpr int32_t Century = 100;
        const int32_t firstCentury = TwoDigitYearFirst - TwoDigitYearFirst % Century;
        d.Year += d.Year >= TwoDigitYearFirst % Century ? firstCentury : firstCentury + Century;
    }
    if (negativeYear) d.Year = -d.Year;
    const std::string reason = MissingDateReason(d);
    if (!reason.empty())
        return R::Fail("den " + DateText(d) + " gibt es nicht (" + reason + ")" +
                       (twoDigitYear ? "; zweistellige Jahreszahlen stehen für 1930 bis 2029" : ""));
    return R::Fine(d);
}

namespace {

// hh:mm, hh:mm:ss, hh:mm:ss.f with any one non-digit between the parts.
struct ClockParts {
    std::string hours, minutes, seconds = "00", secondDecimals;
};
bool SplitClock(const std::string& t, ClockParts& c) {
    const std::vector<DigitRun> runs = DigitRuns(t);
    if (runs.size() < 2 || runs.size() > 4 || !runs.back().after.empty()) return false;
    for (const DigitRun& r : runs)
        if (r.digits.empty()) return false;
    if (runs[0].digits.size() > 2 || runs[1].digits.size() != 2) return false;
    c.hours = runs[0].digits;
    c.minutes = runs[1].digits;
    if (runs.size() >= 3) {
        if (runs[2].digits.size() != 2) return false;
        c.seconds = runs[2].digits;
    }
    if (runs.size() == 4) {
        if (runs[2].after != "." && runs[2].after != ",") return false;
        c.secondDecimals = runs[3].digits;
    }
    return true;
}

const char* const ClockPartsRule = "erlaubt sind 00:00:00 bis 24:00:00, Minuten und Sekunden unter 60";

}  // namespace

Result<long double> ReadClockText(const std::string& text, const std::string& shown,
                                  ClockForms forms) {
    using R = Result<long double>;
    const std::string t = TrimBlanks(text);
    const bool reading = forms == ClockForms::ColonsOrReading;
    if (t.empty())
        return R::Fail(reading ? "leer; erwartet wird eine Uhrzeit wie 21:17:12, 21:17 oder 21.172"
                               : "leer; erwartet wird eine Uhrzeit der Form hh:mm:ss");
    // A number is a reading (21.75 is 21 h 75 min, refused as such), not
    // hours and minutes with a point between.
    if (reading) {
        const R number = ReadNumberText(t, shown);
        if (number.ok && !IsClockReading(number.value))
            return R::Fail(shown + " ist keine Uhrzeit; " + ClockReadingRule);
        if (number.ok) return number;
    }
    ClockParts c;
    if (!SplitClock(t, c))
        return R::Fail(shown + (reading ? " ist keine Uhrzeit; erwartet wird 21:17:12, 21:17 oder 21.172"
                                        : " ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"));
    const int32_t hh = SmallNumber(c.hours), mm = SmallNumber(c.minutes), ss = SmallNumber(c.seconds);
    const bool anyFraction = c.secondDecimals.find_first_not_of('0') != std::string::npos;
    if (hh > 24 || mm > 59 || ss > 59 || (hh == 24 && (mm + ss > 0 || anyFraction)))
        return R::Fail(shown + " ist keine Uhrzeit; " + ClockPartsRule);
    // The minute's fraction is seconds / 60; when that ends, the reading is
    // that decimal text read as typed.
    std::string decimals;
    constexpr int SecondsPerMinute = 60;
    if (ExactQuotientDecimals(c.seconds + c.secondDecimals, c.seconds.size(), SecondsPerMinute,
                              decimals)) {
        long double v = 0;
        int32_t code = 0;
        TextToReal(std::to_string(hh) + "." + c.minutes + decimals, v, code);
        if (code == 0) return R::Fine(v);
    }
    long double seconds = 0;
    int32_t code = 0;
    TextToReal(c.seconds + (c.secondDecimals.empty() ? "" : "." + c.secondDecimals), seconds, code);
    const long double hours = static_cast<long double>(hh) +
                              (static_cast<long double>(mm) + seconds / SecondsPerMinute) / 60;
    return R::Fine(HoursToHm(hours));
}

namespace {

// digits × factor, both plain decimal (digits without sign or point).
std::string TimesSmall(const std::string& digits, int factor) {
    std::string out(digits.size(), '0');
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int v = (digits[i] - '0') * factor + carry;
        out[i] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    while (carry > 0) {
        out.insert(out.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return out;
}

// A plain decimal "ii.fff" rounded to `decimals` places, halves up; the
// whole part may gain a digit.
std::string RoundedDecimal(const std::string& whole, const std::string& fraction,
                           std::size_t decimals) {
    std::string digits = whole + fraction.substr(0, std::min(decimals, fraction.size()));
    digits += std::string(whole.size() + decimals - digits.size(), '0');
    if (decimals < fraction.size() && fraction[decimals] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    const std::size_t wholeDigits = digits.size() - decimals;
    return digits.substr(0, wholeDigits) + (decimals > 0 ? "." + digits.substr(wholeDigits) : "");
}

std::string TwoDigits(const std::string& digits) {
    return digits.size() < 2 ? std::string(2 - digits.size(), '0') + digits : digits;
}

}  // namespace

std::string ClockFileText(long double reading) {
    const std::string plain = RoundTripText(reading);
    const std::size_t point = plain.find('.');
    const std::string hours = plain.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : plain.substr(point + 1);
    if (fraction.size() < 2) fraction.resize(2, '0');
    const std::string minuteFraction = fraction.substr(2);
    // seconds = 0.minuteFraction × 60, exactly
    std::string product = TimesSmall(minuteFraction, 60);
    if (product.size() < minuteFraction.size())
        product.insert(0, minuteFraction.size() - product.size(), '0');
    const std::size_t wholeLen = product.size() - minuteFraction.size();
    const std::string secWhole = wholeLen == 0 ? "0" : product.substr(0, wholeLen);
    std::string secFraction = product.substr(wholeLen);
    while (!secFraction.empty() && secFraction.back() == '0') secFraction.pop_back();
    const std::string head = TwoDigits(hours) + ":" + fraction.substr(0, 2) + ":";
    // The fewest decimals of the seconds that read back to the same bits;
    // all of them always do.
    std::string text;
    for (std::size_t d = 0; d <= secFraction.size(); ++d) {
        const std::string seconds = RoundedDecimal(secWhole, secFraction, d);
        const std::size_t secPoint = seconds.find('.');
        text = head + TwoDigits(seconds.substr(0, secPoint)) +
               (secPoint == std::string::npos ? "" : seconds.substr(secPoint));
        const Result<long double> back = ReadClockText(text, "", ClockForms::Colons);
        if (back.ok && SameBitsL(back.value, reading)) break;
    }
    return text;
}

namespace {

constexpr long double DegreesPerHour = 15;
constexpr long double MinutesPerHour = 60;

const char* const RightAscensionForms =
    " ist keine Rektaszension; erwartet werden Grad (113.38) oder Stunden mit Einheiten "
    "(7h 33m 31s, 7h33,5m, 7,558h)";

// "7h 33m 31s": numbers each followed by its unit, h before m before s;
// only the last may have a fraction.
bool SplitHours(const std::string& t, long double parts[3], bool& fractionLast) {
    constexpr char Units[3] = {'h', 'm', 's'};
    std::size_t i = 0;
    int unit = -1;
    bool fraction = false;
    while (i < t.size()) {
        if (t[i] == ' ' || t[i] == '\t') {
            ++i;
            continue;
        }
        if (fraction) return false;  // a fraction only in the last part
        std::size_t j = i;
        while (j < t.size() && (IsDigitChar(t[j]) || t[j] == '.' || t[j] == ',')) ++j;
        if (j == i) return false;
        std::string number = t.substr(i, j - i);
        while (j < t.size() && t[j] == ' ') ++j;
        if (j >= t.size()) return false;
        const char u = static_cast<char>(std::tolower(static_cast<unsigned char>(t[j])));
        int k = 0;
        while (k < 3 && Units[k] != u) ++k;
        if (k == 3 || k <= unit || (unit < 0 && k != 0)) return false;
        for (char& c : number)
            if (c == ',') c = '.';
        if (number.find('.') != std::string::npos) fraction = true;
        long double v = 0;
        int32_t code = 0;
        TextToReal(number, v, code);
        if (code != 0 || !std::isfinite(v)) return false;
        parts[k] = v;
        unit = k;
        i = j + 1;
    }
    fractionLast = fraction;
    return unit >= 0;
}

}  // namespace

Result<long double> ReadRightAscensionText(const std::string& text, const std::string& shown) {
    using R = Result<long double>;
    const std::string t = TrimBlanks(text);
    if (t.find_first_of("hH") == std::string::npos)
        return ReadDegreesText(t, shown, RightAscensionRange, "die Rektaszension");
    long double parts[3] = {0, 0, 0};
    bool fraction = false;
    if (!SplitHours(t, parts, fraction)) return R::Fail(shown + RightAscensionForms);
    if (parts[1] >= MinutesPerHour || parts[2] >= MinutesPerHour)
        return R::Fail(shown + " ist keine Rektaszension; Minuten und Sekunden müssen unter 60 liegen");
    const long double hours = parts[0] + (parts[1] + parts[2] / 60) / MinutesPerHour;
    constexpr long double HoursPerDay = 24;
    if (hours > HoursPerDay)
        return R::Fail("die Rektaszension " + shown + " liegt nicht zwischen 0h und 24h");
    return R::Fine(hours * DegreesPerHour);
}

Result<long double> ReadDegreesText(const std::string& text, const std::string& shown,
                                    DegreeRange range, const char* what) {
    using R = Result<long double>;
    const R number = ReadNumberText(text, shown);
    if (!number.ok) return number;
    if (!InRange(number.value, range))
        return R::Fail(std::string(what) + " " + shown + " liegt nicht " + RangeText(range));
    return number;
}

std::string RoundTripText(long double value) {
    if (!std::isfinite(value)) return NumberText(value);
    constexpr int MaxDigits = std::numeric_limits<long double>::max_digits10;
    char text[64];
    std::string plain;
    for (int digits = 1; digits <= MaxDigits; ++digits) {
        const locale_t before = uselocale(CLocale());
        std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
        uselocale(before);
        plain = PlainDecimal(text);
        long double back = 0;
        int32_t code = 0;
        TextToReal(plain, back, code);
        if (code == 0 && SameBitsL(back, value)) return plain;
    }
    return plain;
}

namespace {
constexpr long double SecondsPerDay = 86400.0L;
constexpr long double CetOffsetDays = 1.0L / 24;  // CET is UT + 1 h all year
constexpr long double EffectChartSeconds = 25 * 3600.0L;
}  // namespace

CetInstant CetDateAndClock(long double jd) {
    // Days since the CET midnight before Julian day 0; whole days are dates.
    const long double cetDays = jd + 0.5L + CetOffsetDays;
    long double day = std::floor(cetDays);
    long long seconds = std::llround((cetDays - day) * SecondsPerDay);
    if (seconds >= 86400) {  // rounded up to the next midnight
        day = day + 1;
        seconds -= 86400;
    }
    // Noon CET of that day, as a Julian date (UT): safely inside the date.
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, day - CetOffsetDays);
    char c[32];
    std::snprintf(c, sizeof c, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return {DateText(date), c};
}

std::string InterestOutsideReason(long double jdStart, long double jdEnd, long double jdInterest) {
    const long double fromStart = std::round((jdInterest - jdStart) * SecondsPerDay);
    const long double span = std::round((jdEnd - jdStart) * SecondsPerDay);
    const long double reach = std::max(EffectChartSeconds, span);
    if (fromStart >= 0 && fromStart <= reach) return "";
    const CetInstant first = CetDateAndClock(jdStart);
    const CetInstant last = CetDateAndClock(jdStart + reach / SecondsPerDay);
    return "erlaubt ist der " + first.Date + ", " + first.Clock + " Uhr, bis zum " + last.Date +
           ", " + last.Clock + " Uhr (MEZ)";
}

std::string DurationText(long double seconds) {
    struct Unit { long double seconds; const char* one; const char* many; };
    constexpr Unit units[] = {{3600, "Stunde", "Stunden"}, {60, "Minute", "Minuten"},
                              {1, "Sekunde", "Sekunden"}};
    std::string text;
    long double rest = seconds;
    for (const Unit& u : units) {
        const long double count = std::floor(rest / u.seconds);
        rest -= count * u.seconds;
        if (count == 0) continue;
        text += (text.empty() ? "" : " ") + NumberText(count) + " " + (count == 1 ? u.one : u.many);
    }
    return text.empty() ? "0 Sekunden" : text;
}

std::string IntervalReason(long double jdStart, long double jdEnd) {
    const long double span = std::round((jdEnd - jdStart) * SecondsPerDay);
    const CetInstant start = CetDateAndClock(jdStart), end = CetDateAndClock(jdEnd);
    const std::string startText = start.Date + ", " + start.Clock + " Uhr";
    const std::string endText = end.Date + ", " + end.Clock + " Uhr";
    if (span == 0)
        return "Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt (" + startText +
               "); das Ende muss nach dem Anfang liegen";
    if (span < 0)
        return "das Ende des Bezugsintervalls (" + endText + ") liegt vor seinem Anfang (" +
               startText + "); sind Anfang und Ende vertauscht?";
    if (span < ShortestIntervalSeconds)
        return "das Bezugsintervall ist mit " + DurationText(span) +
               " zu kurz: es muss mindestens eine Stunde lang sein";
    if (span > LongestIntervalSeconds)
        return "das Bezugsintervall ist mit " + DurationText(span) +
               " zu lang: höchstens 120 Stunden";
    return "";
}

TCalDate NeighbourDate(const TCalDate& d, int days) {
    TCalDate n = d;
    if (days > 0) {
        if (d.Year == ReformYear && d.Month == ReformMonth && d.Day == LastJulianDay)
            return {FirstGregorianDay, ReformMonth, ReformYear};
        if (++n.Day > DaysOf(n.Month, n.Year)) {
            n.Day = 1;
            if (++n.Month > 12) {
                n.Month = 1;
                ++n.Year;
            }
        }
    } else if (days < 0) {
        if (d.Year == ReformYear && d.Month == ReformMonth && d.Day == FirstGregorianDay)
            return {LastJulianDay, ReformMonth, ReformYear};
        if (--n.Day < 1) {
            if (--n.Month < 1) {
                n.Month = 12;
                --n.Year;
            }
            n.Day = DaysOf(n.Month, n.Year);
        }
    }
    return n;
}

namespace {

// The zone after a clock: from the first letter, or from a sign after the
// first character ("21:17+02:00", "21:17 -05"). npos when there is none.
std::size_t ZoneStart(const std::string& t) {
    for (std::size_t i = 1; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (std::isalpha(c) || c == '+' || c == '-') return i;
    }
    return std::string::npos;
}

}  // namespace

Result<ZonedClock> ReadZonedClockText(const std::string& text, const std::string& shown,
                                      ClockForms forms) {
    using R = Result<ZonedClock>;
    const std::string t = TrimBlanks(text);
    ZonedClock z;
    z.offsetMinutes = CetOffsetMinutes;
    // A clock alone is CET, also one with a separator that looks like a sign.
    const Result<long double> whole = ReadClockText(t, shown, forms);
    const std::size_t at = ZoneStart(t);
    if (whole.ok || at == std::string::npos) {
        if (!whole.ok) return R::Fail(whole.message);
        z.reading = whole.value;
        return R::Fine(z);
    }
    const Result<long double> head = ReadClockText(TrimBlanks(t.substr(0, at)), shown, forms);
    if (!head.ok) return R::Fail(whole.message);
    const Result<int32_t> zone = ReadZoneText(t.substr(at), shown);
    if (!zone.ok)
        return R::Fail(shown + " ist keine Uhrzeit mit Zeitzone; als Zeitzone nach der Uhrzeit "
                               "sind MEZ, MESZ, UT oder +hh:mm erlaubt");
    z.reading = head.value;
    z.offsetMinutes = zone.value;
    z.zoneGiven = true;
    return R::Fine(z);
}

void ToCet(TCalDate& date, long double& reading, int32_t offsetMinutes) {
    if (offsetMinutes == CetOffsetMinutes) return;
    // The reading as hh:mm:ss.s… that gives its bits back; the shift is whole
    // minutes, so the seconds stay as they are and the new text is read as
    // if typed in CET.
    const std::string text = ClockFileText(reading);
    const int32_t hh = SmallNumber(text.substr(0, 2)), mm = SmallNumber(text.substr(3, 2));
    constexpr int32_t MinutesPerDay = 24 * 60;
    int32_t minutes = hh * 60 + mm + (CetOffsetMinutes - offsetMinutes);
    int days = 0;
    while (minutes < 0) {
        minutes += MinutesPerDay;
        --days;
    }
    while (minutes >= MinutesPerDay) {
        minutes -= MinutesPerDay;
        ++days;
    }
    char head[16];
    std::snprintf(head, sizeof head, "%02d:%02d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    const Result<long double> cet = ReadClockText(head + text.substr(5), "", ClockForms::Colons);
    if (!cet.ok) return;  // cannot happen: the seconds were valid and the head is
    reading = cet.value;
    for (; days > 0; --days) date = NeighbourDate(date, 1);
    for (; days < 0; ++days) date = NeighbourDate(date, -1);
}
