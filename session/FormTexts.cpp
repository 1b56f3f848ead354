// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/FormTexts.h"

#include "study/InputChecks.h"
#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"

namespace {

// Chooses the reader FieldValue applies to a field's text; Day rows also make FieldProblem check
// the whole date.
enum class Kind { Latitude, Longitude, Day, Month, Year, Clock, Ra, Dec };

// One row per field, in FormField order: its id on the page, what it holds
// and how the dialogue asks for it (heading, label).
struct FieldRow {
    FormField field;
    const char* name;
    Kind kind;
    const char* heading;
    const char* label;
};
// Headings shared by several rows; ObservationOfForm puts heading and label before a problem, as
// in "Anfang des Bezugsintervalls, Tag: …".
constexpr const char* Site = "Beobachtungsort";
constexpr const char* Start = "Anfang des Bezugsintervalls";
constexpr const char* End = "Ende des Bezugsintervalls";
constexpr const char* Interest = "interessierender Zeitpunkt";
constexpr const char* Position1 = "gemessene Mondposition 1";
constexpr const char* Position2 = "gemessene Mondposition 2";
constexpr const char* Position3 = "gemessene Mondposition 3";
// Must stay in FormField order: Row indexes this table by the enum's value, and ObservationOfForm
// reports the first failing field in this order.
constexpr FieldRow FieldRows[FormFieldCount] = {
    {FormField::Lat, "breite", Kind::Latitude, Site, "geogr. Breite in Grad"},
    {FormField::Lon, "laenge", Kind::Longitude, Site, "geogr. Länge in Grad"},
    {FormField::StartDay, "tag1", Kind::Day, Start, "Tag"},
    {FormField::StartMonth, "monat1", Kind::Month, Start, "Monat"},
    {FormField::StartYear, "jahr1", Kind::Year, Start, "Jahr"},
    {FormField::StartClock, "uhrzeit1", Kind::Clock, Start, "Uhrzeit (MEZ)"},
    {FormField::Ra1, "ra1", Kind::Ra, Position1, "Rektaszension in Grad oder h m s"},
    {FormField::Dec1, "dek1", Kind::Dec, Position1, "Deklination in Grad"},
    {FormField::EndDay, "tag2", Kind::Day, End, "Tag"},
    {FormField::EndMonth, "monat2", Kind::Month, End, "Monat"},
    {FormField::EndYear, "jahr2", Kind::Year, End, "Jahr"},
    {FormField::EndClock, "uhrzeit2", Kind::Clock, End, "Uhrzeit (MEZ)"},
    {FormField::Ra2, "ra2", Kind::Ra, Position2, "Rektaszension in Grad oder h m s"},
    {FormField::Dec2, "dek2", Kind::Dec, Position2, "Deklination in Grad"},
    {FormField::InterestDay, "tag3", Kind::Day, Interest, "Tag"},
    {FormField::InterestMonth, "monat3", Kind::Month, Interest, "Monat"},
    {FormField::InterestYear, "jahr3", Kind::Year, Interest, "Jahr"},
    {FormField::InterestClock, "uhrzeit3", Kind::Clock, Interest, "Uhrzeit (MEZ)"},
    {FormField::Ra3, "ra3", Kind::Ra, Position3, "Rektaszension in Grad oder h m s"},
    {FormField::Dec3, "dek3", Kind::Dec, Position3, "Deklination in Grad"},
};

// Valid only while FieldRows lists every FormField at the position of its enum value.
const FieldRow& Row(FormField f) { return FieldRows[static_cast<int>(f)]; }
const std::string& Text(const FormTexts& t, FormField f) { return t[static_cast<int>(f)]; }

// Reads the three texts of one instant's date. A part that does not parse fails with an empty
// message, so that part's own field reports it and the day does not repeat it.
Result<TCalDate> DateOfFields(const FormTexts& t, FormField day) {
    // Relies on FormField placing Month and Year right after each Day: StartDay (2) + 1 is
    // StartMonth (3), + 2 is StartYear (4).
    const FormField month = static_cast<FormField>(static_cast<int>(day) + 1);
    const FormField year = static_cast<FormField>(static_cast<int>(day) + 2);
    const Result<int32_t> d = DayAnswer(Text(t, day));
    const Result<int32_t> m = MonthAnswer(Text(t, month));
    const Result<int32_t> y = WholeNumberAnswer(Text(t, year));
    if (!d.ok || !m.ok || !y.ok) return Result<TCalDate>::Fail("");
    const TCalDate date{d.value, m.value, y.value};
    // A non-empty text from MissingDateProblem fails the date with that text, for example a day
    // beyond the month's end.
    const std::string problem = MissingDateProblem(date);
    if (!problem.empty()) return Result<TCalDate>::Fail(problem);
    return Result<TCalDate>::Fine(date);
}

// The field's value in the unit the observation holds it: degrees, the
// clock reading hours.minutes, or a whole number of the date.
Result<long double> FieldValue(FormField f, const FormTexts& t) {
    using R = Result<long double>;
    const std::string& text = Text(t, f);
    // Turns a whole-number result into a long double one, keeping its message on failure.
    auto whole = [](const Result<int32_t>& n) { return n.ok ? R::Fine(n.value) : R::Fail(n.message); };
    switch (Row(f).kind) {
        case Kind::Latitude: return LatitudeAnswer(text);
        case Kind::Longitude: return LongitudeAnswer(text);
        case Kind::Dec: return DeclinationAnswer(text);
        case Kind::Ra: return RightAscensionAnswer(text);
        // Only the reading is returned here; the zone's offset is dropped and applied later by
        // FormInstantInCet.
        case Kind::Clock: {  // in its own zone: ObservationOfForm turns it into CET
            const Result<ZonedClock> c = ZonedClockAnswer(text);
            return c.ok ? R::Fine(c.value.reading) : R::Fail(c.message);
        }
        case Kind::Day: return whole(DayAnswer(text));
        case Kind::Month: return whole(MonthAnswer(text));
        case Kind::Year: return whole(WholeNumberAnswer(text));
    }
    // Reached only for a kind value outside the enum; it fails with an empty message.
    return R::Fail("");
}

// The first member is 0; the angles go in as degrees, in the order right ascension, declination.
TPolar Position(long double raDeg, long double decDeg) { return {0, raDeg, decDeg}; }

// The date and clock of one instant in CET, as the dialogue takes them: a
// zone after the clock ("21:17 MESZ") moves the reading, and across
// midnight the date; the texts stay as typed.
void FormInstantInCet(const FormTexts& t, FormField day, FormField clock, TCalDate& date,
                long double& reading) {
    // Both .value reads are unchecked: this runs only after ObservationOfForm has found no problem
    // in any field, so the date and the clock parse.
    date = DateOfFields(t, day).value;
    const ZonedClock zoned = ZonedClockAnswer(Text(t, clock)).value;
    reading = zoned.reading;
    // reading must already hold the zone's clock reading, because ToCet shifts it, and the date,
    // in place.
    ToCet(date, reading, zoned.offsetMinutes);
}

}  // namespace

const char* FieldName(FormField field) { return Row(field).name; }
const char* FieldHeading(FormField field) { return Row(field).heading; }
const char* FieldLabel(FormField field) { return Row(field).label; }

// Linear search over the twenty rows with an exact, case-sensitive match; an unknown id gives
// nullopt.
std::optional<FormField> FieldNamed(const std::string& name) {
    for (const FieldRow& r : FieldRows)
        if (name == r.name) return r.field;
    return std::nullopt;
}

// The texts must follow FormField order, because FormTexts is indexed by the enum's value.
FormTexts TextsOf(const Observation& o) {
    return {o.LatText, o.LonText,
            o.StartDayText, o.StartMonthText, o.StartYearText, o.StartClockText, o.Ra1Text, o.Dec1Text,
            o.EndDayText, o.EndMonthText, o.EndYearText, o.EndClockText, o.Ra2Text, o.Dec2Text,
            o.InterestDayText, o.InterestMonthText, o.InterestYearText, o.InterestClockText,
            o.Ra3Text, o.Dec3Text};
}

std::string FieldProblem(FormField field, const FormTexts& texts) {
    // Month, year and clock fields are checked only on their own text; whether a date exists is
    // reported once, at its day field.
    const Result<long double> own = FieldValue(field, texts);
    if (!own.ok) return own.message;
    // A date that does not exist is named beside its day.
    if (Row(field).kind == Kind::Day) return DateOfFields(texts, field).message;
    return "";
}

// Walks the rows in dialogue order and stops at the first field with a problem, so only one
// message comes back, such as "Beobachtungsort, geogr. Breite in Grad: …".
Result<Observation> ObservationOfForm(const FormTexts& t) {
    long double v[FormFieldCount] = {};
    for (const FieldRow& r : FieldRows) {
        const std::string problem = FieldProblem(r.field, t);
        if (!problem.empty())
            return Result<Observation>::Fail(std::string(r.heading) + ", " + r.label + ": " +
                                             problem + ".");
        // Parsing again is safe here: FieldProblem has just found this field fine, so .value holds
        // the parsed number.
        v[static_cast<int>(r.field)] = FieldValue(r.field, t).value;
    }
    auto value = [&v](FormField f) { return v[static_cast<int>(f)]; };
    Observation o;
    o.LatDeg = value(FormField::Lat);
    o.LonDeg = value(FormField::Lon);
    // The clocks are not taken from v: v holds the typed reading without its zone, while
    // FormInstantInCet applies the zone and may move the date across midnight.
    FormInstantInCet(t, FormField::StartDay, FormField::StartClock, o.StartDate, o.StartClock);
    FormInstantInCet(t, FormField::EndDay, FormField::EndClock, o.EndDate, o.EndClock);
    FormInstantInCet(t, FormField::InterestDay, FormField::InterestClock, o.InterestDate, o.InterestClock);
    o.Measured1 = Position(value(FormField::Ra1), value(FormField::Dec1));
    o.Measured2 = Position(value(FormField::Ra2), value(FormField::Dec2));
    o.Measured3 = Position(value(FormField::Ra3), value(FormField::Dec3));
    // Pointers in FormField order, matching t's indices and TextsOf, so that each text lands in
    // its own member.
    std::string* texts[FormFieldCount] = {
        &o.LatText, &o.LonText,
        &o.StartDayText, &o.StartMonthText, &o.StartYearText, &o.StartClockText, &o.Ra1Text, &o.Dec1Text,
        &o.EndDayText, &o.EndMonthText, &o.EndYearText, &o.EndClockText, &o.Ra2Text, &o.Dec2Text,
        &o.InterestDayText, &o.InterestMonthText, &o.InterestYearText, &o.InterestClockText,
        &o.Ra3Text, &o.Dec3Text};
    // The trimmed texts are kept rather than the converted values, so the next dialogue offers
    // what was typed (a zone after a clock stays in its text).
    for (int i = 0; i < FormFieldCount; ++i) *texts[i] = TrimBlanks(t[i]);
    // An observation made from the form carries no measurement file name.
    o.MeasurementFileName.clear();
    return Result<Observation>::Fine(o);
}
