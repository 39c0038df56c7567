#include "ui/widgets/program_icon.h"

#include <QApplication>

QIcon ProgramIcon(const QString& name) {
    QIcon builtIn;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/pellory-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(name, builtIn);
}

void InstallProgramIcon(const QString& name) {
    QApplication::setWindowIcon(ProgramIcon(name));
}
