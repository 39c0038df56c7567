/*
 * Checks that the clock window opens with the options, colours and position held in the settings
 * file, and that a layout chosen at run time comes back after a restart. The parameterised suite
 * writes the file before the form loads. The restart test unloads the form and then loads a new
 * clock from the same directory.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/base/calendar.h"
#include "core/store/program_paths.h"
#include "support/clock_fixture.h"
#include "support/settings_fixture_file.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

// The settings file of the program directory, laid out byte by byte, read at start-up.
class SavedLayout : public ClockWindowTest, public ::testing::WithParamInterface<int16_t> {
protected:
    void beforeLoad() override {
        FixtureFile f;
        f.options = GetParam();
        // Positions are stored in twips, 15 to the pixel, so 300 * 15 = 4500 must come back as x =
        // 300.
        f.left = 300 * 15;
        f.top = 200 * 15;
        f.text = VbRgb(255, 255, 0);
        f.labelBack = VbRgb(0, 0, 128);
        f.windowBack = VbRgb(20, 40, 60);
        f.records.push_back(FixtureAlarm(kLastDate, QStringLiteral("#defaultbeep")));
        QFile file(dir.filePath(QStringLiteral("zanbel.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes());
    }
};

TEST_P(SavedLayout, StartUpOpensTheSavedLayoutColoursAndPlace) {
    // Bit 0x0010 selects the compact window: 0x8010 & 0x0010 is nonzero, 0x8000 & 0x0010 is 0.
    const bool compact = (GetParam() & 0x0010) != 0;
    EXPECT_EQ(clock->isClockVisible(), !compact);
    EXPECT_EQ(clock->height(), TwipsToPixels(compact ? k.CompactHeight : k.FullHeight));
    EXPECT_EQ(clock->windowWidth(), k.FullWidth);
    EXPECT_EQ(clock->labelForeColour(), VbRgb(255, 255, 0));
    EXPECT_EQ(clock->labelBackColour(), VbRgb(0, 0, 128));
    EXPECT_EQ(clock->windowBackColour(), VbRgb(20, 40, 60));
    EXPECT_EQ(clock->pos(), QPoint(300, 200));
    EXPECT_TRUE(modals.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Options, SavedLayout, ::testing::Values(int16_t(0x8000), int16_t(0x8010)));

// What shut-down writes, the next start reads: the layout survives a restart.
TEST_F(ClockWindowTest, LayoutSurvivesARestart) {
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "normal");
        if (compact)
            clock->cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, 100, 100);
        else
            clock->lblDate_DblClick();
        ASSERT_EQ(clock->isClockVisible(), !compact);
        clock->Form_Unload();
        ASSERT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();
        // Replacing k drops the state in memory, so the layout is not simply carried over. The
        // prompter goes with it and must be attached again before Form_Load.
        clock = std::make_unique<frmKuroba>(k = Kuroba{});
        k.prompter.use(prompter);
        ASSERT_TRUE(clock->Form_Load(ProgramPaths::Beside(dir.path())));
        EXPECT_EQ(clock->isClockVisible(), !compact);
        EXPECT_EQ(clock->height(), TwipsToPixels(compact ? k.CompactHeight : k.FullHeight));
    }
}

}  // namespace
