#include "app/Observation.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/DriverState.h"
#include "framework/NumberTexts.h"
#include "framework/ProgramNames.h"

// After ReadMeasurementFile, Site holds radians. SinLat, CosLat, RhoSinLat and RhoCosLat are
// derived from Site.Lat and are refreshed together with it.
TSite Site{};
long double SinLat = 0, CosLat = 0, RhoSinLat = 0, RhoCosLat = 0;
TCalDate StartDate{}, EndDate{}, InterestDate{};
long double StartClock = 0, EndClock = 0, InterestClock = 0;
TPolar Measured1{}, Measured2{}, Measured3{};

std::string LatText, LonText;
std::string StartDayText, StartMonthText, StartYearText, StartClockText;
std::string EndDayText, EndMonthText, EndYearText, EndClockText;
std::string InterestDayText, InterestMonthText, InterestYearText, InterestClockText;
std::string Ra1Text, Dec1Text, Ra2Text, Dec2Text, Ra3Text, Dec3Text;
std::string MeasurementFileName;

// Called by SetDefaults whenever it is set.
void (*InitPaletteHook)() = nullptr;

// Only the field texts and program settings are set here. Site, the dates and the measured
// positions keep their previous values until a file is read. ShotCounter goes back to zero.
void SetDefaults() {
    TitleFileName = ProgramName + ".txt";
    ShotPrefix = ProgramName;
    if (InitPaletteHook) InitPaletteHook();

    LatText = "48.93";
    LonText = "8.95";
    StartDayText = "26";
    StartMonthText = "12";
    StartYearText = "2015";
    StartClockText = "21.172";
    EndDayText = "27";
    EndMonthText = "12";
    EndYearText = "2015";
    EndClockText = "22.119";
    InterestDayText = "27";
    InterestMonthText = "12";
    InterestYearText = "2015";
    InterestClockText = "7.113";
    Ra1Text = "113.38";
    Dec1Text = "16.67";
    Ra2Text = "127.67";
    Dec2Text = "14.57";
    Ra3Text = "117.87";
    Dec3Text = "15.84";
    MeasurementFileName = "MesswerteMondparallaxe.csv";

    UseFileAnswer = "j";
    DefaultsDone = true;
    ShotCounter = 0;
}

namespace {

// Lines counted by SplitLines; anything after the thirteenth line is never read.
constexpr int FileLines = 13;
// Only the first 13 lines matter; a file that does not finish them within
// this many bytes is not a measurement file.
constexpr std::size_t MaxFileBytes = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are removed; line ends are already gone after SplitLines.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Spreadsheets write every row with the same number of columns, so a line
// may end in empty fields ("48.93;8.95;;"); those are dropped.
std::string TrimTrailingEmptyFields(const std::string& s) {
    std::size_t b = s.size();
    while (b > 0 && (IsBlank(s[b - 1]) || s[b - 1] == ';')) --b;
    return s.substr(0, b);
}

// The found text as a message shows it: control characters made visible,
// long texts shortened at a character boundary.
std::string Quote(const std::string& s, std::size_t maxShown = 40) {
    std::string out = "\"";
    std::size_t shown = 0;
    // Characters are counted by their lead bytes (any byte not of the form 10xxxxxx). The cut
    // falls before the lead byte of character maxShown + 1, so no character is split. Each control
    // byte is replaced by '?'.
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

// A limit of npos never shortens, so file names are shown whole.
std::string QuoteName(const std::string& name) { return Quote(name, std::string::npos); }

// Checks that each lead byte is in C2–DF, E0–EF or F0–F4 and is followed by that many bytes of the
// form 10xxxxxx. A stray continuation byte, or a C0, C1 or F5+ byte, fails.
bool IsUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int follow;
        if (c < 0x80) follow = 0;
        else if (c >= 0xC2 && c <= 0xDF) follow = 1;
        else if (c >= 0xE0 && c <= 0xEF) follow = 2;
        else if (c >= 0xF0 && c <= 0xF4) follow = 3;
        else return false;
        // A sequence cut off at the end fails: a lone trailing 0xC3 leaves 1 byte, which is not
        // more than follow = 1.
        if (s.size() - i <= static_cast<std::size_t>(follow)) return false;
        for (int k = 1; k <= follow; ++k) {
            unsigned char f = static_cast<unsigned char>(s[i + k]);
            if ((f & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

// Writes one to three bytes, which covers every code point below 0x10000 and so every value
// Windows1252ToUtf8 passes in.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Spreadsheets on German Windows save "CSV" in Windows-1252.
std::string Windows1252ToUtf8(const std::string& s) {
    static constexpr unsigned High[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        unsigned c = static_cast<unsigned char>(ch);
        // Only bytes 0x80–0x9F go through the table. Every other byte keeps its value as the code
        // point: 0xE4 becomes U+00E4, written as C3 A4.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? High[c - 0x80] : c);
    }
    return out;
}

// CR LF, LF and a lone CR all end a line; a last line needs no line end.
std::vector<std::string> SplitLines(const std::string& text, std::size_t& terminated) {
    std::vector<std::string> lines;
    terminated = 0;
    std::size_t start = 0, i = 0;
    // Stops once 13 lines are collected. terminated counts only lines that ended in a line end.
    while (i < text.size() && lines.size() < FileLines) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            ++terminated;
            // CR LF is one line end, not an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A last piece without a line end still counts as a line, but not toward terminated.
    // "a\r\nb\rc" gives a, b and c with terminated = 2.
    if (lines.size() < FileLines && start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

Outcome ReadFileLines(const std::string& name, std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    if (name.empty()) return Outcome::Fail("Es wurde kein Dateiname angegeben.");
    std::error_code ec;
    // fs::status follows links, so a link to a measurement file is read like the file itself.
    const fs::file_status st = fs::status(fs::path(name), ec);
    if (!fs::exists(st)) return Outcome::Fail("Die Datei " + QuoteName(name) + " gibt es nicht.");
    if (fs::is_directory(st))
        return Outcome::Fail(QuoteName(name) + " ist ein Verzeichnis, keine Datei mit Messwerten.");
    // Covers devices, pipes and sockets, and any status error not caught above.
    if (ec || !fs::is_regular_file(st))
        return Outcome::Fail(QuoteName(name) + " ist keine gewöhnliche Datei mit Messwerten.");

    std::ifstream in(name, std::ios::binary);
    if (!in)
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " lässt sich nicht öffnen; fehlt die Leseberechtigung?");
    // At most 1 MiB is read. wholeFile is true only when the read reached the end before the
    // buffer was full.
    std::string text(MaxFileBytes, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (in.bad())
        return Outcome::Fail("Beim Lesen der Datei " + QuoteName(name) + " ist ein Fehler aufgetreten.");
    const bool wholeFile = in.eof();
    text.resize(static_cast<std::size_t>(in.gcount()));

    // Both UTF-16 byte order marks are rejected, since every later step works on 8-bit text.
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                             (text[0] == '\xFE' && text[1] == '\xFF')))
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " ist in UTF-16 gespeichert; bitte als CSV-Datei "
                             "(Trennzeichen Semikolon) speichern.");
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    // Line ends are the same bytes in both encodings; the encoding is judged
    // on the lines that are read, not on a cut-off rest.
    std::size_t terminated = 0;
    lines = SplitLines(text, terminated);
    // A file read only in part is still accepted when all 13 lines, with their line ends, lie in
    // the first MiB.
    if (!wholeFile && terminated < FileLines)
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " ist zu groß für eine Datei mit Messwerten (13 Zeilen).");
    // One line that is not valid UTF-8 is enough to reinterpret all 13 lines as Windows-1252.
    bool utf8 = true;
    for (const std::string& line : lines) utf8 = utf8 && IsUtf8(line);
    if (!utf8)
        for (std::string& line : lines) line = Windows1252ToUtf8(line);
    return Outcome::Fine();
}

Outcome ParseRealField(const std::string& rawField, const char* which, long double& value) {
    const std::string field = Trim(rawField);
    // which is "1." or "2.". The resulting "1. Feld" or "2. Feld" is what AtLine looks for to join
    // with a comma.
    const std::string head = std::string(which) + " Feld";
    if (field.empty()) return Outcome::Fail(head + ": leer; erwartet wird eine Zahl");
    long double v = 0;
    int32_t code = 0;
    TextToReal(field, v, code);
    // A nonzero code from TextToReal means the text is not a number. A comma points to a decimal
    // comma. A semicolon can only be present in the second field, where SplitFields leaves further
    // semicolons.
    if (code != 0) {
        std::string why = head + ": " + Quote(field) + " ist keine Zahl";
        if (field.find(',') != std::string::npos) why += ", bitte Dezimalpunkt verwenden";
        else if (field.find(';') != std::string::npos)
            why += "; die Zeile darf nur zwei durch \";\" getrennte Felder haben";
        return Outcome::Fail(why);
    }
    // Infinities and NaN are rejected, so only finite values reach the globals.
    if (!std::isfinite(v)) return Outcome::Fail(head + ": " + Quote(field) + " ist zu groß");
    value = v;
    return Outcome::Fine();
}

// The first ";" separates the fields; further ";" stay in the second one.
bool SplitFields(const std::string& line, std::string& first, std::string& second) {
    // "48.93;8.95;x" gives "48.93" and "8.95;x"; the second then fails with the semicolon hint.
    const std::size_t cut = line.find(';');
    if (cut == std::string::npos) return false;
    first = line.substr(0, cut);
    second = TrimTrailingEmptyFields(line.substr(cut + 1));
    return true;
}

Outcome NoSemicolon(const std::string& line) {
    // A blank line gets its own message; otherwise the line found is quoted.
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
        // Each continuation byte joins the character before it. In "26·12·2015" the middle dot
        // takes two bytes, so the field has 10 characters in 12 bytes.
        if (chars.empty() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            chars.emplace_back();
        chars.back() += s[i];
    }
    return chars;
}

// Characters first .. first + count - 1 (0-based) joined again.
std::string Columns(const std::vector<std::string>& chars, std::size_t first, std::size_t count) {
    std::string piece;
    // The caller guarantees first + count ≤ chars.size(): 10 characters for a date, 8 for a clock.
    for (std::size_t k = first; k < first + count; ++k) piece += chars[k];
    return piece;
}

// A column piece converted as an integer; the whole piece must be a number.
bool PieceToInt(const std::string& piece, int32_t& value) {
    int32_t code = 0;
    int32_t v = 0;
    // An empty piece is rejected before TextToInt sees it.
    if (piece.empty()) return false;
    TextToInt(piece, v, code);
    if (code != 0) return false;
    value = v;
    return true;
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
    // The outputs change only when both fields parse.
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
    // The layout is fixed: columns 0–1 day, 3–4 month, 6–9 year. Columns 2 and 5 may hold any
    // character and are not checked. The ranges of day and month are not checked here either.
    if (chars.size() != 10) return Outcome::Fail(bad);
    const std::string day = Columns(chars, 0, 2), month = Columns(chars, 3, 2),
                      year = Columns(chars, 6, 4);
    TCalDate d{};
    if (!PieceToInt(day, d.Day) || !PieceToInt(month, d.Month) || !PieceToInt(year, d.Year))
        return Outcome::Fail(bad);
    // The texts are the column pieces as written, so "05" stays "05".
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
    // Same fixed layout as a date: hh in columns 0–1, mm in 3–4, ss in 6–7, with any separators in
    // columns 2 and 5. For example, 21:10:19 gives 21 + (10 + 19/60)/60 ≈ 21.1719 hours before
    // HoursToHm.
    if (chars.size() != 8) return Outcome::Fail(bad);
    int32_t hh = 0, mm = 0, ss = 0;
    if (!PieceToInt(Columns(chars, 0, 2), hh) || !PieceToInt(Columns(chars, 3, 2), mm) ||
        !PieceToInt(Columns(chars, 6, 2), ss))
        return Outcome::Fail(bad);
    const long double hours = static_cast<long double>(hh) +
                              (static_cast<long double>(mm) + static_cast<long double>(ss) / 60) / 60;
    clock = HoursToHm(hours);
    // The stored text is formatted from the converted clock, not taken from the field.
    clockText = FormatReal(clock, 2.3L);
    return Outcome::Fine();
}

}  // namespace detail

namespace {

// One instant line held apart from the globals until the whole file has passed.
struct FileInstant {
    std::string day, month, year, clockText;
    TCalDate date{};
    long double clock = 0;
};

Outcome ParseInstantLine(const std::string& line, FileInstant& instant) {
    std::string a, b;
    if (!SplitFields(line, a, b)) return NoSemicolon(line);
    Outcome r = detail::ParseDateField(a, instant.day, instant.month, instant.year, instant.date);
    // The field prefix lets AtLine produce "Zeile 6, 1. Feld: …".
    if (!r.ok) return Outcome::Fail("1. Feld: " + r.message);
    r = detail::ParseClockField(b, instant.clockText, instant.clock);
    if (!r.ok) return Outcome::Fail("2. Feld: " + r.message);
    return Outcome::Fine();
}

// "Zeile 4, 1. Feld: ..." for a field, "Zeile 4: ..." for the line as a whole.
Outcome AtLine(int lineNumber, const Outcome& r) {
    // Looks for ". Feld" at characters 1 to 6, that is, a message starting "1. Feld" or "2. Feld".
    // Any other message is about the whole line and gets a colon.
    const bool aboutField = r.message.size() > 7 && r.message.compare(1, 6, ". Feld") == 0;
    return Outcome::Fail("Zeile " + std::to_string(lineNumber) + (aboutField ? ", " : ": ") +
                         r.message);
}

}  // namespace

Outcome ReadMeasurementFile(const std::string& name) {
    std::vector<std::string> lines;
    Outcome r = ReadFileLines(name, lines);
    if (!r.ok) return r;
    // A file of 10 lines reports "Zeile 11 fehlt".
    if (lines.size() < FileLines)
        return Outcome::Fail("Zeile " + std::to_string(lines.size() + 1) + " fehlt: die Datei " +
                             QuoteName(name) + " hat nur " + std::to_string(lines.size()) +
                             " Zeilen, erwartet werden 13.");
    auto line = [&lines](int n) -> const std::string& { return lines[n - 1]; };

    // Everything goes into locals first: a file that fails changes nothing.
    long double latDeg = 0, lonDeg = 0;
    // The lines are checked in file order, so the first bad line is the one reported.
    if (!(r = detail::ParseRealPair(line(4), latDeg, lonDeg)).ok) return AtLine(4, r);
    FileInstant start, interest, end;
    if (!(r = ParseInstantLine(line(6), start)).ok) return AtLine(6, r);
    if (!(r = ParseInstantLine(line(7), interest)).ok) return AtLine(7, r);
    if (!(r = ParseInstantLine(line(8), end)).ok) return AtLine(8, r);
    long double ra1 = 0, dec1 = 0, ra3 = 0, dec3 = 0, ra2 = 0, dec2 = 0;
    if (!(r = detail::ParseRealPair(line(11), ra1, dec1)).ok) return AtLine(11, r);
    if (!(r = detail::ParseRealPair(line(12), ra3, dec3)).ok) return AtLine(12, r);
    if (!(r = detail::ParseRealPair(line(13), ra2, dec2)).ok) return AtLine(13, r);

    // From here on every line has passed, so the globals are written without any further check
    // that could fail.
    Site.Lat = latDeg * RadPerDeg;
    Site.Lon = lonDeg * RadPerDeg;
    // RhoSinLat and RhoCosLat are filled by SiteFactors from the latitude in radians.
    SiteFactors(RhoSinLat, RhoCosLat, Site.Lat);
    SinLat = std::sin(Site.Lat);
    CosLat = std::cos(Site.Lat);

    // Texts and values of each instant are copied together, so the fields and the computed dates
    // always agree.
    StartDayText = start.day;
    StartMonthText = start.month;
    StartYearText = start.year;
    StartClockText = start.clockText;
    StartDate = start.date;
    StartClock = start.clock;

    InterestDayText = interest.day;
    InterestMonthText = interest.month;
    InterestYearText = interest.year;
    InterestClockText = interest.clockText;
    InterestDate = interest.date;
    InterestClock = interest.clock;

    EndDayText = end.day;
    EndMonthText = end.month;
    EndYearText = end.year;
    EndClockText = end.clockText;
    EndDate = end.date;
    EndClock = end.clock;

    // Degrees: ComputeParallax converts them once.
    Measured1.Lon = ra1;
    Measured1.Lat = dec1;
    Measured3.Lon = ra3;
    Measured3.Lat = dec3;
    Measured2.Lon = ra2;
    Measured2.Lat = dec2;
    return Outcome::Fine();
}
