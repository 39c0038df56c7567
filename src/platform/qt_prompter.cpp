/*
 * Shows modal message and input boxes and turns the user's answer into a plain return value. The
 * message boxes take their icon from toQt() and their button captions from nameButtons(); the
 * input box sets its captions itself from the same strings. Each call builds its dialog on the
 * stack and blocks in exec() until it is answered.
 */
#include "platform/qt_prompter.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon toQt(Prompter::Icon icon) {
    switch (icon) {
        case Prompter::Icon::Exclamation:
            return QMessageBox::Warning;
        case Prompter::Icon::Information:
            return QMessageBox::Information;
        case Prompter::Icon::Critical:
            return QMessageBox::Critical;
        case Prompter::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The buttons read as on a Japanese desktop, whatever language Qt itself runs in.
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("キャンセル");

void nameButtons(QMessageBox& box) {
    // button() returns null for a button the box was not built with, so one helper serves both the
    // OK box and the OK/Cancel box.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(kOk);
        ok->setIcon(QIcon());
    }
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        cancel->setText(kCancel);
        cancel->setIcon(QIcon());
    }
}
}  // namespace

void QtPrompter::tell(const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), QString::fromUtf8(kProgramTitle), text, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);  // texts carry file names and alarm lines
    nameButtons(box);
    box.exec();
}

bool QtPrompter::askOkCancel(const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), QString::fromUtf8(kProgramTitle), text,
                    QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    // Left to detect the format itself, Qt would render text that looks like HTML as rich text.
    box.setTextFormat(Qt::PlainText);
    nameButtons(box);
    return box.exec() == QMessageBox::Ok;
}

QString QtPrompter::askText(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title.isEmpty() ? QString::fromUtf8(kProgramTitle) : title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    // Cancelling or closing the dialog gives a null string, whatever was typed.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}
