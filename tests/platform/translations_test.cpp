/*
 * Opens the program's file dialog with Qt's Japanese texts loaded, reads its two button labels
 * while it is up, then rejects it and compares them.
 */
#include "platform/translations.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include "platform/qt_file_picker.h"
#include "support/modal_driver.h"
#include "support/qstring_printer.h"

namespace {

// A button's text without its keyboard accelerator: "開く(&O)" reads 開く.
QString shown(QString text) {
    // The bracketed accelerator goes first: were the ampersand removed before it, "開く(&O)" would
    // end up as "開く(O)".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove(QLatin1Char('&'));
}

bool JapaneseInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                             QStringLiteral("/qtbase_ja.qm"));
}

// The program's open dialog speaks Japanese once Qt's own Japanese texts are loaded.
TEST(QtJapanese, TheProgramsOpenDialogReadsKaku) {
    if (!JapaneseInstalled()) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    QTranslator* translator = InstallQtJapanese();
    ASSERT_NE(translator, nullptr);
    QString accept, cancel;
    // Set up before showOpen, because the labels can only be read while the dialog is on screen.
    WhenModalShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Without a button box both texts stay empty, and the comparisons at the end fail.
        if (auto* box = d->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b->text();
                if (box->buttonRole(b) == QDialogButtonBox::RejectRole) cancel = b->text();
            }
        }
        d->reject();
    });
    QtFilePicker picker;
    picker.showOpen(QStringLiteral("アラーム用のファイル"), {}, QString());
    // The translator serves the whole application, so it is taken out again before later tests
    // create widgets; this test also deletes it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(shown(accept), QStringLiteral("開く"));
    EXPECT_EQ(shown(cancel), QStringLiteral("キャンセル"));
}

}  // namespace
