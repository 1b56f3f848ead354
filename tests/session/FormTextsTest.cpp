// SPDX-License-Identifier: GPL-3.0-or-later
// The page's form takes a clock with its zone as the dialogue does
// ("21:17 MESZ", "21:17:12 UT", "21:17 +02:00"): the instant in CET, the
// texts as typed, and the dialogue's own messages.

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "session/FormTexts.h"
#include "session/Session.h"
#include "study/NumberAnswers.h"

namespace {

// The 80 value bits of the x87 format (its padding is undefined), every byte
// of a wider type.
bool SameBits(long double a, long double b) {
    constexpr std::size_t ValueBytes = LDBL_MANT_DIG == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, ValueBytes) == 0;
}
bool SameDay(const TCalDate& a, const TCalDate& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

std::string& Field(FormTexts& t, FormField f) { return t[static_cast<int>(f)]; }

struct Typed {
    FormField day;
    const char* dayText;
    const char* monthText;
    FormField clock;
    const char* clockText;
};

FormTexts With(FormTexts t, const Typed& typed) {
    Field(t, typed.day) = typed.dayText;
    Field(t, static_cast<FormField>(static_cast<int>(typed.day) + 1)) = typed.monthText;
    Field(t, typed.clock) = typed.clockText;
    return t;
}

// The three instants of an observation of the form, in CET.
struct Instants {
    TCalDate dates[3];
    long double clocks[3];
};
Instants InstantsOf(const Observation& o) {
    return {{o.StartDate, o.InterestDate, o.EndDate}, {o.StartClock, o.InterestClock, o.EndClock}};
}

TEST(FormTextsTest, AZonedClockIsTheSameInstantTypedInCet) {
    // Each row types one instant of the shipped observation (26.12.2015
    // 21:17:12, 27.12.2015 07:11:18 and 22:11:54 CET) in another zone, beside
    // the same instant typed in CET: CET is UT+1, MESZ UT+2; 02:17:12 at UT+6
    // on the 27th is 21:17:12 CET on the 26th, 23:30 UT on the 27th is
    // 00:30 CET on the 28th.
    struct Case {
        const char* name;
        Typed zoned, cet;
    };
    const Case cases[] = {
        {"MESZ", {FormField::StartDay, "26", "12", FormField::StartClock, "22:17:12 MESZ"},
         {FormField::StartDay, "26", "12", FormField::StartClock, "21:17:12"}},
        {"UT, small letters", {FormField::InterestDay, "27", "12", FormField::InterestClock, "6:11:18 ut"},
         {FormField::InterestDay, "27", "12", FormField::InterestClock, "07:11:18"}},
        {"offset, a day back", {FormField::StartDay, "27", "12", FormField::StartClock, "02:17:12 +06:00"},
         {FormField::StartDay, "26", "12", FormField::StartClock, "21:17:12"}},
        {"UT, a day on", {FormField::EndDay, "27", "12", FormField::EndClock, "23:30 UT"},
         {FormField::EndDay, "28", "12", FormField::EndClock, "0:30"}},
        {"the reading hours.minutes with a zone",
         {FormField::EndDay, "27", "12", FormField::EndClock, "23.11 MESZ"},
         {FormField::EndDay, "27", "12", FormField::EndClock, "22:11"}},
        {"MEZ named", {FormField::InterestDay, "27", "12", FormField::InterestClock, "07:11:18 MEZ"},
         {FormField::InterestDay, "27", "12", FormField::InterestClock, "07:11:18"}},
    };
    const FormTexts shipped = Session().LastAnswers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormTexts zonedTexts = With(shipped, c.zoned);
        EXPECT_EQ(FieldProblem(c.zoned.clock, zonedTexts), "");
        const Result<Observation> zoned = ObservationOfForm(zonedTexts);
        const Result<Observation> cet = ObservationOfForm(With(shipped, c.cet));
        ASSERT_TRUE(zoned.ok) << zoned.message;
        ASSERT_TRUE(cet.ok) << cet.message;
        const Instants a = InstantsOf(zoned.value), b = InstantsOf(cet.value);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(SameDay(a.dates[k], b.dates[k])) << "instant " << k;
            EXPECT_TRUE(SameBits(a.clocks[k], b.clocks[k])) << "instant " << k << ": " << a.clocks[k];
        }
        // What was typed stays: the form shows it again after the study.
        EXPECT_EQ(TextsOf(zoned.value), zonedTexts);
    }
}

TEST(FormTextsTest, AClockTheDialogueRefusesIsRefusedWithItsMessage) {
    // The dialogue asks ZonedClockAnswer; the form names the same problem
    // under the field, and the study names field and problem.
    const char* const refused[] = {"", "21:17 PST", "25:00 MESZ", "21:17 +15:00", "21:17 UT UT",
                                   "MESZ"};
    const FormTexts shipped = Session().LastAnswers();
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        FormTexts t = shipped;
        Field(t, FormField::EndClock) = text;
        const std::string dialogue = ZonedClockAnswer(text).message;
        ASSERT_FALSE(dialogue.empty());
        EXPECT_EQ(FieldProblem(FormField::EndClock, t), dialogue);
        const Result<Observation> o = ObservationOfForm(t);
        ASSERT_FALSE(o.ok);
        EXPECT_EQ(o.message, "Ende des Bezugsintervalls, Uhrzeit (MEZ): " + dialogue + ".");
    }
    // An unknown zone is named with the zones there are.
    FormTexts t = shipped;
    Field(t, FormField::StartClock) = "21:17 PST";
    const std::string message = FieldProblem(FormField::StartClock, t);
    for (const char* zone : {"MEZ", "MESZ", "UT", "+hh:mm"})
        EXPECT_NE(message.find(zone), std::string::npos) << message;
}

TEST(FormTextsTest, AStudyOfZonedClocksIsTheStudyOfTheSameInstantsInCet) {
    // All three instants typed in UT (one hour behind CET): the study and
    // its tables are those of the shipped observation, the form keeps UT.
    Session cet, ut;
    FormTexts texts = ut.LastAnswers();
    Field(texts, FormField::StartClock) = "20:17:12 UT";
    Field(texts, FormField::InterestClock) = "06:11:18 UT";
    Field(texts, FormField::EndClock) = "21:11:54 UT";
    ASSERT_TRUE(cet.StudyForm(cet.LastAnswers(), {}).ok);
    const Outcome studied = ut.StudyForm(texts, {});
    ASSERT_TRUE(studied.ok) << studied.message;
    for (SessionTable t : {SessionTable::MoonTrack, SessionTable::Effect})
        EXPECT_EQ(ut.Table(t), cet.Table(t));
    EXPECT_EQ(ut.LastAnswers(), texts);
    // The measurement file holds the instants in CET, as its heading says.
    EXPECT_EQ(ut.MeasurementFileText(), cet.MeasurementFileText());
}

}  // namespace
