// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Observation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "study/InputChecks.h"
#include "study/NumberTexts.h"
#include "study/Directions.h"
#include "study/TextCodec.h"

Observation DefaultObservation() {
    Observation o;
    o.LatDeg = 48.93L;
    o.LonDeg = 8.95L;
    o.StartDate = {26, 12, 2015};
    o.StartClock = 21.172L;
    o.EndDate = {27, 12, 2015};
    o.EndClock = 22.119L;
    o.InterestDate = {27, 12, 2015};
    o.InterestClock = 7.113L;
    o.Measured1 = {0, 113.38L, 16.67L};
    o.Measured2 = {0, 127.67L, 14.57L};
    o.Measured3 = {0, 117.87L, 15.84L};

    o.LatText = "48.93";
    o.LonText = "8.95";
    o.StartDayText = "26";
    o.StartMonthText = "12";
    o.StartYearText = "2015";
    o.StartClockText = "21.172";
    o.EndDayText = "27";
    o.EndMonthText = "12";
    o.EndYearText = "2015";
    o.EndClockText = "22.119";
    o.InterestDayText = "27";
    o.InterestMonthText = "12";
    o.InterestYearText = "2015";
    o.InterestClockText = "7.113";
    o.Ra1Text = "113.38";
    o.Dec1Text = "16.67";
    o.Ra2Text = "127.67";
    o.Dec2Text = "14.57";
    o.Ra3Text = "117.87";
    o.Dec3Text = "15.84";
    o.MeasurementFileName = "MesswerteMondparallaxe.csv";
    return o;
}

ObservingSite SiteFromDegrees(long double latDeg, long double lonDeg) {
    ObservingSite s;
    s.Site.Lat = latDeg * RadPerDeg;
    s.Site.Lon = lonDeg * RadPerDeg;
    SiteFactors(s.RhoSinLat, s.RhoCosLat, s.Site.Lat);
    s.SinLat = std::sin(s.Site.Lat);
    s.CosLat = std::cos(s.Site.Lat);
    return s;
}

namespace {

constexpr int FileLines = 13;
// The optional line that names the equinox of the computed positions.
constexpr int FrameLine = 14;
// Only the first 13 lines matter; a file that does not finish them within
// this many bytes is not a measurement file.
constexpr std::size_t MaxFileBytes = 1 << 20;

// How many bytes at `at` form a blank: a space, a tab, or a no-break space
// (U+00A0, which spreadsheets put after numbers; a Windows-1252 A0 byte has
// become it by then). 0 for anything else.
constexpr char NoBreakSpace[] = "\xC2\xA0";
std::size_t BlankAt(const std::string& s, std::size_t at) {
    if (s[at] == ' ' || s[at] == '\t') return 1;
    return s.compare(at, 2, NoBreakSpace) == 0 ? 2 : 0;
}
std::size_t BlankBefore(const std::string& s, std::size_t end) {
    if (s[end - 1] == ' ' || s[end - 1] == '\t') return 1;
    return end >= 2 && s.compare(end - 2, 2, NoBreakSpace) == 0 ? 2 : 0;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size(), n = 0;
    while (a < b && (n = BlankAt(s, a)) > 0) a += n;
    while (b > a && (n = BlankBefore(s, b)) > 0) b -= n;
    return s.substr(a, b - a);
}

// Spreadsheets write every row with the same number of columns, so a line
// may end in empty fields ("48.93;8.95;;"); those are dropped.
std::string TrimTrailingEmptyFields(const std::string& s) {
    std::size_t b = s.size(), n = 0;
    while (b > 0 && (s[b - 1] == ';' || (n = BlankBefore(s, b)) > 0)) b -= s[b - 1] == ';' ? 1 : n;
    return s.substr(0, b);
}

// The found text as a message shows it: control characters made visible,
// long texts shortened at a character boundary.
std::string Quote(const std::string& s, std::size_t maxShown = 40) {
    std::string out = "\"";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool startsCharacter = (c & 0xC0) != 0x80;
        if (startsCharacter && shown == maxShown) {
            out += "...";
            break;
        }
        if (startsCharacter) ++shown;
        out += (c < 0x20 || c == 0x7F) ? '?' : s[i];
    }
    return out + "\"";
}

// A file name is shown whole, with control characters and bytes that are no
// UTF-8 as \xNN.
std::string QuoteName(const std::string& name) { return "\"" + ShownText(name) + "\""; }

// A file of NUL bytes (a disk image, a file cut off by a crash) is neither
// text nor UTF-16, whose Latin letters leave every other byte non-zero.
bool MostlyNul(const std::string& text) {
    constexpr std::size_t Sample = 512;
    const std::size_t n = std::min(text.size(), Sample);
    if (n < 4) return false;
    const std::size_t nul = static_cast<std::size_t>(std::count(text.begin(), text.begin() + n, '\0'));
    return 4 * nul > 3 * n;
}

// UTF-16 without a byte order mark: in text of Latin letters and digits
// every other byte is 0.
bool LooksLikeUtf16(const std::string& text) {
    constexpr std::size_t Sample = 512;
    const std::size_t pairs = std::min(text.size(), Sample) / 2;
    if (pairs < 2) return false;
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        zeroEven += text[2 * k] == '\0';
        zeroOdd += text[2 * k + 1] == '\0';
    }
    return 2 * zeroEven > pairs || 2 * zeroOdd > pairs;
}

Outcome ReadFileLines(const std::string& name, std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    if (name.empty()) return Outcome::Fail("Es wurde kein Dateiname angegeben.");
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(name), ec);
    if (ec == std::errc::too_many_symbolic_link_levels)
        return Outcome::Fail(QuoteName(name) + " verweist im Kreis auf sich selbst.");
    if (ec == std::errc::permission_denied)
        return Outcome::Fail("Auf " + QuoteName(name) +
                             " lässt sich nicht zugreifen; für einen der Ordner davor fehlt die "
                             "Berechtigung.");
    if (ec == std::errc::filename_too_long)
        return Outcome::Fail("Der Name " + QuoteName(name) + " ist zu lang.");
    if (!fs::exists(st)) return Outcome::Fail("Die Datei " + QuoteName(name) + " gibt es nicht.");
    if (fs::is_directory(st))
        return Outcome::Fail(QuoteName(name) + " ist ein Verzeichnis, keine Datei mit Messwerten.");
    if (ec || !fs::is_regular_file(st))
        return Outcome::Fail(QuoteName(name) + " ist keine gewöhnliche Datei mit Messwerten.");

    std::ifstream in(name, std::ios::binary);
    if (!in)
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " lässt sich nicht öffnen; fehlt die Leseberechtigung?");
    // Read in pieces, so that a small file costs a small buffer; one byte
    // more than the limit tells a file of exactly the limit from a longer one.
    constexpr std::size_t Piece = 1 << 16;
    std::string text;
    while (in && text.size() <= MaxFileBytes) {
        const std::size_t had = text.size();
        text.resize(had + std::min(Piece, MaxFileBytes + 1 - had));
        in.read(&text[had], static_cast<std::streamsize>(text.size() - had));
        text.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return Outcome::Fail("Beim Lesen der Datei " + QuoteName(name) + " ist ein Fehler aufgetreten.");
    const bool wholeFile = text.size() <= MaxFileBytes;
    text.resize(std::min(text.size(), MaxFileBytes));

    if (MostlyNul(text))
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " besteht aus Nullbytes; sie ist keine Textdatei mit Messwerten.");
    const bool bom16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                            (text[0] == '\xFE' && text[1] == '\xFF'));
    if (bom16 || LooksLikeUtf16(text))
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " ist in UTF-16 gespeichert; bitte als CSV-Datei "
                             "(Trennzeichen Semikolon) in UTF-8 oder ANSI speichern.");
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    // Line ends are the same bytes in both encodings; the encoding is judged
    // on the lines that are read, not on a cut-off rest.
    std::size_t terminated = 0;
    lines = SplitLines(text, FrameLine, terminated);
    if (!wholeFile && terminated < FileLines)
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " ist zu groß für eine Datei mit Messwerten (13 Zeilen).");
    bool utf8 = true;
    for (const std::string& line : lines) utf8 = utf8 && IsUtf8(line);
    if (!utf8)
        for (std::string& line : lines) line = Windows1252ToUtf8(line);
    return Outcome::Fine();
}

// TextToReal puts an overflow at the number's first digit (or its point);
// a text that is no number fails there only when something else stands
// there.
bool TooLargeAt(const std::string& field, int32_t code) {
    std::size_t m = 0;
    if (m < field.size() && (field[m] == '+' || field[m] == '-')) ++m;
    return code >= 1 && static_cast<std::size_t>(code - 1) == m && m < field.size() &&
           (std::isdigit(static_cast<unsigned char>(field[m])) || field[m] == '.');
}

Outcome ParseRealField(const std::string& rawField, const char* which, long double& value) {
    const std::string field = Trim(rawField);
    const std::string head = std::string(which) + " Feld";
    if (field.empty()) return Outcome::Fail(head + ": leer; erwartet wird eine Zahl");
    long double v = 0;
    int32_t code = 0;
    TextToReal(field, v, code);
    if (code != 0 && TooLargeAt(field, code))
        return Outcome::Fail(head + ": " + Quote(field) + " ist zu groß");
    if (code != 0) {
        std::string why = head + ": " + Quote(field) + " ist keine Zahl";
        if (field.find(',') != std::string::npos) why += ", bitte Dezimalpunkt verwenden";
        else if (field.find(';') != std::string::npos)
            why += "; die Zeile darf nur zwei durch \";\" getrennte Felder haben";
        return Outcome::Fail(why);
    }
    if (!std::isfinite(v)) return Outcome::Fail(head + ": " + Quote(field) + " ist zu groß");
    value = v;
    return Outcome::Fine();
}

// The first ";" separates the fields; further ";" stay in the second one.
bool SplitFields(const std::string& line, std::string& first, std::string& second) {
    const std::size_t cut = line.find(';');
    if (cut == std::string::npos) return false;
    first = line.substr(0, cut);
    second = TrimTrailingEmptyFields(line.substr(cut + 1));
    return true;
}

Outcome NoSemicolon(const std::string& line) {
    if (Trim(line).empty())
        return Outcome::Fail("leer; erwartet werden zwei durch \";\" getrennte Felder");
    return Outcome::Fail("kein \";\" gefunden, erwartet werden zwei durch \";\" getrennte Felder, "
                         "gefunden: " + Quote(line));
}

// The characters of a field, each as its UTF-8 bytes: a separator column
// may hold any one character, also one of several bytes ("26·12·2015").
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (chars.empty() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            chars.emplace_back();
        chars.back() += s[i];
    }
    return chars;
}

// Characters first .. first + count - 1 (0-based) joined again.
std::string Columns(const std::vector<std::string>& chars, std::size_t first, std::size_t count) {
    std::string piece;
    for (std::size_t k = first; k < first + count; ++k) piece += chars[k];
    return piece;
}

bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// Columns first .. first + count - 1 as a number of plain decimal digits:
// no sign, no blank, no "$" or "x" of a hexadecimal number.
bool ColumnsToInt(const std::vector<std::string>& chars, std::size_t first, std::size_t count,
                  int32_t& value) {
    int32_t v = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        if (!IsDigit(chars[k])) return false;
        v = v * 10 + (chars[k][0] - '0');
    }
    value = v;
    return true;
}

// A separator column holds anything but a digit, which would make two
// numbers one.
bool IsSeparator(const std::vector<std::string>& chars, std::size_t at) {
    return !IsDigit(chars[at]);
}

}  // namespace

namespace detail {

Outcome ParseRealPair(const std::string& line, long double& first, long double& second) {
    std::string a, b;
    if (!SplitFields(line, a, b)) return NoSemicolon(line);
    long double x = 0, y = 0;
    Outcome r = ParseRealField(a, "1.", x);
    if (!r.ok) return r;
    r = ParseRealField(b, "2.", y);
    if (!r.ok) return r;
    first = x;
    second = y;
    return Outcome::Fine();
}

Outcome ParseDateField(const std::string& rawField, std::string& dayText, std::string& monthText,
                       std::string& yearText, TCalDate& date) {
    const std::string field = Trim(rawField);
    if (field.empty()) return Outcome::Fail("leer; erwartet wird ein Datum der Form TT.MM.JJJJ");
    const std::string bad = Quote(field) + " ist kein Datum der Form TT.MM.JJJJ";
    const std::vector<std::string> chars = Characters(field);
    if (chars.size() != 10) return Outcome::Fail(bad);
    TCalDate d{};
    if (!ColumnsToInt(chars, 0, 2, d.Day) || !IsSeparator(chars, 2) ||
        !ColumnsToInt(chars, 3, 2, d.Month) || !IsSeparator(chars, 5) ||
        !ColumnsToInt(chars, 6, 4, d.Year))
        return Outcome::Fail(bad);
    const std::string reason = MissingDateReason(d);
    if (!reason.empty())
        return Outcome::Fail("den " + DateText(d) + " gibt es nicht (" + reason + ")");
    const std::string day = Columns(chars, 0, 2), month = Columns(chars, 3, 2),
                      year = Columns(chars, 6, 4);
    dayText = day;
    monthText = month;
    yearText = year;
    date = d;
    return Outcome::Fine();
}

Outcome ParseClockField(const std::string& rawField, std::string& clockText, long double& clock) {
    const std::string field = Trim(rawField);
    if (field.empty()) return Outcome::Fail("leer; erwartet wird eine Uhrzeit der Form hh:mm:ss");
    const std::string bad = Quote(field) + " ist keine Uhrzeit der Form hh:mm:ss";
    const std::vector<std::string> chars = Characters(field);
    // Spreadsheets write the hours before ten with one digit: 7:11:18.
    if (chars.size() != 8 && chars.size() != 7) return Outcome::Fail(bad);
    const std::size_t h = chars.size() - 6;  // digits of the hours
    int32_t hh = 0, mm = 0, ss = 0;
    if (!ColumnsToInt(chars, 0, h, hh) || !IsSeparator(chars, h) ||
        !ColumnsToInt(chars, h + 1, 2, mm) || !IsSeparator(chars, h + 3) ||
        !ColumnsToInt(chars, h + 4, 2, ss))
        return Outcome::Fail(bad);
    if (hh > 24 || mm > 59 || ss > 59 || (hh == 24 && mm + ss > 0))
        return Outcome::Fail(Quote(field) +
                             " ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
                             "Minuten und Sekunden unter 60");
    const long double hours = static_cast<long double>(hh) +
                              (static_cast<long double>(mm) + static_cast<long double>(ss) / 60) / 60;
    clock = HoursToHm(hours);
    clockText = FormatReal(clock, 2.3L);
    return Outcome::Fine();
}

}  // namespace detail

namespace {

Outcome ParseInstantLine(const std::string& line, std::string& dayText, std::string& monthText,
                         std::string& yearText, std::string& clockText, TCalDate& date,
                         long double& clock) {
    std::string a, b;
    if (!SplitFields(line, a, b)) return NoSemicolon(line);
    Outcome r = detail::ParseDateField(a, dayText, monthText, yearText, date);
    if (!r.ok) return Outcome::Fail("1. Feld: " + r.message);
    r = detail::ParseClockField(b, clockText, clock);
    if (!r.ok) return Outcome::Fail("2. Feld: " + r.message);
    return Outcome::Fine();
}

struct FieldRange {
    DegreeRange range;
    const char* what;  // "die geographische Breite"
};
constexpr FieldRange SiteFields[2] = {{LatitudeRange, "die geographische Breite"},
                                      {LongitudeRange, "die geographische Länge"}};
constexpr FieldRange PositionFields[2] = {{RightAscensionRange, "die Rektaszension"},
                                          {DeclinationRange, "die Deklination"}};

// A pair of numbers within their ranges, each with the text the dialogue
// offers later: the field as the file has it, without the blanks around it.
Outcome ReadRealPair(const std::string& line, const FieldRange (&ranges)[2], long double& first,
                     std::string& firstText, long double& second, std::string& secondText) {
    long double x = 0, y = 0;
    Outcome r = detail::ParseRealPair(line, x, y);
    if (!r.ok) return r;
    std::string a, b;
    SplitFields(line, a, b);
    const long double values[2] = {x, y};
    const std::string texts[2] = {Trim(a), Trim(b)};
    for (int k = 0; k < 2; ++k)
        if (!InRange(values[k], ranges[k].range))
            return Outcome::Fail(std::to_string(k + 1) + ". Feld: " + ranges[k].what + " " +
                                 Quote(texts[k]) + " liegt nicht " + RangeText(ranges[k].range));
    first = x;
    second = y;
    firstText = texts[0];
    secondText = texts[1];
    return r;
}

// "Zeile 4, 1. Feld: ..." for a field, "Zeile 4: ..." for the line as a whole.
bool SameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// "Aequinoktium;J2000" or "Aequinoktium;Datum"; a line that does not begin
// with that word is no statement of the frame and leaves it as it is.
Outcome ReadFrameLine(const std::string& line, Equinox& frame) {
    std::string a, b;
    if (!SplitFields(line, a, b) || !SameLetters(Trim(a), "Aequinoktium")) return Outcome::Fine();
    const std::string value = Trim(b);
    if (SameLetters(value, "J2000")) {
        frame = Equinox::J2000;
    } else if (SameLetters(value, "Datum")) {
        frame = Equinox::OfDate;
    } else {
        return Outcome::Fail("2. Feld: " + Quote(value) +
                             " ist kein Äquinoktium; erwartet wird J2000 oder Datum");
    }
    return Outcome::Fine();
}

// The instant of interest of line 7 within the time the effect chart shows.
// Instants the calendar cannot carry are left to the computation to name.
Outcome CheckInterestInstant(const Observation& o) {
    const long double start = JulianDate(o.StartDate, o.StartClock);
    const long double end = JulianDate(o.EndDate, o.EndClock);
    const long double interest = JulianDate(o.InterestDate, o.InterestClock);
    for (long double jd : {start, end, interest})
        if (!(jd >= 0 && jd <= 2.0e9L)) return Outcome::Fine();
    const std::string reason = InterestOutsideReason(start, end, interest);
    if (reason.empty()) return Outcome::Fine();
    const CetInstant at = CetDateAndClock(interest);
    return Outcome::Fail("der interessierende Zeitpunkt " + at.Date + ", " + at.Clock +
                         " Uhr, liegt außerhalb der Zeit, die das Parallaxe-Effekt-Diagramm "
                         "zeigt; " + reason + ".");
}

std::string AtLine(int lineNumber, const Outcome& r) {
    const bool aboutField = r.message.size() > 7 && r.message.compare(1, 6, ". Feld") == 0;
    return "Zeile " + std::to_string(lineNumber) + (aboutField ? ", " : ": ") + r.message;
}

}  // namespace

Result<Observation> ReadMeasurementFile(const std::string& name) {
    std::vector<std::string> lines;
    Outcome r = ReadFileLines(name, lines);
    if (!r.ok) return Result<Observation>::Fail(r);
    if (lines.size() < FileLines)
        return Result<Observation>::Fail(
            "Zeile " + std::to_string(lines.size() + 1) + " fehlt: die Datei " + QuoteName(name) +
            " hat nur " + std::to_string(lines.size()) + (lines.size() == 1 ? " Zeile" : " Zeilen") +
            ", erwartet werden 13.");
    auto line = [&lines](int n) -> const std::string& { return lines[n - 1]; };
    auto fail = [](int n, const Outcome& why) { return Result<Observation>::Fail(AtLine(n, why)); };

    Observation o;
    if (!(r = ReadRealPair(line(4), SiteFields, o.LatDeg, o.LatText, o.LonDeg, o.LonText)).ok)
        return fail(4, r);
    if (!(r = ParseInstantLine(line(6), o.StartDayText, o.StartMonthText, o.StartYearText,
                                o.StartClockText, o.StartDate, o.StartClock)).ok)
        return fail(6, r);
    if (!(r = ParseInstantLine(line(7), o.InterestDayText, o.InterestMonthText,
                                o.InterestYearText, o.InterestClockText, o.InterestDate,
                                o.InterestClock)).ok)
        return fail(7, r);
    if (!(r = ParseInstantLine(line(8), o.EndDayText, o.EndMonthText, o.EndYearText,
                                o.EndClockText, o.EndDate, o.EndClock)).ok)
        return fail(8, r);
    // Lines 11 to 13 follow the instants in time order: start, interest, end.
    if (!(r = ReadRealPair(line(11), PositionFields, o.Measured1.Lon, o.Ra1Text, o.Measured1.Lat, o.Dec1Text)).ok)
        return fail(11, r);
    if (!(r = ReadRealPair(line(12), PositionFields, o.Measured3.Lon, o.Ra3Text, o.Measured3.Lat, o.Dec3Text)).ok)
        return fail(12, r);
    if (!(r = ReadRealPair(line(13), PositionFields, o.Measured2.Lon, o.Ra2Text, o.Measured2.Lat, o.Dec2Text)).ok)
        return fail(13, r);
    // The interval's ends are measured in lines 11 and 13.
    switch (CompareDirections(o.Measured1, o.Measured2)) {
        case PairDirections::Same:
            return Result<Observation>::Fail(
                "Zeilen 11 und 13: die gemessenen Mondpositionen am Anfang und am Ende des "
                "Bezugsintervalls haben dieselbe Richtung; bitte zwei verschiedene Positionen "
                "eintragen.");
        case PairDirections::Opposite:
            return Result<Observation>::Fail(
                "Zeilen 11 und 13: die gemessenen Mondpositionen am Anfang und am Ende des "
                "Bezugsintervalls liegen einander genau gegenüber; bitte zwei Positionen "
                "eintragen, zwischen denen der Mond nur ein Stück seiner Bahn zurücklegt.");
        case PairDirections::Distinct: break;
    }
    if (!(r = CheckInterestInstant(o)).ok) return fail(7, r);
    if (lines.size() >= FrameLine && !(r = ReadFrameLine(line(FrameLine), o.Frame)).ok)
        return fail(FrameLine, r);
    o.MeasurementFileName = name;
    return Result<Observation>::Fine(o);
}
