#include "platform/qt_file_picker.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "support/modal_driver.h"

namespace {

TEST(QtFilePickerTest, OpenDialogGetsTitleFiltersAndStartingFile) {
    QTemporaryDir dir;
    const QString start = dir.filePath(QStringLiteral("start.wav"));
    QFile(start).open(QIODevice::WriteOnly);
    const QString typed = dir.filePath(QStringLiteral("typed.mid"));
    QString title, selectedFilter;
    QStringList filters, preselected;
    WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        filters = d->nameFilters();
        selectedFilter = d->selectedNameFilter();
        preselected = d->selectedFiles();
        d->selectFile(typed);
        static_cast<QDialog*>(d)->accept();
    });
    QtFilePicker picker;
    const QStringList given = {QStringLiteral("すべてのファイル (*)"),
                               QStringLiteral("WAVE (*.wav)")};
    const auto result = picker.showOpen(QStringLiteral("アラーム用のファイル"), given, start);
    EXPECT_EQ(title, QStringLiteral("アラーム用のファイル"));
    EXPECT_EQ(filters, given);
    EXPECT_EQ(selectedFilter, given.first());
    EXPECT_EQ(preselected, QStringList({start}));
    EXPECT_EQ(result.outcome, FilePicker::Outcome::Chosen);
    EXPECT_EQ(result.fileName, typed);  // a name of no file yet is passed on
}

TEST(QtFilePickerTest, OpenDialogCancelsAndRefusesAVanishedFolder) {
    WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QtFilePicker picker;
    EXPECT_EQ(picker.showOpen(QStringLiteral("t"), {}, QString()).outcome,
              FilePicker::Outcome::Cancelled);
    EXPECT_EQ(
        picker.showOpen(QStringLiteral("t"), {}, QStringLiteral("/no/such/dir/x.wav")).outcome,
        FilePicker::Outcome::Failed);
}

TEST(QtFilePickerTest, ColourDialogStartsAtTheColourAndCancelGivesNothing) {
    QColor shownColour;
    WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        shownColour = d->currentColor();
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    QtFilePicker picker;
    EXPECT_EQ(picker.showColor(0x00332211), 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(shownColour, QColor(0x11, 0x22, 0x33));

    WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(picker.showColor(0x00332211).has_value());
}

}  // namespace
