/*
 * Widens the detail view's size, type and date columns until sample texts fit, then widens the
 * dialog by what the list is short of. The samples are formatted with the system locale and the
 * dialog's icon provider, and measured in the view's own font. The code asks only for growth: a
 * column or dialog that is wide enough already keeps its width.
 */
#include "platform/file_dialog_fit.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace {

// The columns of the dialog's detail view.
enum Column { Name = 0, Size = 1, Type = 2, Date = 3 };

int widestText(const QFontMetrics& fm, const QStringList& texts) {
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
    return widest;
}

QStringList sizeSamples(const QLocale& locale) {
    QStringList texts = {locale.formattedDataSize(1023)};
    // Counts just under 1000 and 1024 give many digits in each unit up to 2^40; for the unit 1024
    // they are 1023989 and 1048565 bytes.
    for (qint64 unit = 1024; unit <= qint64(1) << 40; unit *= 1024)
        for (double count : {999.99, 1023.99})
            texts << locale.formattedDataSize(
                static_cast<qint64>(count * static_cast<double>(unit)));
    return texts;
}

QStringList dateSamples(const QLocale& locale) {
    QStringList texts;
    // On a 12-hour clock both hours read as 10, so two digits are measured with the morning and
    // the evening marker.
    for (int hour : {10, 22})
        texts << locale.toString(QDateTime(QDate(2028, 12, 28), QTime(hour, 58)),
                                 QLocale::ShortFormat);
    return texts;
}

QStringList typeSamples(const QFileDialog& dialog) {
    QStringList texts;
    const QAbstractFileIconProvider* icons = dialog.iconProvider();
    if (!icons) return texts;
    // The kinds of file the program asks for, and a folder.
    for (const char* name : {"a.wav", "a.mid", "a.avi", "a.mov", "a.mp3", "a.kra", "a.ini"})
        texts << icons->type(QFileInfo(QString::fromLatin1(name)));
    texts << icons->type(QFileInfo(QDir::tempPath()));
    return texts;
}

}  // namespace

void FitFileDialogColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return;  // a native dialog
    QHeaderView* header = tree->header();
    const QFontMetrics fm = tree->fontMetrics();
    // The item's text margins, as the view's delegate leaves them, and a little air.
    const int margin =
        2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) +
        fm.averageCharWidth() * 2;
    const QLocale locale = QLocale::system();
    const struct {
        Column column;
        QStringList texts;
    } columns[] = {
        {Size, sizeSamples(locale)},
        {Type, typeSamples(dialog)},
        {Date, dateSamples(locale)},
    };
    int total = header->sectionSize(Name);
    for (const auto& c : columns) {
        // The header's own hint counts too, so a column with short texts still fits its title.
        const int wanted =
            std::max(widestText(fm, c.texts) + margin, header->sectionSizeHint(c.column));
        header->resizeSection(c.column, std::max(header->sectionSize(c.column), wanted));
        total += header->sectionSize(c.column);
    }

    // Grow the dialog by what the list lacks to show the columns side by side.
    if (dialog.layout()) dialog.layout()->activate();
    const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // With columns of 620, a scroll bar of 14 and a frame of 1, a list 500 wide lacks 136.
    const int lacking = total + scrollBar + 2 * tree->frameWidth() - tree->width();
    if (lacking > 0) dialog.resize(dialog.width() + lacking, dialog.height());
}
