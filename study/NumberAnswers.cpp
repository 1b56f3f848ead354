// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/NumberAnswers.h"

#include <algorithm>
#include <cstddef>

#include "study/NumberTexts.h"

namespace {

// A long answer is cut in the message, so that the dialog keeps a sensible width.
constexpr std::size_t QuotedChars = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Blanks as the number readers skip them, and the no-break space a
// keyboard layout may give.
std::size_t SkipBlanks(const std::string& t, std::size_t i) {
    for (;;) {
        if (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
            ++i;
        } else if (t.compare(i, 2, "\xC2\xA0") == 0) {
            i += 2;
        } else {
            return i;
        }
    }
}

bool Blank(const std::string& t) { return SkipBlanks(t, 0) == t.size(); }

std::string Quoted(const std::string& answer) {
    std::string shown;
    std::size_t chars = 0, i = 0;
    for (; i < answer.size(); ++i) {
        if (!IsContinuation(answer[i]) && chars++ == QuotedChars) break;
        shown += answer[i];
    }
    if (i < answer.size()) shown += "…";
    return "„" + shown + "“";
}

// After the blanks and the sign: where the digits begin, and the sign.
std::size_t Mantissa(const std::string& t, bool& negative) {
    std::size_t i = SkipBlanks(t, 0);
    negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    return i;
}

std::string TooLarge(const std::string& answer, bool negative) {
    return Quoted(answer) + (negative ? " ist dem Betrag nach zu groß" : " ist zu groß");
}

}  // namespace

std::string RealAnswerProblem(const std::string& Answer, int32_t Code) {
    if (Blank(Answer)) return "Bitte eine Zahl eingeben";
    std::string t = Answer;
    std::replace(t.begin(), t.end(), ',', '.');
    bool negative = false;
    const std::size_t mantissa = Mantissa(t, negative);
    // Too large: the reader points at the number's first digit (or its
    // leading point, as in .5e5000). A text it cannot read at all is refused
    // behind its last digit, never on one.
    const std::size_t at = Code > 0 ? static_cast<std::size_t>(Code) - 1 : t.size();
    const bool onNumber =
        at < t.size() && (IsDigit(t[at]) || (at == mantissa && t[at] == '.' &&
                                             at + 1 < t.size() && IsDigit(t[at + 1])));
    if (onNumber) return TooLarge(Answer, negative);
    return Quoted(Answer) + " ist keine Zahl";
}

std::string IntAnswerProblem(const std::string& Answer, int32_t Code) {
    if (Blank(Answer)) return "Bitte eine Zahl eingeben";
    bool negative = false;
    std::size_t i = Mantissa(Answer, negative);
    bool hex = false;
    if (i < Answer.size() && (Answer[i] == '$' || Answer[i] == 'x' || Answer[i] == 'X')) {
        hex = true;
    } else if (Answer.compare(i, 2, "0x") == 0 || Answer.compare(i, 2, "0X") == 0) {
        hex = true;
    }
    // Out of the 32-bit range: the reader points at the digit that leaves it;
    // anything else it refuses on a character that is no digit of the number.
    const std::size_t at = Code > 0 ? static_cast<std::size_t>(Code) - 1 : Answer.size();
    if (at < Answer.size() && (hex ? IsHexDigit(Answer[at]) : IsDigit(Answer[at])))
        return TooLarge(Answer, negative);
    // A fraction or an exponent: a number, but not the whole one asked for.
    std::string t = Answer;
    std::replace(t.begin(), t.end(), ',', '.');
    long double value = 0.0L;
    int32_t code = 0;
    TextToReal(t, value, code);
    if (code == 0) return Quoted(Answer) + " ist keine ganze Zahl";
    return RealAnswerProblem(Answer, code);
}

namespace {

constexpr int32_t LastDayOfAnyMonth = 31;
constexpr int32_t MonthsInYear = 12;

Result<long double> DegreesAnswer(const std::string& answer, DegreeRange range, const char* what) {
    std::string number = answer;  // the answer itself keeps its commas
    std::replace(number.begin(), number.end(), ',', '.');
    long double value = 0;
    int32_t code = 0;
    TextToReal(number, value, code);
    if (code != 0) return Result<long double>::Fail(RealAnswerProblem(answer, code));
    if (!InRange(value, range))
        return Result<long double>::Fail(std::string(what) + " " + GermanQuoted(answer) +
                                         " liegt nicht " + RangeText(range));
    return Result<long double>::Fine(value);
}

}  // namespace

Result<int32_t> WholeNumberAnswer(const std::string& Answer) {
    int32_t value = 0, code = 0;
    TextToInt(Answer, value, code);
    if (code != 0) return Result<int32_t>::Fail(IntAnswerProblem(Answer, code));
    return Result<int32_t>::Fine(value);
}

Result<int32_t> WholeNumberWithin(const std::string& Answer, int32_t Low, int32_t High,
                                  const char* What) {
    const Result<int32_t> n = WholeNumberAnswer(Answer);
    if (n.ok && (n.value < Low || n.value > High))
        return Result<int32_t>::Fail(GermanQuoted(Answer) + " ist kein " + What + "; erlaubt sind " +
                                     std::to_string(Low) + " bis " + std::to_string(High));
    return n;
}

Result<int32_t> DayAnswer(const std::string& Answer) {
    return WholeNumberWithin(Answer, 1, LastDayOfAnyMonth, "Tag");
}

Result<int32_t> MonthAnswer(const std::string& Answer) {
    return WholeNumberWithin(Answer, 1, MonthsInYear, "Monat");
}

std::string MissingDateProblem(const TCalDate& Date) {
    const std::string reason = MissingDateReason(Date);
    if (reason.empty()) return "";
    return "den " + DateText(Date) + " gibt es nicht (" + reason + ")";
}

Result<long double> LatitudeAnswer(const std::string& Answer) {
    return DegreesAnswer(Answer, LatitudeRange, "die geographische Breite");
}

Result<long double> LongitudeAnswer(const std::string& Answer) {
    return DegreesAnswer(Answer, LongitudeRange, "die geographische Länge");
}

Result<long double> DeclinationAnswer(const std::string& Answer) {
    return DegreesAnswer(Answer, DeclinationRange, "die Deklination");
}

Result<long double> RightAscensionAnswer(const std::string& Answer) {
    if (Blank(Answer)) return Result<long double>::Fail("Bitte eine Zahl eingeben");
    return ReadRightAscensionText(Answer, GermanQuoted(Answer));
}

Result<long double> ClockAnswer(const std::string& Answer) {
    if (Blank(Answer)) return Result<long double>::Fail("Bitte eine Uhrzeit eingeben");
    return ReadClockText(Answer, GermanQuoted(Answer), ClockForms::ColonsOrReading);
}

Result<ZonedClock> ZonedClockAnswer(const std::string& Answer) {
    if (Blank(Answer)) return Result<ZonedClock>::Fail("Bitte eine Uhrzeit eingeben");
    return ReadZonedClockText(Answer, GermanQuoted(Answer), ClockForms::ColonsOrReading);
}
