#include "ui/widgets/file_dialog_fit.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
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
    for (qint64 unit = 1024; unit <= qint64(1) << 40; unit *= 1024)
        for (double count : {999.99, 1023.99})
            texts << locale.formattedDataSize(
                static_cast<qint64>(count * static_cast<double>(unit)));
    return texts;
}

QStringList dateSamples(const QLocale& locale) {
    QStringList texts;
    for (int hour : {10, 22})
        texts << locale.toString(QDateTime(QDate(2028, 12, 28), QTime(hour, 58)),
                                 QLocale::ShortFormat);
    return texts;
}

// The descriptions the list shows for the kinds of file the program asks for, and for what
// else lies next to them.
QStringList typeSamples(const QFileDialog& dialog) {
    const QMimeDatabase mimes;
    QStringList texts;
    for (const char* name : {"a.wav", "a.mid", "a.avi", "a.mov", "a.mp3", "a.ogg", "a.bmp", "a.txt",
                             "a.ini", "a.html"})
        texts << mimes.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension)
                     .comment();
    for (const char* type : {"application/x-executable", "application/x-sharedlib",
                             "application/octet-stream", "inode/directory"})
        texts << mimes.mimeTypeForName(QString::fromLatin1(type)).comment();
    if (const QAbstractFileIconProvider* icons = dialog.iconProvider())
        texts << icons->type(QFileInfo(QDir::tempPath()));  // the folder's own word
    return texts;
}

class WidenOnShow final : public QObject {
public:
    WidenOnShow(QFileDialog& dialog, QTreeView& tree, int columns)
        : QObject(&dialog), m_dialog(dialog), m_tree(tree), m_columns(columns) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show) {
            const int scrollBar =
                m_tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_tree);
            const int lacking = m_columns + scrollBar + 2 * m_tree.frameWidth() - m_tree.width();
            // Never wider than the screen.
            const QScreen* screen = m_dialog.screen();
            const int room = screen ? screen->availableGeometry().width() - m_dialog.width() : 0;
            const int grow = std::min(lacking, std::max(room, 0));
            // The dialog places itself after this, with its new size.
            if (grow > 0) m_dialog.resize(m_dialog.width() + grow, m_dialog.height());
            deleteLater();
        }
        return false;
    }

private:
    QFileDialog& m_dialog;
    QTreeView& m_tree;
    int m_columns;
};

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
    // Names get at least the width Qt itself starts them with, whatever an earlier session left.
    const int nameWidth = fm.horizontalAdvance(QString(26, QLatin1Char('w')));
    header->resizeSection(Name, std::max(header->sectionSize(Name), nameWidth));
    int total = header->sectionSize(Name);
    for (const auto& c : columns) {
        const int wanted =
            std::max(widestText(fm, c.texts) + margin, header->sectionSizeHint(c.column));
        header->resizeSection(c.column, std::max(header->sectionSize(c.column), wanted));
        total += header->sectionSize(c.column);
    }

    // Once laid out for showing, the dialog grows by what its list lacks to show the columns
    // side by side.
    new WidenOnShow(dialog, *tree, total);
}
