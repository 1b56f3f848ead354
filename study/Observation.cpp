// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Observation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "study/InputChecks.h"
#include "study/NumberTexts.h"
#include "study/Directions.h"
#include "study/TextCodec.h"

// Builds a complete sample observation whose numbers and dialogue texts agree field for field.
// Measured1, Measured3 and Measured2 hold the start, interest and end positions, the same
// assignment that ReadLayoutLine and MeasurementFileText use.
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

// Converts the site from degrees to radians once and stores the derived factors beside it, so
// later steps take SinLat, CosLat and the two Rho factors from the struct instead of recomputing
// them. SiteFactors fills the Rho pair from the latitude in radians.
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

// The number of content lines the fixed layout describes: FileLayout has one rule for each, and
// empty rows do not count.
constexpr int FileLines = 13;
// The optional line that names the equinox of the computed positions.
constexpr int FrameLine = 14;
// Only the first lines matter; a file that does not finish them within this
// many bytes is not a measurement file.
constexpr std::size_t MaxFileBytes = 1 << 20;
// Shown counts characters, not bytes, so a field with umlauts is cut at the same visible length as
// plain ASCII.
constexpr std::size_t MaxShownChars = 40;

// The found text as a message shows it: control characters made visible,
// long texts shortened at a character boundary.
std::string Shown(const std::string& s, std::size_t maxShown = MaxShownChars,
                  const char* ellipsis = "...") {
    std::string out;
    std::size_t shown = 0;
    // A byte of the form 10xxxxxx continues a UTF-8 character. Only lead bytes are counted, and
    // the cut is made before a lead byte, so a multi-byte character is never split. With maxShown
    // 2, "abc" gives "ab..." while "ab" stays "ab", because the ellipsis appears only when a
    // further character begins.
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool startsCharacter = (c & 0xC0) != 0x80;
        if (startsCharacter && shown == maxShown) {
            out += ellipsis;
            break;
        }
        if (startsCharacter) ++shown;
        // Control bytes and DEL become '?', so a tab or stray carriage return cannot break the
        // message's layout; bytes of 0x80 and above pass unchanged.
        out += (c < 0x20 || c == 0x7F) ? '?' : s[i];
    }
    return out;
}
std::string Quote(const std::string& s, std::size_t maxShown = MaxShownChars) {
    return "\"" + Shown(s, maxShown) + "\"";
}

// A file name is shown whole, with control characters and bytes that are no
// UTF-8 as \xNN.
std::string QuoteName(const std::string& name) { return "\"" + ShownText(name) + "\""; }

// A file of NUL bytes (a disk image, a file cut off by a crash) is neither
// text nor UTF-16, whose Latin letters leave every other byte non-zero.
bool MostlyNul(const std::string& text) {
    // Looks only at the first 512 bytes, and fewer than 4 bytes are never judged. The result is
    // true when more than three quarters are NUL: of 512 bytes, 385 NULs give 1540 > 1536. UTF-16
    // Latin text is about half NUL, which gives 4·256 = 1024; it passes this test and is left to
    // LooksLikeUtf16.
    constexpr std::size_t Sample = 512;
    const std::size_t n = std::min(text.size(), Sample);
    if (n < 4) return false;
    const std::size_t nul = static_cast<std::size_t>(std::count(text.begin(), text.begin() + n, '\0'));
    return 4 * nul > 3 * n;
}

// UTF-16 without a byte order mark: in text of Latin letters and digits
// every other byte is 0.
bool LooksLikeUtf16(const std::string& text) {
    // Counts NULs separately at even and odd offsets of up to 256 byte pairs; more than half the
    // pairs with a NUL on one side means UTF-16. For example, "1\0" "2\0" … over 5 pairs gives
    // zeroOdd 5, and 10 > 5. Fewer than two pairs are never judged.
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

// Every line of the file as UTF-8. cut: the file went on beyond the bytes
// read, and its last, unfinished line was dropped.
Outcome DecodeFileText(std::string text, bool cut, const std::string& name,
                       std::vector<std::string>& lines);

// Either fails with a German message naming the cause, or fills lines through DecodeFileText. cut
// tells the caller that bytes beyond MaxFileBytes were dropped. An empty name fails before the
// file system is asked.
Outcome ReadFileLines(const std::string& name, std::vector<std::string>& lines, bool& cut) {
    namespace fs = std::filesystem;
    if (name.empty()) return Outcome::Fail("Es wurde kein Dateiname angegeben.");
    // The error-code overload of status does not throw. The three named errors are tested before
    // the file type, so that a loop of links, a folder without permission or an overlong name each
    // gets its own message.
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
    // Any other status error ends here, as do entries that are neither directories nor regular
    // files.
    if (ec || !fs::is_regular_file(st))
        return Outcome::Fail(QuoteName(name) + " ist keine gewöhnliche Datei mit Messwerten.");

    // Binary mode keeps line ends and bytes as they are; all decoding is left to DecodeFileText.
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " lässt sich nicht öffnen; fehlt die Leseberechtigung?");
    // Read in pieces, so that a small file costs a small buffer; one byte
    // more than the limit tells a file of exactly the limit from a longer one.
    constexpr std::size_t Piece = 1 << 16;
    std::string text;
    // At most MaxFileBytes + 1 bytes are ever held. For a file of exactly 1 MiB, the sixteenth
    // piece brings text to the limit; the loop then asks for one more byte, gets none, and cut
    // stays false. A longer file yields the extra byte, and cut becomes true.
    while (in && text.size() <= MaxFileBytes) {
        const std::size_t had = text.size();
        text.resize(had + std::min(Piece, MaxFileBytes + 1 - had));
        in.read(&text[had], static_cast<std::streamsize>(text.size() - had));
        // gcount shrinks the buffer to what was actually read, since the last piece is usually
        // short.
        text.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() counts as an error: failbit and eofbit are set by the normal end of the file
    // during the last read.
    if (in.bad())
        return Outcome::Fail("Beim Lesen der Datei " + QuoteName(name) + " ist ein Fehler aufgetreten.");
    cut = text.size() > MaxFileBytes;
    // Drops the extra probe byte, so the text passed on never exceeds the limit.
    text.resize(std::min(text.size(), MaxFileBytes));
    return DecodeFileText(std::move(text), cut, name, lines);
}

// A file's bytes, at most MaxFileBytes of them, into lines of UTF-8.
Outcome DecodeFileText(std::string text, bool cut, const std::string& name,
                       std::vector<std::string>& lines) {
    // The NUL test comes first because a file of NULs would also pass the UTF-16 test. UTF-16 is
    // refused whether it is marked by either byte order mark or shown only by its NUL pattern.
    if (MostlyNul(text))
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " besteht aus Nullbytes; sie ist keine Textdatei mit Messwerten.");
    const bool bom16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                            (text[0] == '\xFE' && text[1] == '\xFF'));
    if (bom16 || LooksLikeUtf16(text))
        return Outcome::Fail("Die Datei " + QuoteName(name) +
                             " ist in UTF-16 gespeichert; bitte als CSV-Datei "
                             "(Trennzeichen Semikolon) in UTF-8 oder ANSI speichern.");
    // A UTF-8 byte order mark is removed before splitting, so it cannot become part of the first
    // heading.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    // Line ends are the same bytes in both encodings; the encoding is judged
    // on whole lines, not on a cut-off rest.
    std::size_t terminated = 0;
    lines = SplitLines(text, std::numeric_limits<std::size_t>::max(), terminated);
    // When the file was cut, a last line without its line end is a fragment and is dropped;
    // terminated counts the lines that SplitLines saw end.
    if (cut && lines.size() > terminated) lines.pop_back();
    // The encoding is judged for the file as a whole. One line that is not UTF-8 makes every line
    // be converted from Windows-1252, including lines that were valid UTF-8.
    bool utf8 = true;
    for (const std::string& line : lines) utf8 = utf8 && IsUtf8(line);
    if (!utf8)
        for (std::string& line : lines) line = Windows1252ToUtf8(line);
    return Outcome::Fine();
}

// Listed in order of precedence: FieldSeparator tries semicolon, then tab, then comma.
constexpr char Separators[] = {';', '\t', ','};

// Blanks, separators and empty quotes only: a spreadsheet's empty row.
bool HoldsNothing(const std::string& line) {
    // A spreadsheet row such as ";;;" or "\"\";" counts as empty and is left out of the content
    // lines.
    return TrimBlanks(line).find_first_not_of(";,\t\" ") == std::string::npos;
}

// Whether c stands in line outside double quotes.
bool OutsideQuotes(const std::string& line, char c) {
    // Each double quote toggles the state, so a doubled "" inside a quoted field leaves it
    // unchanged. With c ',', the line "\"1,5\";2" gives false.
    bool quoted = false;
    for (char x : line) {
        if (x == '"') quoted = !quoted;
        else if (x == c && !quoted) return true;
    }
    return false;
}

// The name of a separator in a message.
std::string SeparatorName(char separator) {
    return separator == '\t' ? "Tabulatoren" : std::string("\"") + separator + "\"";
}

// "Zeile 4, 1. Feld: ..." for a field, "Zeile 4: ..." for the line as a whole.
std::string AtLine(int lineNumber, const std::string& message) {
    // Messages built with FieldHead begin with one digit and ". Feld", so "2. Feld: leer" becomes
    // "Zeile 4, 2. Feld: leer"; any other message becomes "Zeile 4: ...".
    const bool aboutField = message.size() > 7 && message.compare(1, 6, ". Feld") == 0;
    return "Zeile " + std::to_string(lineNumber) + (aboutField ? ", " : ": ") + message;
}

// index is 0-based: index 0 gives "1. Feld: ".
std::string FieldHead(std::size_t index) { return std::to_string(index + 1) + ". Feld: "; }

// The clock text the dialogue offers: three decimals, as always, unless the
// reading needs more.
std::string ClockReadingText(long double reading) {
    // Code 2.3 formats with three decimals in a field of 7. The text is read back and kept only if
    // it gives exactly the reading; otherwise a reading such as 21.17251 would show as 21.173 and
    // lose digits, so RoundTripText is used instead.
    const std::string formatted = FormatReal(reading, 2.3L);
    long double back = 0;
    int32_t code = 0;
    TextToReal(TrimBlanks(formatted), back, code);
    return code == 0 && back == reading ? formatted : RoundTripText(reading);
}

}  // namespace

namespace detail {

// The fourth content line is the site line of FileLayout, and its first separator outside quotes,
// tried in the order of Separators, decides. "48.93,8.95" there chooses ',' even if a heading
// holds a semicolon. Only when that line has none, or there are fewer than four content lines, is
// each separator in turn sought in all lines. ';' is the fallback, also for an empty file.
char FieldSeparator(const std::vector<std::string>& lines) {
    // The site's line decides, the fourth with content; in a file without
    // one, the first separator found anywhere.
    int content = 0;
    for (const std::string& line : lines) {
        if (HoldsNothing(line) || ++content < 4) continue;
        for (char c : Separators)
            if (OutsideQuotes(line, c)) return c;
        // The site line was found but holds no separator; later lines are not taken as the site
        // line instead.
        break;
    }
    for (char c : Separators)
        for (const std::string& line : lines)
            if (OutsideQuotes(line, c)) return c;
    return ';';
}

// Fields are trimmed. A field may open with a double quote after blanks, and "" inside it stands
// for one quote, so with ';' the line "\"1,5\";2" gives "1,5" and "2". Text after the closing
// quote stays part of the field, and a quote left open takes the rest of the line.
std::vector<std::string> SplitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        // A field in double quotes may hold the separator, and "" for ".
        std::size_t j = i;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t') && line[j] != separator) ++j;
        if (j < line.size() && line[j] == '"') {
            for (i = j + 1; i < line.size(); ++i) {
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (line[i] == '"') {
                    ++i;
                    break;
                } else {
                    field += line[i];
                }
            }
        }
        while (i < line.size() && line[i] != separator) field += line[i++];
        fields.push_back(TrimBlanks(field));
        // A line ending in the separator makes one more, empty, field. Trailing empties are then
        // removed, so "a;" and "a" both give one field, and an empty line gives none.
        if (i >= line.size()) break;
        ++i;  // the separator
    }
    // Spreadsheets write every row as wide as the widest.
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

// Keeps the 1-based number of each line in the file, so messages name the line the user sees even
// after empty rows were skipped. The fields are split once here for all later checks.
std::vector<FileLine> ContentLines(const std::vector<std::string>& lines, char separator) {
    std::vector<FileLine> content;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (HoldsNothing(lines[k])) continue;
        content.push_back({static_cast<int>(k + 1), lines[k], SplitFields(lines[k], separator)});
    }
    return content;
}

// Always splits at ';', whatever the file's separator; a trailing empty field is dropped, so
// "1;2;" passes. first and second are set only when both fields read as numbers.
Outcome ParseRealPair(const std::string& line, long double& first, long double& second) {
    const std::vector<std::string> fields = SplitFields(line, ';');
    if (fields.size() != 2) return Outcome::Fail("erwartet werden zwei durch \";\" getrennte Felder");
    long double values[2] = {0, 0};
    for (std::size_t k = 0; k < 2; ++k) {
        const Result<long double> v = ReadNumberText(fields[k], Quote(fields[k]));
        if (!v.ok) return Outcome::Fail(FieldHead(k) + v.message);
        values[k] = v.value;
    }
    first = values[0];
    second = values[1];
    return Outcome::Fine();
}

// The parsed date is written back through DateText and cut at its two points into the three texts
// the dialogue shows, so a date written differently in the file appears as DateText writes it.
// Outputs change only on success.
Outcome ParseDateField(const std::string& field, std::string& dayText, std::string& monthText,
                       std::string& yearText, TCalDate& date) {
    const Result<TCalDate> d = ReadDateText(field, Quote(TrimBlanks(field)));
    if (!d.ok) return Outcome::Fail(d.message);
    // "06.01.2016" however it was written: the dialogue asks for the pieces.
    const std::string text = DateText(d.value);
    const std::size_t first = text.find('.'), second = text.find('.', first + 1);
    dayText = text.substr(0, first);
    monthText = text.substr(first + 1, second - first - 1);
    yearText = text.substr(second + 1);
    date = d.value;
    return Outcome::Fine();
}

// The clock is read in the forms that ClockForms::Colons admits; its dialogue text is made from
// the value, not copied from the field.
Outcome ParseClockField(const std::string& field, std::string& clockText, long double& clock) {
    const Result<long double> c = ReadClockText(field, Quote(TrimBlanks(field)), ClockForms::Colons);
    if (!c.ok) return Outcome::Fail(c.message);
    clock = c.value;
    clockText = ClockReadingText(c.value);
    return Outcome::Fine();
}

}  // namespace detail

namespace {

using detail::FileLine;

// What each of the first 13 lines with content holds, in file order.
enum class LineKind { Heading, Site, Instant, Position };
// content names, in a message, what the line should hold.
struct LineRule {
    LineKind kind;
    const char* content;  // as a message names it
};
// Indexed by content line from 0. Entries 3, 5 to 7 and 10 to 12 hold values; every other entry is
// a heading whose text is free.
constexpr LineRule FileLayout[FileLines] = {
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Site, "Breite;Länge"},
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Instant, "Datum;Uhrzeit des Anfangs"},
    {LineKind::Instant, "Datum;Uhrzeit des interessierenden Zeitpunkts"},
    {LineKind::Instant, "Datum;Uhrzeit des Endes"},
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Heading, "eine Überschrift"},
    {LineKind::Position, "Rektaszension;Deklination am Anfang"},
    {LineKind::Position, "Rektaszension;Deklination zum interessierenden Zeitpunkt"},
    {LineKind::Position, "Rektaszension;Deklination am Ende"},
};

// The line, as a message quotes it when it holds the wrong thing.
std::string WrongLine(const FileLine& line, const LineRule& rule) {
    // The line's text is trimmed, shortened with "…" after MaxShownChars characters and set in
    // German quotes.
    return "Zeile " + std::to_string(line.number) + " sollte " + rule.content +
           " enthalten, dort steht " + GermanQuoted(Shown(TrimBlanks(line.text), MaxShownChars, "…"));
}

// The empty label only fills the message, which is discarded; only ok is asked.
bool ReadsAsNumber(const std::string& field) { return ReadNumberText(field, "").ok; }
bool ReadsAsDate(const std::string& field) { return ReadDateText(field, "").ok; }
bool ReadsAsClock(const std::string& field) {
    return ReadClockText(field, "", ClockForms::Colons).ok;
}
bool ReadsAsRightAscension(const std::string& field) {
    return ReadRightAscensionText(field, "").ok;
}

// Measured values where a heading belongs: a line is missing above, and
// everything below would be read one line off.
bool LooksLikeData(const FileLine& line) {
    // Only the first two fields count, tested against the three shapes the value lines have: two
    // numbers, a date and a clock, or a right ascension and a number.
    if (line.fields.size() < 2) return false;
    const std::string& a = line.fields[0];
    const std::string& b = line.fields[1];
    return (ReadsAsNumber(a) && ReadsAsNumber(b)) || (ReadsAsDate(a) && ReadsAsClock(b)) ||
           (ReadsAsRightAscension(a) && ReadsAsNumber(b));
}

// A field that begins as a number, date or clock does: a value, right or
// wrong, and no heading.
bool StartsLikeValue(const std::string& field) {
    // A leading sign, point or comma counts, so "-3", ".5" and ",5" start like values while
    // "Breite" does not.
    return !field.empty() && (std::isdigit(static_cast<unsigned char>(field[0])) ||
                              std::strchr("+-.,", field[0]) != nullptr);
}

// A line of two fields: the common faults of its shape, or "" when it has
// the shape of what it should hold. A line of which no field begins like a
// value holds something else (a heading: one too many above, or one missing).
std::string ShapeProblem(const FileLine& line, const LineRule& rule, char separator) {
    // The checks run in a fixed order and the first that applies is reported. A single value-like
    // field with no separator outside quotes, such as "48.93 8.95" with ';', means the separator
    // is missing.
    const std::vector<std::string>& f = line.fields;
    const std::string sep = SeparatorName(separator);
    const bool first = !f.empty() && StartsLikeValue(f[0]);
    const bool second = f.size() > 1 && StartsLikeValue(f[1]);
    if (f.size() == 1 && first && !OutsideQuotes(line.text, separator))
        return AtLine(line.number, "kein " + sep + " gefunden, erwartet werden zwei durch " + sep +
                                       " getrennte Felder, gefunden: " + Quote(TrimBlanks(line.text)));
    // Neither field begins like a value, so a heading or other text stands where values belong.
    if (!first && !second) return WrongLine(line, rule);
    if (f.size() > 2) {
        std::string why = std::to_string(f.size()) + " Felder gefunden, erwartet werden zwei durch " +
                          sep + " getrennte Felder: " + Quote(TrimBlanks(line.text));
        // With ',' as separator, "48,93,8,95" gives four fields; the hint asks for decimal commas
        // in quotes.
        if (separator == ',') why += "; eine Zahl mit Dezimalkomma gehört hier in Anführungszeichen";
        return AtLine(line.number, why);
    }
    // Trailing empty fields were already dropped. With two fields, only the first can be empty
    // (index 0); with one field, the second is missing (index 1); 2 means no empty field. On an
    // instant line, "26.12.2015;" gives "Zeile 6, 2. Feld: leer; erwartet wird eine Uhrzeit der
    // Form hh:mm:ss".
    const std::size_t empty = f.size() < 2 ? 1 : f[0].empty() ? 0 : 2;
    if (empty < 2) {
        const char* expected = "leer; erwartet wird eine Zahl";
        if (rule.kind == LineKind::Instant)
            expected = empty == 0 ? "leer; erwartet wird ein Datum der Form TT.MM.JJJJ"
                                  : "leer; erwartet wird eine Uhrzeit der Form hh:mm:ss";
        return AtLine(line.number, FieldHead(empty) + expected);
    }
    return "";
}

struct FieldRange {
    DegreeRange range;
    const char* what;  // "die geographische Breite"
};
// In field order, latitude first and longitude second, as ReadSiteLine indexes them with k.
constexpr FieldRange SiteFields[2] = {{LatitudeRange, "die geographische Breite"},
                                      {LongitudeRange, "die geographische Länge"}};
constexpr FieldRange DeclinationField = {DeclinationRange, "die Deklination"};

// Each field is checked against its own range, and its text is kept as written in the file,
// trimmed and not reformatted. The latitude is stored before the longitude is read, so after a
// failure in field 2, o already holds the new latitude.
Outcome ReadSiteLine(const FileLine& line, const LineRule& rule, char separator, Observation& o) {
    const std::string shape = ShapeProblem(line, rule, separator);
    if (!shape.empty()) return Outcome::Fail(shape);
    long double* const values[2] = {&o.LatDeg, &o.LonDeg};
    std::string* const texts[2] = {&o.LatText, &o.LonText};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string& f = line.fields[k];
        const Result<long double> v =
            ReadDegreesText(f, Quote(f), SiteFields[k].range, SiteFields[k].what);
        if (!v.ok) return Outcome::Fail(AtLine(line.number, FieldHead(k) + v.message));
        *values[k] = v.value;
        *texts[k] = f;
    }
    return Outcome::Fine();
}

// The pointers name the start, interest or end members of one Observation, so a single reader
// serves all three instant lines.
struct InstantFields {
    std::string *dayText, *monthText, *yearText, *clockText;
    TCalDate* date;
    long double* clock;
};

// Checks the shape first, then reads the date in field 1 and the clock in field 2, prefixing each
// error with line and field. The date is stored before the clock is read.
Outcome ReadInstantLine(const FileLine& line, const LineRule& rule, char separator,
                        const InstantFields& into) {
    const std::string shape = ShapeProblem(line, rule, separator);
    if (!shape.empty()) return Outcome::Fail(shape);
    Outcome r = detail::ParseDateField(line.fields[0], *into.dayText, *into.monthText,
                                       *into.yearText, *into.date);
    if (!r.ok) return Outcome::Fail(AtLine(line.number, FieldHead(0) + r.message));
    r = detail::ParseClockField(line.fields[1], *into.clockText, *into.clock);
    if (!r.ok) return Outcome::Fail(AtLine(line.number, FieldHead(1) + r.message));
    return Outcome::Fine();
}

// Adapts the layout reader's signature to detail::ReadPositionLine, passing the rule's content as
// the line's description.
Outcome ReadPositionLine(const FileLine& line, const LineRule& rule, char separator,
                         TPolar& positionDeg, std::string& raText, std::string& decText) {
    return detail::ReadPositionLine(line, separator, rule.content, positionDeg, raText, decText);
}

// A heading may hold any text. It fails only when it reads as values, which points to a line
// missing above rather than a wrong heading.
Outcome ReadHeadingLine(const FileLine& line, const LineRule& rule) {
    if (!LooksLikeData(line)) return Outcome::Fine();
    return Outcome::Fail(WrongLine(line, rule) + "; fehlt darüber eine Zeile?");
}

}  // namespace

// Builds a Position rule from content, so ShapeProblem gives the same messages to callers outside
// the fixed layout. Right ascension goes to Lon and declination to Lat, both in degrees; the
// outputs are written only after both fields read.
Outcome detail::ReadPositionLine(const FileLine& line, char separator, const char* content,
                                 TPolar& positionDeg, std::string& raText, std::string& decText) {
    const LineRule rule{LineKind::Position, content};
    const std::string shape = ShapeProblem(line, rule, separator);
    if (!shape.empty()) return Outcome::Fail(shape);
    const std::string& ra = line.fields[0];
    const std::string& dec = line.fields[1];
    const Result<long double> raDeg = ReadRightAscensionText(ra, Quote(ra));
    if (!raDeg.ok) return Outcome::Fail(AtLine(line.number, FieldHead(0) + raDeg.message));
    const Result<long double> decDeg =
        ReadDegreesText(dec, Quote(dec), DeclinationField.range, DeclinationField.what);
    if (!decDeg.ok) return Outcome::Fail(AtLine(line.number, FieldHead(1) + decDeg.message));
    positionDeg.Lon = raDeg.value;
    positionDeg.Lat = decDeg.value;
    raText = ra;
    decText = dec;
    return Outcome::Fine();
}

namespace {

// Equal only when both have the same length and each byte matches after tolower. So "aequinoktium"
// matches "Aequinoktium", and "Aequinoktium2" does not.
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
Outcome ReadFrameLine(const FileLine& line, Equinox& frame) {
    // Fewer than two fields, or another first word, leave frame untouched and succeed. Only a
    // stated frame other than J2000 or Datum, in any letter case, fails.
    if (line.fields.size() < 2 || !SameLetters(line.fields[0], "Aequinoktium"))
        return Outcome::Fine();
    const std::string& value = line.fields[1];
    if (SameLetters(value, "J2000")) {
        frame = Equinox::J2000;
    } else if (SameLetters(value, "Datum")) {
        frame = Equinox::OfDate;
    } else {
        return Outcome::Fail(AtLine(line.number, "2. Feld: " + Quote(value) +
                                                     " ist kein Äquinoktium; erwartet wird J2000 oder Datum"));
    }
    return Outcome::Fine();
}

// Lines 11 to 13 follow the instants in time order: start, interest, end.
Outcome ReadLayoutLine(std::size_t index, const FileLine& line, char separator, Observation& o) {
    const LineRule& rule = FileLayout[index];
    switch (index + 1) {
        case 4: return ReadSiteLine(line, rule, separator, o);
        case 6:
            return ReadInstantLine(line, rule, separator,
                                   {&o.StartDayText, &o.StartMonthText, &o.StartYearText,
                                    &o.StartClockText, &o.StartDate, &o.StartClock});
        case 7:
            return ReadInstantLine(line, rule, separator,
                                   {&o.InterestDayText, &o.InterestMonthText, &o.InterestYearText,
                                    &o.InterestClockText, &o.InterestDate, &o.InterestClock});
        case 8:
            return ReadInstantLine(line, rule, separator,
                                   {&o.EndDayText, &o.EndMonthText, &o.EndYearText,
                                    &o.EndClockText, &o.EndDate, &o.EndClock});
        case 11: return ReadPositionLine(line, rule, separator, o.Measured1, o.Ra1Text, o.Dec1Text);
        case 12: return ReadPositionLine(line, rule, separator, o.Measured3, o.Ra3Text, o.Dec3Text);
        case 13: return ReadPositionLine(line, rule, separator, o.Measured2, o.Ra2Text, o.Dec2Text);
        default: return ReadHeadingLine(line, rule);
    }
}

// After the 13 (14) lines: further measured positions, one a line, and
// headings over them. A line without a digit is a heading; every other line
// must be a whole measurement, so that a slip is named and never skipped.
constexpr const char* FurtherLineContent = "Datum;Uhrzeit;Rektaszension;Deklination";
// A further line must have exactly four fields: date, clock, right ascension, declination.
constexpr std::size_t FurtherFields = 4;
// More than a class measures in a season; beyond it the charts would blot.
constexpr std::size_t MostFurtherMeasurements = 1000;

// Any decimal digit counts. After the layout, a line without one is taken for a heading.
bool HasDigit(const std::string& text) {
    for (unsigned char c : text)
        if (std::isdigit(c)) return true;
    return false;
}

// The count and the empty fields are checked before parsing, so each message names the first
// problem. SplitFields dropped trailing empties, so a missing declination reports "3 Felder",
// while an empty middle field reports "leer". m is filled step by step and, on failure, is left
// partly set.
Outcome ReadFurtherLine(const FileLine& line, char separator, FurtherMeasurement& m) {
    const std::vector<std::string>& f = line.fields;
    if (f.size() != FurtherFields)
        return Outcome::Fail(AtLine(
            line.number, std::to_string(f.size()) + (f.size() == 1 ? " Feld" : " Felder") +
                             " gefunden, eine weitere Messung hat vier durch " +
                             SeparatorName(separator) + " getrennte Felder (" +
                             FurtherLineContent + "): " + Quote(TrimBlanks(line.text))));
    for (std::size_t k = 0; k < FurtherFields; ++k)
        if (f[k].empty())
            return Outcome::Fail(AtLine(line.number, FieldHead(k) + "leer; erwartet wird " +
                                                         (k == 0   ? "ein Datum der Form TT.MM.JJJJ"
                                                          : k == 1 ? "eine Uhrzeit der Form hh:mm:ss"
                                                          : k == 2 ? "eine Rektaszension"
                                                                   : "eine Deklination")));
    std::string dayText, monthText, yearText, clockText;
    Outcome r = detail::ParseDateField(f[0], dayText, monthText, yearText, m.Date);
    if (!r.ok) return Outcome::Fail(AtLine(line.number, FieldHead(0) + r.message));
    r = detail::ParseClockField(f[1], clockText, m.Clock);
    if (!r.ok) return Outcome::Fail(AtLine(line.number, FieldHead(1) + r.message));
    const Result<long double> raDeg = ReadRightAscensionText(f[2], Quote(f[2]));
    if (!raDeg.ok) return Outcome::Fail(AtLine(line.number, FieldHead(2) + raDeg.message));
    const Result<long double> decDeg =
        ReadDegreesText(f[3], Quote(f[3]), DeclinationField.range, DeclinationField.what);
    if (!decDeg.ok) return Outcome::Fail(AtLine(line.number, FieldHead(3) + decDeg.message));
    // Right ascension goes to Lon and declination to Lat, as in the three layout positions. Line
    // keeps the file line number for later messages.
    m.Position = {0, raDeg.value, decDeg.value};
    m.Line = line.number;
    return Outcome::Fine();
}

// Reads every line after the 13 and the frame line into o.Further.
Outcome ReadFurtherLines(const std::vector<FileLine>& content, char separator, Observation& o) {
    // Starts at the fourteenth content line. Only that line may be the frame line, and it is
    // skipped when it starts with Aequinoktium. A frame line further down is read like any other,
    // and because "J2000" holds digits, it fails as a measurement.
    for (std::size_t k = FileLines; k < content.size(); ++k) {
        const FileLine& line = content[k];
        const bool frame = k + 1 == FrameLine && !line.fields.empty() &&
                           SameLetters(line.fields[0], "Aequinoktium");
        if (frame || !HasDigit(line.text)) continue;
        // The limit is checked before each new measurement, so exactly 1000 are accepted and the
        // 1001st line with digits fails.
        if (o.Further.size() == MostFurtherMeasurements)
            return Outcome::Fail(AtLine(line.number, "mehr als 1000 weitere Messungen; bitte die "
                                                     "Datei auf höchstens 1000 kürzen"));
        FurtherMeasurement m;
        const Outcome r = ReadFurtherLine(line, separator, m);
        // The first faulty line ends the reading, and ReadMeasurementLines then returns the
        // failure instead of o.
        if (!r.ok) return r;
        o.Further.push_back(m);
    }
    return Outcome::Fine();
}

// The instant of interest of line 7 within the time the effect chart shows.
// Instants the calendar cannot carry are left to the computation to name.
Outcome CheckInterestInstant(const Observation& o) {
    // Each instant becomes a Julian date. If any is NaN or outside 0 to 2e9, the check passes; the
    // negated comparison also catches NaN.
    const long double start = JulianDate(o.StartDate, o.StartClock);
    const long double end = JulianDate(o.EndDate, o.EndClock);
    const long double interest = JulianDate(o.InterestDate, o.InterestClock);
    for (long double jd : {start, end, interest})
        if (!(jd >= 0 && jd <= 2.0e9L)) return Outcome::Fine();
    // An empty reason means the instant lies within the chart's span. Otherwise the message gives
    // the instant as CetDateAndClock writes it.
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

namespace {

Result<Observation> ReadMeasurementLines(const std::vector<std::string>& lines, bool cut,
                                         const std::string& name);

}  // namespace

// Reading and decoding errors come back unchanged; after that, the same parse runs as for bytes in
// memory.
Result<Observation> ReadMeasurementFile(const std::string& name) {
    std::vector<std::string> lines;
    bool cut = false;
    const Outcome r = ReadFileLines(name, lines, cut);
    if (!r.ok) return Result<Observation>::Fail(r);
    return ReadMeasurementLines(lines, cut, name);
}

// For bytes already in memory, with the same size limit and cut rule as the file reader. shownName
// appears in messages and becomes MeasurementFileName.
Result<Observation> ReadMeasurementText(const std::string& bytes, const std::string& shownName) {
    std::vector<std::string> lines;
    const bool cut = bytes.size() > MaxFileBytes;
    const Outcome r = DecodeFileText(bytes.substr(0, MaxFileBytes), cut, shownName, lines);
    if (!r.ok) return Result<Observation>::Fail(r);
    return ReadMeasurementLines(lines, cut, shownName);
}

namespace {

Result<Observation> ReadMeasurementLines(const std::vector<std::string>& lines, bool cut,
                                         const std::string& name) {
    using R = Result<Observation>;
    Outcome r;
    // The separator is chosen once for the whole file and used for every line, including the
    // further measurements.
    const char separator = detail::FieldSeparator(lines);
    const std::vector<FileLine> content = detail::ContentLines(lines, separator);

    Observation o;
    // The layout lines are read in order and the first fault is returned, so a fault in an early
    // line is reported even when the file is also too short.
    for (std::size_t k = 0; k < FileLines && k < content.size(); ++k)
        if (!(r = ReadLayoutLine(k, content[k], separator, o)).ok) return R::Fail(r);
    if (content.size() < FileLines) {
        // A cut file with fewer than 13 content lines within its first MiB is reported as too
        // large rather than as short.
        if (cut)
            return R::Fail("Die Datei " + QuoteName(name) +
                           " ist zu groß für eine Datei mit Messwerten (13 Zeilen).");
        const std::size_t n = content.size();
        // With no empty rows, the next line number is the missing one: a file of 12 lines gives
        // "Zeile 13 fehlt", and an empty file gives "Zeile 1 fehlt … 0 Zeilen". With empty rows
        // the line cannot be numbered, so FileLayout[n] names its content; n < 13 keeps the index
        // in range.
        if (n == lines.size())
            return R::Fail("Zeile " + std::to_string(n + 1) + " fehlt: die Datei " + QuoteName(name) +
                           " hat nur " + std::to_string(n) + (n == 1 ? " Zeile" : " Zeilen") +
                           ", erwartet werden 13.");
        return R::Fail("Die Datei " + QuoteName(name) + " hat nur " + std::to_string(n) +
                       (n == 1 ? " Zeile" : " Zeilen") +
                       " mit Inhalt, erwartet werden 13; es fehlt die Zeile mit " +
                       FileLayout[n].content + ".");
    }
    // Where the positions stood, for the checks of the distance.
    o.StartPositionLine = content[10].number;
    o.InterestPositionLine = content[11].number;
    o.EndPositionLine = content[12].number;
    // The interval's ends are measured in lines 11 and 13.
    const std::string endLines = "Zeilen " + std::to_string(content[10].number) + " und " +
                                 std::to_string(content[12].number) + ": ";
    // The start (Measured1) and end (Measured2) directions must be neither equal nor opposite; the
    // interest position is not compared here.
    switch (CompareDirections(o.Measured1, o.Measured2)) {
        case PairDirections::Same:
            return R::Fail(endLines +
                "die gemessenen Mondpositionen am Anfang und am Ende des "
                "Bezugsintervalls haben dieselbe Richtung; bitte zwei verschiedene Positionen "
                "eintragen.");
        case PairDirections::Opposite:
            return R::Fail(endLines +
                "die gemessenen Mondpositionen am Anfang und am Ende des "
                "Bezugsintervalls liegen einander genau gegenüber; bitte zwei Positionen "
                "eintragen, zwischen denen der Mond nur ein Stück seiner Bahn zurücklegt.");
        case PairDirections::Distinct: break;
    }
    // The fault concerns the instant of interest, so the message names the seventh content line.
    if (!(r = CheckInterestInstant(o)).ok)
        return R::Fail(AtLine(content[6].number, r.message));
    // Read only when a fourteenth content line exists; otherwise o.Frame keeps the value a new
    // Observation holds.
    if (content.size() >= FrameLine && !(r = ReadFrameLine(content[FrameLine - 1], o.Frame)).ok)
        return R::Fail(r);
    if (!(r = ReadFurtherLines(content, separator, o)).ok) return R::Fail(r);
    // Set only on success, with the name as given; for ReadMeasurementText this is the shown name.
    o.MeasurementFileName = name;
    return R::Fine(o);
}

}  // namespace

namespace {

// One instant line: the date as DateText writes it and the clock as ClockFileText writes it,
// joined by ';'.
std::string FileDateLine(const TCalDate& date, long double clock) {
    return DateText(date) + ";" + ClockFileText(clock) + "\n";
}

// Both numbers are written through RoundTripText, the same text ClockReadingText falls back to,
// separated by ';'.
std::string FilePairLine(long double first, long double second) {
    return RoundTripText(first) + ";" + RoundTripText(second) + "\n";
}

}  // namespace

// Writes the 13 layout lines, always with ';', so FieldSeparator finds ';' on the fourth line, the
// site line. The second line holds digits but no separator, so it forms one field and
// ReadHeadingLine accepts it.
std::string MeasurementFileText(const Observation& o) {
    std::string text = "Messwerte zur Mondparallaxe\n";
    text += "Beobachtung vom " + DateText(o.StartDate) + " bis " + DateText(o.EndDate) + "\n";
    text += "Beobachtungsort: geogr. Breite;geogr. Länge (Grad)\n";
    text += FilePairLine(o.LatDeg, o.LonDeg);
    text += "Zeitpunkte: Datum;Uhrzeit (MEZ)\n";
    // In time order: start, interest, end.
    text += FileDateLine(o.StartDate, o.StartClock);
    text += FileDateLine(o.InterestDate, o.InterestClock);
    text += FileDateLine(o.EndDate, o.EndClock);
    text += "gemessene Mondpositionen\n";
    text += "Rektaszension;Deklination (Grad)\n";
    // Start, interest, end: the order in which ReadLayoutLine maps the lines back to Measured1,
    // Measured3 and Measured2.
    text += FilePairLine(o.Measured1.Lon, o.Measured1.Lat);
    text += FilePairLine(o.Measured3.Lon, o.Measured3.Lat);
    text += FilePairLine(o.Measured2.Lon, o.Measured2.Lat);
    // Only J2000 is written. Without the line, reading leaves Frame as a new Observation holds it.
    if (o.Frame == Equinox::J2000) text += "Aequinoktium;J2000\n";
    if (!o.Further.empty()) {
        // This heading holds no digit, so ReadFurtherLines skips it; each measurement then follows
        // as date;clock;right ascension;declination.
        text += "weitere Messungen: Datum;Uhrzeit (MEZ);Rektaszension;Deklination (Grad)\n";
        for (const FurtherMeasurement& m : o.Further)
            text += DateText(m.Date) + ";" + ClockFileText(m.Clock) + ";" +
                    RoundTripText(m.Position.Lon) + ";" + RoundTripText(m.Position.Lat) + "\n";
    }
    return text;
}
