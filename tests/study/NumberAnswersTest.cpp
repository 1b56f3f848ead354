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
