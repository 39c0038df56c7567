/*
 * Drives QtFilePicker through real Qt dialogs. Each test arms WhenModalShown with a callback and
 * then calls the picker, which does not return until the callback has accepted or rejected the
 * dialog. The callback copies what the dialog shows into captured locals, and the test checks
 * those after the call, once the dialog is gone. The layout test goes through OpenOnSoundFolder,
 * which measures the columns of the file list and hands them back as a ListFit.
 */
#include "platform/qt_file_picker.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include "support/modal_driver.h"
#include "support/qstring_printer.h"

namespace {

TEST(QtFilePickerTest, OpenDialogGetsTitleFiltersAndStartingFile) {
    QTemporaryDir dir;
    const QString start = dir.filePath(QStringLiteral("start.wav"));
    // The file has to exist to be preselected; the temporary QFile creates it empty and closes it
    // at the end of the statement.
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
        // Read before selectFile below, which replaces the selection.
        preselected = d->selectedFiles();
        d->selectFile(typed);
        // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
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
    // The folder part of this path does not exist. That must come back as Failed, distinct from
    // the Cancelled of a dialog the user closed.
    EXPECT_EQ(
        picker.showOpen(QStringLiteral("t"), {}, QStringLiteral("/no/such/dir/x.wav")).outcome,
        FilePicker::Outcome::Failed);
}

// What the dialog's list shows of a folder with sound files, once it has read the folder: for
// every column, whether its longest text fits whole, and whether all columns fit side by side.
struct ListFit {
    // Each entry reads "title: shown < needed", with both widths in pixels, so a failed comparison
    // tells how much room is lacking.
    QStringList cut;  // columns whose texts the view would shorten with "..."
    bool sideBySide = false;
    int rows = 0;
};

ListFit OpenOnSoundFolder() {
    QTemporaryDir dir;
    // The sizes run from tens of kilobytes to hundreds of megabytes, so the size texts differ in
    // length and unit.
    for (const auto& [name, bytes] :
         {std::pair{"voice.wav", 77'530}, std::pair{"long.mid", 5'123'456},
          std::pair{"clip.avi", 987'654'321}}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length without writing any content, which keeps even the largest file quick to
        // make.
        EXPECT_TRUE(f.resize(bytes));
    }
    ListFit fit;
    WhenModalShown([&](QWidget* w) {
        // Qt's own file dialog gives its detail list this object name. Without the list there is
        // nothing to measure, but the dialog must still be rejected or showOpen would never
        // return.
        auto* tree = w->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) {
            ADD_FAILURE() << "no list in the file dialog";
            qobject_cast<QDialog*>(w)->reject();
            return;
        }
        const QModelIndex root = tree->rootIndex();
        // The file system model reads the folder in the background. Widths taken before all three
        // rows are in would miss the longest texts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(root) >= 3; }, 20000));
        fit.rows = tree->model()->rowCount(root);
        QHeaderView* header = tree->header();
        // No scroll range means the columns fit the view. This is read before the resizing below,
        // which changes the range.
        fit.sideBySide = tree->horizontalScrollBar()->maximum() == 0;
        QList<int> shown;
        for (int c = 0; c < header->count(); ++c) shown << header->sectionSize(c);
        // Sized to its contents, a column takes what its longest text and its title need. The
        // dialog keeps its columns for the next session: they are put back afterwards.
        const QByteArray kept = header->saveState();
        // A stretched last column would fill the spare room and report that width instead of what
        // its contents need.
        header->setStretchLastSection(false);
        for (int c = 0; c < header->count(); ++c) {
            tree->resizeColumnToContents(c);
            // A column shown at 80 pixels that needs 95 is listed as "80 < 95"; one that needs
            // exactly 80 counts as whole.
            if (header->sectionSize(c) > shown[c])
                fit.cut << QStringLiteral("%1: %2 < %3")
                               .arg(tree->model()->headerData(c, Qt::Horizontal).toString())
                               .arg(shown[c])
                               .arg(header->sectionSize(c));
        }
        header->restoreState(kept);
        qobject_cast<QDialog*>(w)->reject();
    });
    QtFilePicker picker;
    picker.showOpen(QStringLiteral("アラーム用のファイル"), {},
                    dir.filePath(QStringLiteral("voice.wav")));
    return fit;
}

TEST(QtFilePickerTest, OpenDialogShowsItsColumnsWholeInEnglishAndJapanese) {
    {
        SCOPED_TRACE("untranslated");
        const ListFit fit = OpenOnSoundFolder();
        EXPECT_EQ(fit.rows, 3);
        EXPECT_EQ(fit.cut, QStringList());
        EXPECT_TRUE(fit.sideBySide);
    }
    QTranslator japanese;
    if (!japanese.load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "Qt's Japanese translation is not installed";
    // Each dialog is built inside OpenOnSoundFolder, so it picks up the translator installed here.
    // The translator is removed before the checks, so later tests see untranslated texts again.
    QCoreApplication::installTranslator(&japanese);
    const ListFit fit = OpenOnSoundFolder();
    QCoreApplication::removeTranslator(&japanese);
    EXPECT_EQ(fit.rows, 3);
    EXPECT_EQ(fit.cut, QStringList());
    EXPECT_TRUE(fit.sideBySide);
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
    // Colours are numbers with red in the lowest byte: 0x00332211 is red 0x11, green 0x22, blue
    // 0x33, and the chosen (10, 20, 30) comes back as 1971210.
    EXPECT_EQ(picker.showColor(0x00332211), 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(shownColour, QColor(0x11, 0x22, 0x33));

    WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling gives an empty optional, which cannot be confused with black, whose number is 0.
    EXPECT_FALSE(picker.showColor(0x00332211).has_value());
}

}  // namespace
