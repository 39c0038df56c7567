#include "ui/widgets/program_icon.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

namespace {

// Read as PNG and nothing else: a reader left to find the format asks every image format
// plugin first, which loads them all at start-up for pictures the program builds in itself.
QPixmap BuiltInPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon BuiltInIcon() {
    QIcon builtIn;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addPixmap(BuiltInPng(QStringLiteral(":/icons/pellory-%1.png").arg(size)));
    return builtIn;
}

}  // namespace

QIcon ProgramIcon(const QString& name) {
    return QIcon::fromTheme(name, BuiltInIcon());
}

void InstallProgramIcon(const QString& name) {
    // The search of the icon theme's folders waits until the first window is up: the built-in
    // pictures stand in until then.
    QApplication::setWindowIcon(BuiltInIcon());
    QTimer::singleShot(0, qApp, [name] { QApplication::setWindowIcon(ProgramIcon(name)); });
}
