/*
 * Tests the shared driver state: how shot file names are built from ShotPrefix and a counter, and
 * what SetDefaults fills in. A palette hook copies the globals at the moment SetDefaults calls it,
 * so the test can check the order of steps: file names are set before the palette step, texts and
 * driver state after it. Only ProgramName and the hook are restored afterwards.
 */
#include <gtest/gtest.h>

#include "ObservationHelpers.h"
#include "study/ProgramNames.h"

namespace {

TEST(ShotFileName, TwoDigitsThenThreeAndNeverAColon) {
    ShotPrefix = "Mondparallaxe";
    struct Case { int32_t counter; const char* name; };
    const Case cases[] = {
        {1, "Mondparallaxe01.bmp"},  {9, "Mondparallaxe09.bmp"},
        {10, "Mondparallaxe10.bmp"}, {99, "Mondparallaxe99.bmp"},
        // the character after '9' would be ':' here, which no file system likes
        {100, "Mondparallaxe100.bmp"}, {123, "Mondparallaxe123.bmp"},
    };
    // SCOPED_TRACE tags any failure with the counter being checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(ShotFileName(c.counter), c.name);
        EXPECT_EQ(ShotFileName(c.counter).find(':'), std::string::npos);
    }
}

int PaletteCalls = 0;
// What the palette step sees: the file names are set before it, the texts
// and the driver state after it.
std::string TitleAtPalette, PrefixAtPalette, LatTextAtPalette, AnswerAtPalette;
// Starts true, so the later EXPECT_FALSE passes only if the hook ran while DefaultsDone was still
// false.
bool DoneAtPalette = true;
void CountPaletteCall() {
    ++PaletteCalls;
    TitleAtPalette = TitleFileName;
    PrefixAtPalette = ShotPrefix;
    LatTextAtPalette = LatText;
    AnswerAtPalette = UseFileAnswer;
    DoneAtPalette = DefaultsDone;
}

TEST(SetDefaults, FillsTextsNamesAndDriverState) {
    const std::string savedName = ProgramName;
    ProgramName = "Mondparallaxe";
    PaletteCalls = 0;
    InitPaletteHook = &CountPaletteCall;
    // Non-default values planted here show that SetDefaults overwrites them: the counter 7 becomes
    // 0, the answer "n" becomes "j", and LatText "1" becomes "48.93".
    ShotCounter = 7;
    DefaultsDone = false;
    UseFileAnswer = "n";
    LatText = "1";
    SetDefaults();
    InitPaletteHook = nullptr;
    ProgramName = savedName;

    EXPECT_EQ(TitleFileName, "Mondparallaxe.txt");
    EXPECT_EQ(ShotPrefix, "Mondparallaxe");
    EXPECT_EQ(PaletteCalls, 1);
    EXPECT_EQ(TitleAtPalette, "Mondparallaxe.txt");
    EXPECT_EQ(PrefixAtPalette, "Mondparallaxe");
    // LatText and the answer still hold their planted values at the palette step, which shows they
    // are set after it.
    EXPECT_EQ(LatTextAtPalette, "1");
    EXPECT_EQ(AnswerAtPalette, "n");
    EXPECT_FALSE(DoneAtPalette);
    EXPECT_EQ(UseFileAnswer, "j");
    EXPECT_TRUE(DefaultsDone);
    EXPECT_EQ(ShotCounter, 0);

    // value is a reference, so the loop reads each global as SetDefaults left it.
    struct Text { const char* name; const std::string& value; const char* expected; };
    const Text texts[] = {
        {"LatText", LatText, "48.93"},
        {"LonText", LonText, "8.95"},
        {"StartDayText", StartDayText, "26"},
        {"StartMonthText", StartMonthText, "12"},
        {"StartYearText", StartYearText, "2015"},
        {"StartClockText", StartClockText, "21.172"},
        {"EndDayText", EndDayText, "27"},
        {"EndMonthText", EndMonthText, "12"},
        {"EndYearText", EndYearText, "2015"},
        {"EndClockText", EndClockText, "22.119"},
        {"InterestDayText", InterestDayText, "27"},
        {"InterestMonthText", InterestMonthText, "12"},
        {"InterestYearText", InterestYearText, "2015"},
        {"InterestClockText", InterestClockText, "7.113"},
        {"Ra1Text", Ra1Text, "113.38"},
        {"Dec1Text", Dec1Text, "16.67"},
        {"Ra2Text", Ra2Text, "127.67"},
        {"Dec2Text", Dec2Text, "14.57"},
        {"Ra3Text", Ra3Text, "117.87"},
        {"Dec3Text", Dec3Text, "15.84"},
        {"MeasurementFileName", MeasurementFileName, "MesswerteMondparallaxe.csv"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.value, t.expected);
    }
}

// With no hook, SetDefaults must still finish and set DefaultsDone.
TEST(SetDefaults, RunsWithoutAPaletteHook) {
    InitPaletteHook = nullptr;
    SetDefaults();
    EXPECT_TRUE(DefaultsDone);
}

}  // namespace
