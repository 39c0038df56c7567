#include "platform/qt_beeper.h"

#include <QApplication>

void QtBeeper::Beep() {
    QApplication::beep();
}
