#include <QApplication>
#include <QWidget>

#include "platform/fonts.h"

// Not built yet: start-up opens an empty clock window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QWidget clock;
    clock.setWindowTitle(QStringLiteral("ペロリー"));
    clock.resize(149, 90);
    clock.show();
    return app.exec();
}
