// SPDX-License-Identifier: GPL-3.0-or-later
// The German reasons of the number prompts, from the error positions that the
// number readers give for each answer.

#include <string>

#include <gtest/gtest.h>

#include "study/NumberAnswers.h"
#include "study/NumberTexts.h"

namespace {

std::string RealProblem(const std::string& typed) {
    std::string t = typed;
    for (char& c : t)
        if (c == ',') c = '.';
    long double value = 0;
    int32_t code = 0;
    TextToReal(t, value, code);
    EXPECT_NE(code, 0) << typed << " was expected to be refused";
    return RealAnswerProblem(typed, code);
}

std::string IntProblem(const std::string& typed) {
    int32_t value = 0, code = 0;
    TextToInt(typed, value, code);
    EXPECT_NE(code, 0) << typed << " was expected to be refused";
    return IntAnswerProblem(typed, code);
}

struct Case { const char* typed; const char* reason; };

TEST(NumberAnswers, RealAnswersTooLargeAreToldFromTextsThatAreNoNumber) {
    // The largest long double is about 1.19e4932; 1e4932 still fits.
    const Case cases[] = {
        {"", "Bitte eine Zahl eingeben"},
        {" \t ", "Bitte eine Zahl eingeben"},
        {"abc", "„abc“ ist keine Zahl"},
        {"-", "„-“ ist keine Zahl"},
        {".", "„.“ ist keine Zahl"},
        {"1e", "„1e“ ist keine Zahl"},
        {"1,5.2", "„1,5.2“ ist keine Zahl"},
        {"12 5", "„12 5“ ist keine Zahl"},
        {"1e5000x", "„1e5000x“ ist keine Zahl"},
        {"0x10", "„0x10“ ist keine Zahl"},
        {"inf", "„inf“ ist keine Zahl"},
        {"1e5000", "„1e5000“ ist zu groß"},
        {"  +2e4933", "„  +2e4933“ ist zu groß"},
        {"99e4931", "„99e4931“ ist zu groß"},
        {".5e5000", "„.5e5000“ ist zu groß"},
        {"1,0e5000", "„1,0e5000“ ist zu groß"},
        {"-1e5000", "„-1e5000“ ist dem Betrag nach zu groß"},
    };
    for (const Case& c : cases) EXPECT_EQ(RealProblem(c.typed), c.reason) << c.typed;
}

TEST(NumberAnswers, WholeNumberAnswers) {
    // 32-bit range: -2147483648 … 2147483647.
    const Case cases[] = {
        {"", "Bitte eine Zahl eingeben"},
        {"zwölf", "„zwölf“ ist keine Zahl"},
        {"12,0", "„12,0“ ist keine ganze Zahl"},
        {"12.5", "„12.5“ ist keine ganze Zahl"},
        {"1e3", "„1e3“ ist keine ganze Zahl"},
        {"1e5000", "„1e5000“ ist zu groß"},
        {"2147483648", "„2147483648“ ist zu groß"},
        {"-2147483649", "„-2147483649“ ist dem Betrag nach zu groß"},
        {"$100000000", "„$100000000“ ist zu groß"},
        {"0xFFFFFFFFF", "„0xFFFFFFFFF“ ist zu groß"},
        {"$1G", "„$1G“ ist keine Zahl"},
        {"12a", "„12a“ ist keine Zahl"},
        {"$", "„$“ ist keine Zahl"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntProblem(c.typed), c.reason) << c.typed;
}

TEST(NumberAnswers, ALongAnswerIsQuotedByItsFirstTwentyCharacters) {
    // Counted in characters: the umlauts take two bytes each.
    EXPECT_EQ(RealProblem("äöüäöüäöüäöüäöüäöüäöüäöü"), "„äöüäöüäöüäöüäöüäöüäö…“ ist keine Zahl");
    EXPECT_EQ(RealProblem("abcdefghijklmnopqrst"), "„abcdefghijklmnopqrst“ ist keine Zahl")
        << "twenty characters are shown whole";
}

}  // namespace

// The dialogue's field checks, shared by the window's prompts and the page's
// form: each answer's value or the reason shown beside it.
TEST(DialogueAnswers, EachFieldGivesItsValueOrItsReason) {
    using Check = Result<long double> (*)(const std::string&);
    struct Row { Check check; const char* typed; bool ok; long double value; const char* reason; };
    const Row rows[] = {
        {LatitudeAnswer, "48,93", true, 48.93L, ""},
        {LatitudeAnswer, "-90", true, -90.0L, ""},
        {LatitudeAnswer, "91", false, 0, "die geographische Breite „91“ liegt nicht zwischen -90° und 90°"},
        {LongitudeAnswer, "359.5", true, 359.5L, ""},
        {LongitudeAnswer, "-181", false, 0, "die geographische Länge „-181“ liegt nicht zwischen -180° und 360°"},
        {DeclinationAnswer, "x", false, 0, "„x“ ist keine Zahl"},
        {DeclinationAnswer, "", false, 0, "Bitte eine Zahl eingeben"},
        // 7h 33m 31s = 7.558611… h, 15° per hour
        {RightAscensionAnswer, "7h 33m 31s", true, (7.0L + 33.0L / 60 + 31.0L / 3600) * 15, ""},
        {RightAscensionAnswer, " ", false, 0, "Bitte eine Zahl eingeben"},
        {ClockAnswer, "21.172", true, 21.172L, ""},
        {ClockAnswer, "", false, 0, "Bitte eine Uhrzeit eingeben"},
    };
    for (const Row& r : rows) {
        const Result<long double> got = r.check(r.typed);
        EXPECT_EQ(got.ok, r.ok) << r.typed;
        if (r.ok) EXPECT_NEAR(static_cast<double>(got.value), static_cast<double>(r.value), 1e-12) << r.typed;
        else EXPECT_EQ(got.message, r.reason) << r.typed;
    }
    // The typed reading and its colon form name the same instant, bit for bit.
    EXPECT_EQ(ClockAnswer("21:17:12").value, ClockAnswer("21.172").value);
}

TEST(DialogueAnswers, DatesByTheirPiecesAndAsAWhole) {
    EXPECT_EQ(DayAnswer("31").value, 31);
    EXPECT_EQ(DayAnswer("32").message, "„32“ ist kein Tag; erlaubt sind 1 bis 31");
    EXPECT_EQ(MonthAnswer("0").message, "„0“ ist kein Monat; erlaubt sind 1 bis 12");
    EXPECT_EQ(WholeNumberAnswer("12,0").message, "„12,0“ ist keine ganze Zahl");
    EXPECT_EQ(WholeNumberAnswer("-44").value, -44);
    // April has 30 days; 2023 is no leap year; 5 October 1582 fell in the calendar reform's gap.
    EXPECT_EQ(MissingDateProblem({31, 4, 2024}), "den 31.04.2024 gibt es nicht (der April hat 30 Tage)");
    EXPECT_NE(MissingDateProblem({29, 2, 2023}), "");
    EXPECT_NE(MissingDateProblem({5, 10, 1582}), "");
    EXPECT_EQ(MissingDateProblem({29, 2, 2024}), "");
}
