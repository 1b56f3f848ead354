// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a typed date, clock or angle goes through, in the dialogue and
// in a form of the page alike.

#include <gtest/gtest.h>

#include "ObservationHelpers.h"
#include "study/InputChecks.h"
#include "study/NumberTexts.h"

using namespace study_test;

namespace {

// Each text must be accepted and give exactly the day, month and year listed: day.month.year with
// a two- or four-digit year, or year-month-day, with or without leading zeros. Blanks around the
// text are ignored, as " 29.02.24 " shows, and a negative year such as -44 is taken as it stands,
// not as a two-digit year.
TEST(TextChecks, DatesInEveryAcceptedForm) {
    // Two-digit years stand for 1930 to 2029, as the common spreadsheets
    // read them: 29 is 2029, 30 is 1930.
    struct Case {
        const char* text;
        TCalDate date;
    };
    const Case cases[] = {
        {"26.12.2015", {26, 12, 2015}}, {"26.12.15", {26, 12, 2015}}, {"6.1.15", {6, 1, 2015}},
        {"6.1.2015", {6, 1, 2015}},     {"2015-12-26", {26, 12, 2015}}, {"2015-1-6", {6, 1, 2015}},
        {"1.1.29", {1, 1, 2029}},       {"1.1.30", {1, 1, 1930}},     {"31.12.99", {31, 12, 1999}},
        {"1.1.00", {1, 1, 2000}},       {" 29.02.24 ", {29, 2, 2024}}, {"15.03.-44", {15, 3, -44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the text as a message shows it, here the typed text in German
        // quotes.
        const Result<TCalDate> r = ReadDateText(c.text, GermanQuoted(c.text));
        // ASSERT rather than EXPECT, so the value of a refused text is never compared and the
        // refusal's message is printed.
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(SameDate(r.value, c.date));
    }
}

// Each refusal must give its whole message word for word, so any change of wording fails here. The
// hint on two-digit years appears only where the text had one ("31.04.15", not "29.2.2023"), and a
// date typed year first is still named day first, as 01.13.2015. A one-digit year, a missing year
// and a three-digit day fail as no date at all.
TEST(TextChecks, DatesRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Calendar facts: April has 30 days, 2023 is no leap year.
    const Case cases[] = {
        {"31.04.15",
         "den 31.04.2015 gibt es nicht (der April hat 30 Tage); zweistellige Jahreszahlen stehen "
         "für 1930 bis 2029"},
        {"29.2.2023", "den 29.02.2023 gibt es nicht (der Februar 2023 hat 28 Tage)"},
        {"2015-13-01", "den 01.13.2015 gibt es nicht (es gibt nur die Monate 1 bis 12)"},
        {"26.12.5", "„26.12.5“ ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
        {"26.12", "„26.12“ ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
        {"123.1.2015", "„123.1.2015“ ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
        {"", "leer; erwartet wird ein Datum der Form TT.MM.JJJJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<TCalDate> r = ReadDateText(c.text, GermanQuoted(c.text));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
}

// SameBits asks for the very bits of the long double literal, not a close value, so the reading
// must round exactly as 21.172L does. Colons takes hh:mm:ss or hh:mm, with a decimal comma in the
// seconds. ColonsOrReading also takes the reading itself, with either decimal mark. 24:00 is the
// upper end and is accepted.
TEST(TextChecks, ClocksAsTypedGiveTheReadingsBits) {
    // The reading hours.minutes of each clock, worked by hand: 12 s are
    // 0.2 min, 13.8 s are 0.23 min, 30 s are 0.5 min.
    struct Case {
        const char* text;
        ClockForms forms;
        long double reading;
    };
    const Case cases[] = {
        {"21:17:12", ClockForms::Colons, 21.172L},
        {"21:17", ClockForms::Colons, 21.17L},
        {"7:11:18", ClockForms::Colons, 7.113L},
        {"21:17:13,8", ClockForms::Colons, 21.1723L},
        {"23:59:30", ClockForms::Colons, 23.595L},
        {"24:00", ClockForms::Colons, 24.0L},
        {"21.172", ClockForms::ColonsOrReading, 21.172L},
        {"21,172", ClockForms::ColonsOrReading, 21.172L},
        {"21:17:12", ClockForms::ColonsOrReading, 21.172L},
        {"7.5", ClockForms::ColonsOrReading, 7.5L},  // 7 h 50 min
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<long double> r = ReadClockText(c.text, GermanQuoted(c.text), c.forms);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(SameBits(r.value, c.reading)) << r.value;
    }
}

// The range message depends on how the text was written: "21.75" has 75 minutes and "24.01" lies
// past 24.00 in the reading form, while "24:00:00,5" lies past 24:00:00 in the colon form. A text
// of neither form gets the message listing the forms, and a reading under Colons gets the one
// naming only the colon forms.
TEST(TextChecks, ClocksRefusedWithTheirReason) {
    struct Case {
        const char* text;
        ClockForms forms;
        const char* message;
    };
    const Case cases[] = {
        {"21.75", ClockForms::ColonsOrReading,
         "„21.75“ ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten unter 60"},
        {"24.01", ClockForms::ColonsOrReading,
         "„24.01“ ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten unter 60"},
        {"21:75", ClockForms::ColonsOrReading,
         "„21:75“ ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, Minuten und Sekunden unter 60"},
        {"25:00", ClockForms::Colons,
         "„25:00“ ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, Minuten und Sekunden unter 60"},
        {"24:00:00,5", ClockForms::Colons,
         "„24:00:00,5“ ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, Minuten und Sekunden unter 60"},
        {"abends", ClockForms::ColonsOrReading,
         "„abends“ ist keine Uhrzeit; erwartet wird 21:17:12, 21:17 oder 21.172"},
        {"21.172", ClockForms::Colons, "„21.172“ ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<long double> r = ReadClockText(c.text, GermanQuoted(c.text), c.forms);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
}

// ClockFileText writes hh:mm:ss, with any decimals of the seconds after a point, and ReadClockText
// with Colons must take that text back. The empty second argument would only appear in a message.
TEST(TextChecks, ClockFileTextReadsBackToTheSameBits) {
    // Readings typed, and ones whose seconds are no finite decimal of a
    // minute (7 s): the file's text gives the very bits back.
    const long double readings[] = {0.0L, 24.0L, 21.172L, 7.113L, 22.119L, 0.3L, 12.3456789L,
                                    23.5999L};
    for (long double reading : readings) {
        const std::string text = ClockFileText(reading);
        SCOPED_TRACE(text);
        const Result<long double> back = ReadClockText(text, "", ClockForms::Colons);
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_TRUE(SameBits(back.value, reading));
    }
    // Seven seconds are 7/60 of a minute, no finite decimal, so the reading is inexact, yet its
    // file text must still be the seconds as typed.
    const Result<long double> odd = ReadClockText("21:17:07", "", ClockForms::Colons);
    ASSERT_TRUE(odd.ok);
    EXPECT_EQ(ClockFileText(odd.value), "21:17:07");
    // Worked by hand: 0.3 is 18 min, 12.3456789 is 34.56789 min = 34 min 34.0734 s.
    EXPECT_EQ(ClockFileText(0.3L), "00:30:00");
    EXPECT_EQ(ClockFileText(12.3456789L), "12:34:34.0734");
    EXPECT_EQ(ClockFileText(24.0L), "24:00:00");
}

// Right ascension is read as degrees without a unit or as hours with h, m and s, turned into
// degrees at 15° to the hour: 7h 33m 31,2s is 7.558667 h, or 113.38°. Units out of order and hours
// with decimals followed by minutes ("7,5h 3m") are refused. A declination of exactly -90 is
// accepted, and 90,5 is refused.
TEST(TextChecks, AnglesWithTheirRanges) {
    struct Case {
        const char* text;
        bool rightAscension;
        bool ok;
        long double degrees;  // 15° to the hour
        const char* message;
    };
    const Case cases[] = {
        {"7h 33m 31,2s", true, true, 113.38L, ""},
        {"7,558h", true, true, 113.37L, ""},
        {"7h33,5m", true, true, 113.375L, ""},
        {"113,38", true, true, 113.38L, ""},
        {"7h 75m", true, false, 0,
         "„7h 75m“ ist keine Rektaszension; Minuten und Sekunden müssen unter 60 liegen"},
        {"33m 7h", true, false, 0,
         "„33m 7h“ ist keine Rektaszension; erwartet werden Grad (113.38) oder Stunden mit "
         "Einheiten (7h 33m 31s, 7h33,5m, 7,558h)"},
        {"7,5h 3m", true, false, 0,
         "„7,5h 3m“ ist keine Rektaszension; erwartet werden Grad (113.38) oder Stunden mit "
         "Einheiten (7h 33m 31s, 7h33,5m, 7,558h)"},
        {"361", true, false, 0, "die Rektaszension „361“ liegt nicht zwischen 0° und 360°"},
        {"-90", false, true, -90.0L, ""},
        {"90,5", false, false, 0, "die Deklination „90,5“ liegt nicht zwischen -90° und 90°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declinations go through the general degree reader, with their range and the noun that
        // begins its range message.
        const Result<long double> r =
            c.rightAscension ? ReadRightAscensionText(c.text, GermanQuoted(c.text))
                             : ReadDegreesText(c.text, GermanQuoted(c.text), DeclinationRange,
                                               "die Deklination");
        EXPECT_EQ(r.ok, c.ok) << r.message;
        // The value is compared, within 1e-13, only for an accepted text, and the message only for
        // a refused one.
        if (c.ok) EXPECT_NEAR_L(r.value, c.degrees, 1e-13L);
        else EXPECT_EQ(r.message, c.message);
    }
}

// RoundTripText gives a short decimal that reads back to the same value. It uses no exponent (1e-7
// becomes 0.0000001), writes a whole number without a point, and keeps the sign of negative zero.
TEST(TextChecks, RoundTripTextIsShortAndExact) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {{48.93L, "48.93"}, {-0.0L, "-0"},     {360.0L, "360"},
                          {1e-7L, "0.0000001"}, {113.38L, "113.38"}, {0.5L, "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundTripText(c.value), c.text);
    }
    // A third has no short form: all 21 digits it needs, and the same bits back.
    const long double third = 1.0L / 3.0L;
    long double back = 0;
    int32_t code = 0;
    // TextToReal must report code 0 and give back identical bits.
    TextToReal(RoundTripText(third), back, code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(SameBits(back, third));
}

}  // namespace
