#include "platform/qt_prompter.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {
QMessageBox::Icon toQt(Prompter::Icon icon) {
    switch (icon) {
        case Prompter::Icon::Exclamation: return QMessageBox::Warning;
        case Prompter::Icon::Information: return QMessageBox::Information;
        case Prompter::Icon::Critical: return QMessageBox::Critical;
        case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

void QtPrompter::tell(const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), QString::fromUtf8(kProgramTitle), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompter::askOkCancel(const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), QString::fromUtf8(kProgramTitle), text,
                    QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    return box.exec() == QMessageBox::Ok;
}

QString QtPrompter::askText(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    bool ok = false;
    const QString t = title.isEmpty() ? QString::fromUtf8(kProgramTitle) : title;
    const QString answer =
        QInputDialog::getText(m_parent, t, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : QString();
}
